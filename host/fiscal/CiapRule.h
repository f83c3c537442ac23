// The appropriation rules of the fixed-asset ICMS credit (CIAP): how many monthly instalments a rule spreads an
// asset's credit over (LCTOBEM.REGRACALCULO), as the CIAP reports print them ("1/48"), the exits a month's credit
// factor weighs, and an asset's credit in reais when it is kept in an index currency.
#pragma once

#include <map>
#include <utility>

#include "host/rtl/System.h"

class TnDMConexao;

namespace CiapRule {
// 1: 60, 2: 48, 3: 12, 4: 36, 5: 42, 6: 24, 7: 30; any other rule 48.
FISHOST_API int Instalments(int rule);

// The exits a month's credit factor weighs: the establishment's ICMS exit lines of the range (LCTOFISSAICFOP, tax
// type 1), a cancelled document's left out of both sums. Exports (CFOPs abroad, first digit 7) count with the taxed
// exits, whatever their lines hold as exempt.
struct Saidas {
  double Total = 0, Isentas = 0;
};
FISHOST_API Saidas SaidasDoFator(int empresa, int estab, TDateTime inicio, TDateTime fim,
                                 TnDMConexao* conexao = nullptr);
// The credit factor: the taxed exits over the total, to 8 decimals; 0 without exits.
FISHOST_API double Fator(const Saidas& saidas);

// The credit in reais of the assets at a date: one kept in an index currency (a currency and a credit in it above
// 0) is worth its credit there at the quotation valid on the date; without a quotation, or not kept in a currency,
// it keeps the credit registered in reais. Quotations are read once per currency and date.
class FISHOST_API CreditoEmReais {
 public:
  double operator()(double reais, bool hasCurrency, int currency, double inCurrency, TDateTime date);

 private:
  std::map<std::pair<int, double>, double> FCotacoes;
};
}  // namespace CiapRule
