// The demo office's part for the rural produce acquisitions: the acquisition lines of company 2's entries from rural
// producers of January to March 2026 (the first 18), most under the commercialisation option with the
// contribution, RAT and SENAR, every fourth under the payroll option (SENAR only), indicators 1, 4 and 7, and every
// third entry split in two lines; and the same for the first 12 internal purchases (CFOP 1101, 1102) of company 1's head
// office. It adds rows only, from a random stream of its own.
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// The acquisition lines of the entries selected (establishment, key, accounting value, in date order), the first n.
void Aquisicoes(TnDMConexao& conn, Rng& rng, int empresa, const String& sql, int n) {
  std::unique_ptr<TnClientDataSet> entradas(Nutildb::ExecutarSQL(
      sql, VarArrayOf({empresa, Day(kDemoYear, 1, 1), Day(kDemoYear, 3, 31)}), true, true, -1, "", &conn));
  Inserter linha(conn, "LCTOFISENTFUNRURAL",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISENT", "SEQ", "INDAQUISICAO", "OPCAOTRIBPRODUTORRURAL"});
  Inserter aquisicao(conn, "LCTOFISENTFUNRURALAQUISICAO",
                     {"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "VALORBRUTO", "CONTRIBPREVID", "RAT", "SENAR"});
  const int indicativos[] = {1, 1, 4, 7};
  int i = 0;
  for (entradas->First(); !entradas->Eof() && i < n; entradas->Next(), ++i) {
    const int estab = entradas->Fields(0)->AsInteger();
    const int64_t chave = static_cast<int64_t>(entradas->Fields(1)->AsFloat());
    const Cents total = std::llround(entradas->Fields(2)->AsFloat() * 100);
    const int opcao = i % 4 == 3 ? 2 : 1;
    const int indicativo = indicativos[rng.Int(0, 3)];
    std::vector<Cents> partes;
    if (i % 3 == 1) {
      const Cents primeira = total * rng.Int(40, 70) / 100;
      partes = {primeira, total - primeira};
    } else {
      partes = {total};
    }
    for (size_t s = 0; s < partes.size(); ++s) {
      const Cents bruto = partes[s];
      linha.Add({empresa, estab, chave, static_cast<int>(s + 1), indicativo, opcao});
      aquisicao.Add({empresa, chave, static_cast<int>(s + 1), Money(bruto),
                     Money(opcao == 1 ? PercentOf(bruto, 1.2) : 0), Money(opcao == 1 ? PercentOf(bruto, 0.1) : 0),
                     Money(PercentOf(bruto, 0.2))});
    }
  }
}

}  // namespace

void RuralAcquisition(TnDMConexao& conn, int /*scale*/) {
  Rng rng(4901);
  Aquisicoes(conn, rng, 2,
             "select L.CODIGOESTAB, L.CHAVELCTOFISENT, L.VALORCONTABIL from LCTOFISENT L join PESSOA P on "
             "P.CODIGOPESSOA = L.CODIGOPESSOA where L.CODIGOEMPRESA = :pEmpresa and P.PRODUTRURAL = '1' and "
             "L.DATALCTOFIS >= :pInicio and L.DATALCTOFIS <= :pFim and L.CANCELADA <> '1' order by L.DATALCTOFIS, "
             "L.CHAVELCTOFISENT",
             18);
  // Company 1 buys its packing wood and charcoal from its suppliers' farms: its internal purchases (CFOP 1101, 1102) of
  // the head office.
  Aquisicoes(conn, rng, 1,
             "select L.CODIGOESTAB, L.CHAVELCTOFISENT, L.VALORCONTABIL from LCTOFISENT L where L.CODIGOEMPRESA = "
             ":pEmpresa and L.CODIGOESTAB = 1 and L.DATALCTOFIS >= :pInicio and L.DATALCTOFIS <= :pFim and "
             "L.CANCELADA <> '1' and exists (select 1 from LCTOFISENTCFOP C where C.CODIGOEMPRESA = L.CODIGOEMPRESA "
             "and C.CHAVELCTOFISENT = L.CHAVELCTOFISENT and C.CODIGOCFOP in (1101, 1102)) order by L.DATALCTOFIS, "
             "L.CHAVELCTOFISENT",
             12);
}

}  // namespace fisdb::demo
