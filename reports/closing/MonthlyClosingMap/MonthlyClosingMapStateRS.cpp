// The ICMS blocks of RS: normal and simplified.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSRS() {}
void TMonthlyClosingMap::ImprimirICMSRSSimples() {}
