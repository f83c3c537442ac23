// The product totals' demo rows: SPED-table codes the credit-type (4.3.07) and debit-type (4.3.05, 4.3.10 to
// 4.3.17) lookups of the product panels offer. A row already there is kept.
#include "db/Database.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

void TotalsProduct(TnDMConexao& conn, int /*scale*/) {
  static const std::pair<const char*, const char*> codigos[] = {
      {"4.3.07.101", "Crédito vinculado exclusivamente a receita tributada no mercado interno - alíquota básica"},
      {"4.3.07.102", "Crédito vinculado exclusivamente a receita tributada no mercado interno - alíquotas diferenciadas"},
      {"4.3.07.201", "Crédito vinculado a receitas tributadas e não tributadas no mercado interno - alíquota básica"},
      {"4.3.07.301", "Crédito vinculado a receita de exportação - alíquota básica"},
      {"4.3.05.01", "Contribuição não cumulativa apurada a alíquota básica"},
      {"4.3.05.02", "Contribuição não cumulativa apurada a alíquotas diferenciadas"},
      {"4.3.05.31", "Contribuição apurada por substituição tributária"},
      {"4.3.10.001", "Produtos sujeitos à incidência monofásica - combustíveis"},
      {"4.3.13.101", "Produtos sujeitos à alíquota zero - insumos agropecuários"},
      {"4.3.16.901", "Operações sem incidência da contribuição - outras"},
  };
  for (const auto& [codigo, descricao] : codigos)
    conn.ExecSQL(
        "insert into TABELASPED (CODIGOTABSPED, DESCRTABSPED) values (:c, :d) on conflict (CODIGOTABSPED) do nothing",
        VarArrayOf({Variant(String(codigo)), Variant(String(descricao))}));
}

}  // namespace fisdb::demo
