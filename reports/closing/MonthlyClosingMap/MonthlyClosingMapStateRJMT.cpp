// The ICMS blocks of RJ and MT.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSRJ() {}
void TMonthlyClosingMap::ImprimirICMSMT() {}
