// The fiscal history listing plug-in.
#include "reports/listings/FiscalHistoryList/FiscalHistoryList.h"

#include "frame/nrwBaseDllReg.h"

FISREP_REPORT_CLASS(TFiscalHistoryList)
