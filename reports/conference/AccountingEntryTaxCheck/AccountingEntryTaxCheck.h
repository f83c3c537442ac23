// The tax posting conference: per establishment, month and tax option asked for, the postings the host's tax
// posting generator would make (nothing is recorded), each with its tax, accounts, history and whether the
// accounting already holds it; each company closed with its counts, sums and difference.
#pragma once

#include <memory>

#include "reports/conference/common/Postings.h"

class TAccountingEntryTaxCheck : public conference::TPostingCheck {
 public:
  explicit TAccountingEntryTaxCheck(TnrwReport* rep);
  ~TAccountingEntryTaxCheck() override;
  static String Versao() { return "[versao: 1.1.19.0]"; }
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
  void ImprimirLancamentos(TDateTime inicial, TDateTime final);

  std::unique_ptr<conference::ExistenciaLcto> curLctoCtb;
};
