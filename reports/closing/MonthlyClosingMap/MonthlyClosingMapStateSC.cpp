// The ICMS block of SC.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSSC() {}
