// The IPI statement by assessed period: for each establishment row of the main data set, the lines of
// "TnFisDPGerarIPI" over its company's closed IPI periods of one year, in the three modes of the ISSQN statement.
#pragma once

#include "host/util/PeriodStatement.h"

class TIpiStatement : public TnrwBaseDll {
 public:
  explicit TIpiStatement(TnrwReport* rep);
  ~TIpiStatement() override;
  static String Versao() { return "[versao: 1.1.6.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  TnPeriodStatement FPeriodos;
};
