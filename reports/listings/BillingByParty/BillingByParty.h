// The customers of each company ranked by billing in a period: the first N with their registration and a total.
#pragma once

#include <memory>

#include "reports/listings/common/PartyRanking.h"

class TBillingByParty : public listings::TPartyRanking {
 public:
  explicit TBillingByParty(TnrwReport* rep);
  ~TBillingByParty() override;

 protected:
  bool LocalizarPessoa(int codigo, Pessoa& pessoa) override;
  void LiberarPessoas() override;

 private:
  std::unique_ptr<TnClientDataSet> curPessoa;  // every party, read on first use
  int ixNomePessoa = -1, ixTipoInscr = -1, ixInscrFederal = -1;
};
