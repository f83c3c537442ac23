// The ICMS block of GO.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSGO() {}
