// The suppliers of each establishment ranked by purchases in a period: the first N with their registration and a
// total.
#pragma once

#include "reports/listings/common/PartyRanking.h"

class TPurchasesByParty : public listings::TPartyRanking {
 public:
  explicit TPurchasesByParty(TnrwReport* rep);

 protected:
  bool LocalizarPessoa(int codigo, Pessoa& pessoa) override;
};
