// The accounting-fiscal table listing plug-in.
#include "reports/listings/AccountingFiscalTableList/AccountingFiscalTableList.h"

#include "frame/nrwBaseDllReg.h"

FISREP_REPORT_CLASS(TAccountingFiscalTableList)
