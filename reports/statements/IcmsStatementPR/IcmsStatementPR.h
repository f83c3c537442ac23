// The PR ICMS statement over a range of months of one year: per establishment, the items of "TnFisDPGerarICMSPR"
// by month, four months a line or one sheet per month.
#pragma once

#include "reports/statements/common/RangeStatement.h"

class TIcmsStatementPR : public statements::TRangeStatement {
 public:
  explicit TIcmsStatementPR(TnrwReport* rep) : TRangeStatement(rep, "TnFisDPGerarICMSPR") {}
  static String Versao() { return "[versao: 1.1.17.0]"; }
};
