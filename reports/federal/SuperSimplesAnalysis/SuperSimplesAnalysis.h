// The payroll charges of the Simples Nacional establishments beside the CPP part of their DAS, month by month:
// the payroll module's rows drive the run (the main data set is not read), the DAS module is asked only when the
// CPP column is shown.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnClientDataSet;

class TSuperSimplesAnalysis : public TnrwBaseDll {
 public:
  explicit TSuperSimplesAnalysis(TnrwReport* rep);
  ~TSuperSimplesAnalysis() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void ImprimirEstabelecimento(TnClientDataSet* estabs, int empresa, int estab);

  std::unique_ptr<TnClientDataSet> FCdsTotalDas;  // the report's copy of the DAS result; none without the CPP column
};
