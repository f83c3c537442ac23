// The tax cost-centre conference: per establishment and tax option asked for, the cost-centre entries of the
// postings the host's tax posting generator would make for the period (nothing is recorded), each with its tax,
// account on its side, history and whether the accounting already holds it; each company closed with its counts
// and sums.
#pragma once

#include <memory>

#include "reports/conference/common/Postings.h"

class TGeneralEntryTaxCheck : public conference::TPostingCheck {
 public:
  explicit TGeneralEntryTaxCheck(TnrwReport* rep);
  ~TGeneralEntryTaxCheck() override;
  static String Versao() { return "[versao: 1.1.18.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  // The generator switch of an option code; "" for a code without one.
  static String Opcao(const String& codigo);

 protected:
  void PrepararGerador() override {}
  void ImprimirEstab() override;
  void ReleaseRun() override;

 private:
  std::unique_ptr<conference::ExistenciaLcto> curLctoCtb;
};
