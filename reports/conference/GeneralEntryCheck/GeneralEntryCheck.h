// The cost-centre entry conference: per establishment the cost-centre entries of the postings the host's posting
// generator would make from the fiscal movement of a period (nothing is recorded), one line per entry with its
// posting's origin, accounts on its side, history and existence in the accounting; each company closed with its
// counts and sums.
#pragma once

#include "reports/conference/common/Postings.h"

class TGeneralEntryCheck : public conference::TPostingCheck {
 public:
  explicit TGeneralEntryCheck(TnrwReport* rep);
  ~TGeneralEntryCheck() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 protected:
  void PrepararGerador() override;
  void ImprimirEstab() override;
};
