// The demo office's part for the rural produce acquisitions: the acquisition lines of company 2's entries from rural
// producers of January to March 2026 (the first 18), most under the commercialisation option with the
// contribution, RAT and SENAR, every fourth under the payroll option (SENAR only), indicators 1, 4 and 7, and every
// third entry split in two lines. It adds rows only, from a random stream of its own.
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

void RuralAcquisition(TnDMConexao& conn, int /*scale*/) {
  Rng rng(4901);
  std::unique_ptr<TnClientDataSet> entradas(Nutildb::ExecutarSQL(
      "select L.CODIGOESTAB, L.CHAVELCTOFISENT, L.VALORCONTABIL from LCTOFISENT L join PESSOA P on P.CODIGOPESSOA "
      "= L.CODIGOPESSOA where L.CODIGOEMPRESA = 2 and P.PRODUTRURAL = '1' and L.DATALCTOFIS >= :pInicio and "
      "L.DATALCTOFIS <= :pFim and L.CANCELADA <> '1' order by L.DATALCTOFIS, L.CHAVELCTOFISENT",
      VarArrayOf({Day(kDemoYear, 1, 1), Day(kDemoYear, 3, 31)}), true, true, -1, "", &conn));
  Inserter linha(conn, "LCTOFISENTFUNRURAL",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISENT", "SEQ", "INDAQUISICAO", "OPCAOTRIBPRODUTORRURAL"});
  Inserter aquisicao(conn, "LCTOFISENTFUNRURALAQUISICAO",
                     {"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "VALORBRUTO", "CONTRIBPREVID", "RAT", "SENAR"});
  const int indicativos[] = {1, 1, 4, 7};
  int n = 0;
  for (entradas->First(); !entradas->Eof() && n < 18; entradas->Next(), ++n) {
    const int estab = entradas->Fields(0)->AsInteger();
    const int64_t chave = static_cast<int64_t>(entradas->Fields(1)->AsFloat());
    const Cents total = std::llround(entradas->Fields(2)->AsFloat() * 100);
    const int opcao = n % 4 == 3 ? 2 : 1;
    const int indicativo = indicativos[rng.Int(0, 3)];
    std::vector<Cents> partes;
    if (n % 3 == 1) {
      const Cents primeira = total * rng.Int(40, 70) / 100;
      partes = {primeira, total - primeira};
    } else {
      partes = {total};
    }
    for (size_t s = 0; s < partes.size(); ++s) {
      const Cents bruto = partes[s];
      linha.Add({2, estab, chave, static_cast<int>(s + 1), indicativo, opcao});
      aquisicao.Add({2, chave, static_cast<int>(s + 1), Money(bruto), Money(opcao == 1 ? PercentOf(bruto, 1.2) : 0),
                     Money(opcao == 1 ? PercentOf(bruto, 0.1) : 0), Money(PercentOf(bruto, 0.2))});
    }
  }
}

}  // namespace fisdb::demo
