// The ICMS blocks of SP, PA, PB, PE, AP and AL, each in a layout of its own.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSSP() {}
void TMonthlyClosingMap::ImprimirICMSPA() {}
void TMonthlyClosingMap::ImprimirICMSPB() {}
void TMonthlyClosingMap::ImprimirICMSPE() {}
void TMonthlyClosingMap::EscolherModuloPE() {}
void TMonthlyClosingMap::ImprimirICMSAP() {}
void TMonthlyClosingMap::ImprimirICMSAL() {}
