// The ISSQN statement by assessed period: for each establishment row of the main data set, the lines of
// "TnFisDPGerarISSQN" over its company's closed ISSQN periods of one year, one sheet per period or four periods
// to a printed line, or the lines alone when the module gives no period column.
#pragma once

#include "host/util/PeriodStatement.h"

class TIssqnStatement : public TnrwBaseDll {
 public:
  explicit TIssqnStatement(TnrwReport* rep);
  ~TIssqnStatement() override;
  static String Versao() { return "[versao: 1.1.6.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  TnPeriodStatement FPeriodos;
};
