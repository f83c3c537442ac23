// The ICMS statement over a range of months of one year of any state: each establishment is computed by the module
// of its own state ("TnFisDPGerarICMS" + its state code, one per state for the run) under the title of that state.
#pragma once

#include "reports/statements/common/RangeStatement.h"

class TIcmsAutoCodeStatement : public statements::TRangeStatement {
 public:
  explicit TIcmsAutoCodeStatement(TnrwReport* rep) : TRangeStatement(rep, nullptr) {}
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  String ClasseProvedor() override;
};
