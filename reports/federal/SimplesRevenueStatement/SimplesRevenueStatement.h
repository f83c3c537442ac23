// The Simples Federal revenue limits: per company its revenue of the base year (TOTALSIMPLESFEDERAL) against the
// limit of its type, micro (ME) or small company (EPP), prorated by the months of its option; then the companies
// that reached their limit, by type.
#pragma once

#include "host/report/BaseDll.h"

class TSimplesRevenueStatement : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  static String Versao() { return "[versao: 1.1.6.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
};
