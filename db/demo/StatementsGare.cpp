// The demo rows of the GARE-SP document: two ICMS debts of SP paid late (São Paulo 1/1 of January, Campinas 2/2 of
// February), with their due dates and the interest and fine the office expects on them, beside the debts of the
// monthly assessments, which carry neither.
#include "db/DemoKit.h"

namespace fisdb::demo {

void StatementsGare(TnDMConexao& conn, int scale) {
  (void)scale;
  Inserter debito(conn, "DEBITOESTADUAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "ORIGEMDADO", "CHAVEORIGEM", "FORMADEBITO", "VALORDEBITO", "OBSERVDEBITO", "DATAVENCIMENTO",
                   "PREVVALORJUROS", "PREVVALORMULTA"});
  debito.Add({1, 1, Day(2026, 1, 31), 901, 1, 1, 1, "SP", 1, Money(345678), "Diferença de ICMS de janeiro",
              Day(2026, 2, 20), Money(7259), Money(68444)});
  debito.Add({2, 2, Day(2026, 2, 28), 901, 1, 1, 1, "SP", 1, Money(128950), "Diferença de ICMS de fevereiro",
              Day(2026, 3, 20), Money(1289), Money(10651)});
}

}  // namespace fisdb::demo
