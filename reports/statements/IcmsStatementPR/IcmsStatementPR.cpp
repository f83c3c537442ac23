// The PR statement: the range run over the PR module, whatever the establishment's state.
#include "reports/statements/IcmsStatementPR/IcmsStatementPR.h"

#include "frame/nrwBaseDllReg.h"

FISREP_REPORT_CLASS(TIcmsStatementPR)
