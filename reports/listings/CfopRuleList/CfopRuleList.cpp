// The CFOP rule list: the operations of CFOPREGRA with their rules.
#include "reports/listings/CfopRuleList/CfopRuleList.h"

#include "frame/nrwBaseDllReg.h"

TCfopRuleList::TCfopRuleList(TnrwReport* rep) : TCfopOperationList(rep, {"CFOPREGRA", "R", "REGRAOPERACAOFIS"}) {}

void TCfopRuleList::TerceiraColuna(const String& regra) { RepParam("RRegra", regra); }

FISREP_REPORT_CLASS(TCfopRuleList)
