// The ST columns of the statements that print one by CFOP, over the demo office's March: each printed figure is
// the ST lines (tax kind 13) of the documents that are not cancelled with that CFOP, of the establishment and month,
// split where a statement splits them by the document's state (or by the state of its row).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/SysUtils.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::StatementRun;

// Whose documents a column sums: all, those of the statement's state, those of the other states, those of the
// state printed on the row.
enum class Documentos { Todos, DoEstado, DeOutros, DaLinha };

struct ColunaST {
  const char* Rotulo;
  Documentos De;
};

struct Demonstrativo {
  const char* Nome;
  const char* Estado;
  int Secao;                // the section of a CFOP row
  const char* CFOP;         // the label of its CFOP
  const char* EstadoLinha;  // the label of the row's state, when it has one
  std::vector<ColunaST> ST;
  // The demo's March has ST on CFOPs the statement lists (the Rio establishment has none on the internal ST CFOPs
  // of its block, 1400-1499 and 5400-5499).
  bool ComST = true;
};

const Demonstrativo kDemonstrativos[] = {
    {"IcmsStatementSP", "SP", 12, "pCFOP_12", nullptr, {{"pSubstituicao_12", Documentos::Todos}}},
    {"IcmsStatementGO", "GO", 11, "pCFOP", nullptr, {{"pImpostoST_11", Documentos::Todos}}},
    {"IcmsStatementRJ", "RJ", 17, "pValor1_17", nullptr, {{"pValor8_17", Documentos::Todos}}, false},
    {"IcmsStatementMT", "MT", 15, "pCFOP_15", nullptr, {{"pRetido_15", Documentos::Todos}}},
    {"IcmsStatementAP", "AP", 14, "pCodigoCFOP_14", "pSiglaEstado_14", {{"pValorSubtribut_14", Documentos::DaLinha}}},
    {"IcmsStatementPB",
     "PB",
     11,
     "Etiqueta13",
     nullptr,
     {{"Etiqueta18", Documentos::DoEstado}, {"Etiqueta19", Documentos::DeOutros}}},
    {"IcmsStatementRN",
     "RN",
     11,
     "Etiqueta13",
     nullptr,
     {{"Etiqueta18", Documentos::DoEstado}, {"Etiqueta19", Documentos::DeOutros}}},
    {"IcmsStatementPE",
     "PE",
     11,
     "pCFOP_11",
     nullptr,
     {{"pFonte_11", Documentos::DoEstado}, {"pEntradas_11", Documentos::DeOutros}}},
};

class StColumns : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    fisdb::CreateDemo(db->Conn());
  }

  // The ST lines of March of the establishment with the CFOP (a first digit's subtotal, "1000", those of the digit),
  // of the documents the column sums, formatted as printed.
  String LinhasST(int empresa, int estab, const String& cfop, Documentos de, const String& uf) {
    const String lado = cfop[0] < '5' ? "ENT" : "SAI";
    const bool subtotal = cfop.size() == 4 && cfop.substr(1) == "000";
    String sql = "select sum(L.VALORIMPOSTO) from LCTOFIS" + lado + "CFOP L join LCTOFIS" + lado +
                 " N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFIS" + lado + " = L.CHAVELCTOFIS" + lado +
                 " where L.CODIGOEMPRESA = :e and L.CODIGOESTAB = :s and L.TIPOIMPOSTO = 13 and N.CANCELADA <> '1' "
                 "and L.DATALCTOFIS between :a and :b and L.CODIGOCFOP between :c and :c2";
    const int codigo = StrToInt(cfop);
    std::vector<Variant> valores = {
        empresa, estab, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31), codigo, subtotal ? codigo + 999 : codigo};
    if (de != Documentos::Todos) {
      sql += de == Documentos::DeOutros ? " and N.SIGLAESTADO <> :uf" : " and N.SIGLAESTADO = :uf";
      valores.push_back(uf);
    }
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, VarArrayOf(valores)));
    return FormatFloat("#,##0.00", ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0.0 : ds->Fields(0)->AsFloat());
  }
};

// Every CFOP row of March of every establishment of each statement's state: its ST figures are the documents'.
TEST_P(StColumns, EachPrintedFigureIsTheStLinesOfItsCfop) {
  for (const Demonstrativo& d : kDemonstrativos) {
    std::unique_ptr<TnClientDataSet> estabs(Nutildb::ExecutarSQL(
        "select CODIGOEMPRESA, CODIGOESTAB from ESTAB where SIGLAESTADO = :uf order by 1, 2", VarArrayOf({d.Estado})));
    int linhas = 0, comST = 0;
    for (estabs->First(); !estabs->Eof(); estabs->Next()) {
      const int empresa = estabs->Fields(0)->AsInteger(), estab = estabs->Fields(1)->AsInteger();
      StatementRun r(d.Nome);
      booktest::Imprimir(
          r,
          {{"pDataInicial", "01/03/2026"}, {"pCodigoEmpresa", IntToStr(empresa)}, {"pCodigoEstab", IntToStr(estab)}});
      for (const RecordedEvent& s : r.Drawn()) {
        if (s.Number != d.Secao) continue;
        String cfop;
        for (char c : s.Value(d.CFOP))
          if (c >= '0' && c <= '9') cfop += c;
        if (cfop.empty()) continue;  // a total row
        ++linhas;
        for (const ColunaST& c : d.ST) {
          const String uf = c.De == Documentos::DaLinha ? s.Value(d.EstadoLinha) : String(d.Estado);
          const Documentos de = c.De == Documentos::DaLinha ? Documentos::DoEstado : c.De;
          EXPECT_EQ(s.Value(c.Rotulo), LinhasST(empresa, estab, cfop, de, uf))
              << d.Nome << " " << empresa << "/" << estab << " CFOP " << cfop << " " << c.Rotulo;
          if (s.Value(c.Rotulo) != "0,00") ++comST;
        }
      }
    }
    EXPECT_GT(linhas, 0) << d.Nome;
    EXPECT_EQ(comST > 0, d.ComST) << d.Nome;
  }
}

// The figure, as a user reads it: the exits of PB to other states on CFOP 6403.
TEST_P(StColumns, PBExitsToOtherStatesOn6403) {
  StatementRun r("IcmsStatementPB");
  booktest::Imprimir(r, {{"pDataInicial", "01/03/2026"}});
  bool achou = false;
  for (const String& l : r.Linhas(11, {"Etiqueta13", "Etiqueta18", "Etiqueta19"}))
    if (l.rfind("6403|", 0) == 0) {
      EXPECT_EQ(l, "6403|0,00|1.054,84");
      achou = true;
    }
  EXPECT_TRUE(achou);
}

INSTANTIATE_TEST_SUITE_P(Backends, StColumns, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
