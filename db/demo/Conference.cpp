// The conference reports' part of the demo office: the freight documents (transport bills) of a tenth of the
// exits, sent by the establishment to the exit's party, and the PIS and COFINS recorded item by item on the exits of
// the headquarters' first week of January (the other items keep theirs per CFOP only).
#include <cmath>
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

void WriteFreight(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select S.CODIGOEMPRESA, S.CHAVELCTOFISSAI, S.CODIGOESTAB, S.DATALCTOFIS, S.VALORCONTABIL, E.SIGLAESTADO, "
      "E.INSCRFEDERAL, E.INSCRESTAD, P.SIGLAESTADO, P.INSCRFEDERAL, P.INSCRESTAD from LCTOFISSAI S join ESTAB E on "
      "E.CODIGOEMPRESA = S.CODIGOEMPRESA and E.CODIGOESTAB = S.CODIGOESTAB join PESSOA P on P.CODIGOPESSOA = "
      "S.CODIGOPESSOA where S.CANCELADA = '0' order by S.CODIGOEMPRESA, S.CODIGOESTAB, S.CHAVELCTOFISSAI",
      Null, true, true, -1, "", &conn));
  Inserter frete(conn, "LCTOFISSAICONFRETE",
                 {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "SIGLAESTADO",
                  "INSCRFEDERAL", "INSCRESTAD", "SIGLAESTADODEST", "INSCRFEDERALDEST", "INSCRESTADDEST", "NUMERONF",
                  "ESPECIENF", "SERIENF", "SUBSERIENF", "VALORTOTALNF"});
  Rng rng(20260117);
  int numero = 0, estab = -1;
  for (c->First(); !c->Eof(); c->Next()) {
    const int estabAtual = c->Fields(0)->AsInteger() * 100 + c->Fields(2)->AsInteger();
    if (estabAtual != estab) numero = 1000 * (estabAtual % 100);
    estab = estabAtual;
    if (c->Fields(1)->AsInteger() % 10 != 0) continue;
    const Cents valor = std::llround(c->Fields(4)->AsFloat() * 100);
    const int conhecimentos = rng.Int(1, 3);
    for (int seq = 1; seq <= conhecimentos; ++seq)
      frete.Add({c->Fields(0)->AsVariant(), c->Fields(1)->AsVariant(), seq, c->Fields(2)->AsVariant(),
                 c->Fields(3)->AsVariant(), c->Fields(5)->AsVariant(), c->Fields(6)->AsVariant(),
                 c->Fields(7)->AsVariant(), c->Fields(8)->AsVariant(), c->Fields(9)->AsVariant(),
                 c->Fields(10)->AsVariant(), ++numero, "CTE", "1", seq == 3 ? Variant("A") : Null,
                 Money(PercentOf(valor, rng.Int(2, 6)) + rng.Int(0, 99))});
  }
}

void WriteItemPisCofins(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select P.CODIGOEMPRESA, P.CHAVELCTOFISSAI, P.SEQ, P.VALORTOTAL from LCTOFISSAIPRODUTO P where "
      "P.CODIGOEMPRESA = 1 and P.CODIGOESTAB = 1 and P.DATALCTOFIS between :i and :f order by P.CHAVELCTOFISSAI, "
      "P.SEQ",
      VarArrayOf({Day(2026, 1, 1), Day(2026, 1, 7)}), true, true, -1, "", &conn));
  auto update = conn.Driver()->Prepare(
      "UPDATE LCTOFISSAIPRODUTO SET BASECALCULOPISCOFINS = :b, ALIQPIS = :ap, VALORPIS = :vp, ALIQCOFINS = :ac, "
      "VALORCOFINS = :vc WHERE CODIGOEMPRESA = :e AND CHAVELCTOFISSAI = :k AND SEQ = :s");
  for (c->First(); !c->Eof(); c->Next()) {
    const Cents base = std::llround(c->Fields(3)->AsFloat() * 100);
    update->Execute({Money(base), 1.65, Money(PercentOf(base, 1.65)), 7.6, Money(PercentOf(base, 7.6)),
                     c->Fields(0)->AsVariant(), c->Fields(1)->AsVariant(), c->Fields(2)->AsVariant()});
  }
}

}  // namespace

void Conference(TnDMConexao& conn, int /*scale*/) {
  WriteFreight(conn);
  WriteItemPisCofins(conn);
}

}  // namespace fisdb::demo
