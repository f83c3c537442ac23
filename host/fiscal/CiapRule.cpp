// The instalments of each CIAP appropriation rule, the exits of the credit factor, and the credit of an asset kept
// in an index currency.
#include "host/fiscal/CiapRule.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/util/Xorbfuncoes_u.h"

namespace CiapRule {

int Instalments(int rule) {
  // Rule 1 sits at index 0, so the range test must hold before the table is read.
  static const int kMonths[] = {60, 48, 12, 36, 42, 24, 30};
  return rule >= 1 && rule <= 7 ? kMonths[rule - 1] : 48;
}

// The sums have no group by, so one row comes back even without exits, and coalesce turns its
// nulls into 0.
Saidas SaidasDoFator(int empresa, int estab, TDateTime inicio, TDateTime fim, TnDMConexao* conexao) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select coalesce(sum(LC.VALORCONTABIL), 0), coalesce(sum(case when SUBSTR(cast(LC.CODIGOCFOP as varchar(10)), "
      "1, 1) = '7' then 0 else LC.ISENTASIMPOSTO end), 0) from LCTOFISSAICFOP LC "
      "where LC.CODIGOEMPRESA = :pCodigoEmpresa and LC.CODIGOESTAB = :pCodigoEstab and LC.TIPOIMPOSTO = 1 and "
      "LC.DATALCTOFIS between :pDataInicial and :pDataFinal and not exists (select L.CODIGOEMPRESA from LCTOFISSAI L "
      "where L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L.CHAVELCTOFISSAI = LC.CHAVELCTOFISSAI and L.CANCELADA = '1')",
      VarArrayOf({empresa, estab, inicio, fim}), true, true, -1, "", conexao));
  ds->First();
  return {ds->Fields(0)->AsFloat(), ds->Fields(1)->AsFloat()};
}

// The test for a total above 0 also keeps the division from a zero divisor. A total of 1000 with
// 250 exempt gives 0.75.
double Fator(const Saidas& saidas) {
  return saidas.Total > 0 ? Nutil::RoundValor((saidas.Total - saidas.Isentas) / saidas.Total, 8) : 0;
}

double CreditoEmReais::operator()(double reais, bool hasCurrency, int currency, double inCurrency, TDateTime date) {
  if (!hasCurrency || inCurrency <= 0) return reais;
  // The key holds the whole date value, so two times of one day are two entries.
  auto it = FCotacoes.find({currency, date.Value});
  if (it == FCotacoes.end())
    it = FCotacoes.emplace(std::make_pair(currency, date.Value), Xorbfuncoes_u::PegarValorMoeda(currency, date)).first;
  // A quotation of 0 or less stays in the map too: it is not asked for again, and the registered
  // reais are returned each time.
  return it->second > 0 ? Nutil::RoundValor(inCurrency * it->second, 2) : reais;
}

}  // namespace CiapRule
