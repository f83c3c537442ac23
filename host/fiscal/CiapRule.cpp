// The instalments of each CIAP appropriation rule, and the credit of an asset kept in an index currency.
#include "host/fiscal/CiapRule.h"

#include "host/data/Nutil.h"
#include "host/util/Xorbfuncoes_u.h"

namespace CiapRule {

int Instalments(int rule) {
  static const int kMonths[] = {60, 48, 12, 36, 42, 24, 30};
  return rule >= 1 && rule <= 7 ? kMonths[rule - 1] : 48;
}

double CreditoEmReais::operator()(double reais, bool hasCurrency, int currency, double inCurrency, TDateTime date) {
  if (!hasCurrency || inCurrency <= 0) return reais;
  auto it = FCotacoes.find({currency, date.Value});
  if (it == FCotacoes.end())
    it = FCotacoes.emplace(std::make_pair(currency, date.Value), Xorbfuncoes_u::PegarValorMoeda(currency, date)).first;
  return it->second > 0 ? Nutil::RoundValor(inCurrency * it->second, 2) : reais;
}

}  // namespace CiapRule
