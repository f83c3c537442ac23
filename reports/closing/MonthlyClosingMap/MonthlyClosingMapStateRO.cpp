// The ICMS block of RO.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSRO() {}
