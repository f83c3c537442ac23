// The Simples Nacional billing by annex of a year: the rows of "TnFisDPDemoFatEmpresaSSimplesFederal" as they
// come, each company's row then its states' rows, a separator between companies.
#pragma once

#include "host/report/BaseDll.h"

class TSuperSimplesCompanyBilling : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  static String Versao() { return "[versao: 1.1.39.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
};
