// The accounting entry conference: per establishment the postings the host's posting generator would make from the
// fiscal movement of a period (nothing is recorded), each with its origin type and document, its accounts and
// history and whether the accounting already holds it; a posting repeated within an establishment is listed once;
// each company closed with its counts and sums.
#pragma once

#include <set>
#include <vector>

#include "reports/conference/common/Postings.h"

class TAccountingEntryCheck : public conference::TPostingCheck {
 public:
  explicit TAccountingEntryCheck(TnrwReport* rep);
  ~TAccountingEntryCheck() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 protected:
  void PrepararGerador() override;
  void ImprimirEstab() override;
  void ReleaseRun() override;

 private:
  bool Gerar();

  std::set<std::vector<String>> curVerifExiste;
};
