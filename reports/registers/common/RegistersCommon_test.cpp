// The registers' shared units: deductions capped at their columns, the deductions table, the sums over the
// IPI movement by product, the summary walk, the merge of ST rows, and the SP option read from a fixture database.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nutilicmssp_u.h"
#include "host/rtl/DateUtils.h"
#include "host/util/internal/TestDatabase.h"
#include "reports/registers/common/Deducoes.h"
#include "reports/registers/common/EntriesShared.h"
#include "reports/registers/common/Resumos.h"

using namespace RegistersCommon;

namespace {

TEST(Deducao, OtherColumnFirstThenExemptNeitherBeyondItsColumn) {
  struct Case {
    double Produtos, Isentas, Outras, EsperaOutras, EsperaIsentas;
  } cases[] = {
      {50, 40, 30, 30, 20},                      // other taken whole, the rest off the exempt column
      {50, 10, 30, 30, 10},                      // the rest exceeds the exempt column: capped there
      {50, 0, 0, 0, 0},                          // nothing to deduct from
      {20, 40, 30, 20, 0},                       // the other column holds it all
      {50, 40, 0, 0, 40},                        // only the exempt column, capped
      {-15, 40, 30, 0, 0},                       // credits on the items never raise a column
      {0, 40, 30, 0, 0},    {50, -5, -3, 0, 0},  // negative columns (returns) are not deducted from
  };
  for (const Case& c : cases) {
    const Deducao d = CalcularDeducao(c.Produtos, c.Isentas, c.Outras);
    EXPECT_DOUBLE_EQ(d.Outras, c.EsperaOutras) << c.Produtos << " " << c.Isentas << " " << c.Outras;
    EXPECT_DOUBLE_EQ(d.Isentas, c.EsperaIsentas) << c.Produtos << " " << c.Isentas << " " << c.Outras;
    EXPECT_GE(c.Isentas - d.Isentas, std::min(0.0, c.Isentas));
    EXPECT_GE(c.Outras - d.Outras, std::min(0.0, c.Outras));
  }
}

TEST(Deducao, TableAddsUnderEachKeyAndAnswersZeroForOthers) {
  TabelaDeducoes t;
  EXPECT_TRUE(t.Vazia());
  t.Acumular("1102", {10, 5});
  t.Acumular("SP", {10, 5});
  t.Acumular("1102", {2.5, 1});
  EXPECT_DOUBLE_EQ(t.Obter("1102").Outras, 12.5);
  EXPECT_DOUBLE_EQ(t.Obter("1102").Isentas, 6);
  EXPECT_DOUBLE_EQ(t.Obter("SP").Outras, 10);
  EXPECT_DOUBLE_EQ(t.Obter("MG").Outras, 0);
  EXPECT_DOUBLE_EQ(t.Obter("MG").Isentas, 0);
  t.Limpar();
  EXPECT_TRUE(t.Vazia());
}

TEST(Deducao, RetainedText) {
  EXPECT_EQ((Retido{50, 0, 0}).Texto(), " IPI: 50,00 ");
  EXPECT_EQ((Retido{0, 0, 0}).Texto(), "");
  EXPECT_EQ((Retido{1234.5, 300, 54}).Texto(), " IPI: 1234,50 BC. ST. Ret: 300,00 ICMS ST.Ret: 54,00 ");
}

// The retained text on lines of a label's width: whole when it fits (its last blank may stand past the width),
// otherwise broken between its parts, never inside one.
TEST(Deducao, RetainedTextLines) {
  const Retido r{41.98, 1158.96, 114.31};  // " IPI: 41,98 BC. ST. Ret: 1158,96 ICMS ST.Ret: 114,31 ": 52 and a blank
  struct Case {
    int largura;
    std::vector<String> linhas;
  } cases[] = {
      {60, {r.Texto()}},
      {52, {r.Texto()}},
      {51, {" IPI: 41,98 BC. ST. Ret: 1158,96 ", "ICMS ST.Ret: 114,31 "}},
      {20, {" IPI: 41,98 ", "BC. ST. Ret: 1158,96 ", "ICMS ST.Ret: 114,31 "}},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Linhas(c.largura), c.linhas) << c.largura;
  EXPECT_TRUE((Retido{0, 0, 0}).Linhas(51).empty());
}

// A register-mode movement table: key, CFOP, rate and the amounts.
std::unique_ptr<TnClientDataSet> Movimento(
    std::initializer_list<std::tuple<int64_t, int, double, double, double, double>> rows) {
  auto m = std::make_unique<TnClientDataSet>();
  m->FieldDefs().Add("CHAVELCTOFISENT", ftLargeint);
  m->FieldDefs().Add("CODIGOCFOP", ftInteger);
  m->FieldDefs().Add("ALIQIMPOSTO", ftFloat);
  m->FieldDefs().Add("VALORIMPOSTO", ftFloat);
  m->FieldDefs().Add("BASECALCULOSUBTRIBUT", ftFloat);
  m->FieldDefs().Add("VALORSUBTRIBUT", ftFloat);
  m->CreateDataSet();
  for (const auto& [k, c, a, ipi, bs, st] : rows) {
    m->Append();
    m->FieldByName("CHAVELCTOFISENT")->SetAsLargeInt(k);
    m->FieldByName("CODIGOCFOP")->SetAsInteger(c);
    m->FieldByName("ALIQIMPOSTO")->SetAsFloat(a);
    m->FieldByName("VALORIMPOSTO")->SetAsFloat(ipi);
    m->FieldByName("BASECALCULOSUBTRIBUT")->SetAsFloat(bs);
    m->FieldByName("VALORSUBTRIBUT")->SetAsFloat(st);
    m->Post();
  }
  m->SetIndexFieldNames("CHAVELCTOFISENT;CODIGOCFOP;ALIQIMPOSTO");
  return m;
}

TEST(Deducao, MovementSumsByDocumentLineAndRate) {
  auto m = Movimento({{7, 1102, 18, 30, 0, 0},
                      {7, 1102, 18, 20, 100, 18},
                      {7, 1102, 12, -5, 0, 0},
                      {7, 2102, 18, 99, 0, 0},
                      {8, 1102, 18, 1, 0, 0}});
  EXPECT_DOUBLE_EQ(SomarMovimentoIPI(*m, {Variant(int64_t(7)), Variant(1102), Variant(18.0)}), 68);
  EXPECT_DOUBLE_EQ(SomarMovimentoIPI(*m, {Variant(int64_t(7)), Variant(1102)}), 63);
  EXPECT_DOUBLE_EQ(SomarMovimentoIPI(*m, {Variant(int64_t(9)), Variant(1102)}), 0);
  EXPECT_FALSE(m->RangeActive());
  // Negative item IPI stays out of the retained text but counts in the deduction above.
  const Retido r = SomarRetido(*m, {Variant(int64_t(7)), Variant(1102)});
  EXPECT_DOUBLE_EQ(r.IPI, 50);
  EXPECT_DOUBLE_EQ(r.BaseST, 100);
  EXPECT_DOUBLE_EQ(r.ST, 18);
  EXPECT_FALSE(m->RangeActive());
  EXPECT_EQ(m->RecordCount(), 5);
}

TEST(Resumos, WalkSumsEachKeyAndSeesTheNext) {
  TnClientDataSet c;
  c.FieldDefs().Add("CodigoCFOP", ftInteger);
  c.FieldDefs().Add("TipoImposto", ftInteger);
  c.FieldDefs().Add("Valor", ftFloat);
  c.CreateDataSet();
  for (auto [cfop, tipo, v] : std::vector<std::tuple<int, int, double>>{
           {2102, 1, 5}, {1102, 1, 10}, {1102, 1, 2.5}, {1102, 10, 1}, {1403, 1, 7}, {2102, 1, 5}}) {
    c.Append();
    c.FieldByName("CodigoCFOP")->SetAsInteger(cfop);
    c.FieldByName("TipoImposto")->SetAsInteger(tipo);
    c.FieldByName("Valor")->SetAsFloat(v);
    c.Post();
  }
  c.SetIndexFieldNames("CodigoCFOP;TipoImposto");
  std::vector<std::tuple<int, int, double, int>> keys;  // cfop, tax, sum, next cfop (0 at the end)
  PercorrerPorChave(
      c, {"CodigoCFOP", "TipoImposto"}, {"Valor"}, [&](const std::vector<double>& s, const std::vector<Variant>& prox) {
        keys.emplace_back(c.FieldByName("CodigoCFOP")->AsInteger(), c.FieldByName("TipoImposto")->AsInteger(), s[0],
                          prox.empty() ? 0 : prox[0].AsInteger());
      });
  const std::vector<std::tuple<int, int, double, int>> expected = {
      {1102, 1, 12.5, 1102}, {1102, 10, 1, 1403}, {1403, 1, 7, 2102}, {2102, 1, 10, 0}};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(ClasseCFOP(1102), 1);
  EXPECT_EQ(ClasseCFOP(2102), 2);
  EXPECT_EQ(ClasseCFOP(7949), 7);
  EXPECT_EQ(FiltroPeriodo(EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31)).find("DataLctoFis >= "), 0u);
}

// Entry lines of two days: the ST rows of each entry in the range and the filter become one row with their sums,
// kept by the row read last whatever the order; rows outside the range or the filter, and other taxes, stay.
TEST(AgruparLinhasST, OneRowPerEntryInTheVisibleRowsOrderRangeAndFilterKept) {
  TnClientDataSet c;
  for (const char* n : {"DATALCTOFIS", "TIPOIMPOSTO", "CHAVELCTO", "CODIGOOPERACAOFIS"})
    c.FieldDefs().Add(n, ftInteger);
  for (const char* n : {"BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"})
    c.FieldDefs().Add(n, ftFloat);
  c.CreateDataSet();
  struct R {
    int Dia, Tipo, Chave, Op;
    double B, V, I, O;
  };
  const std::vector<R> rows = {
      {1, 13, 7, 0, 100, 18, 0, 0},     // entry 7: three ST rows in the range, one of another operation
      {1, 13, 7, 0, 50.5, 9.09, 1, 0},  //
      {1, 1, 7, 0, 300, 54, 0, 0},      // ICMS of entry 7
      {1, 13, 7, 0, 10, 1.8, 0, 2},     // read last: keeps the sums
      {1, 13, 7, 9, 1, 1, 1, 1},        // other operation: filtered out
      {1, 13, 8, 0, 40, 7.2, 0, 0},     // entry 8: a single ST row
      {2, 13, 9, 0, 5, 1, 0, 0},        // next day, outside the range
      {2, 13, 9, 0, 6, 1, 0, 0}};
  for (const R& r : rows) {
    c.Append();
    c.FieldByName("DATALCTOFIS")->SetAsInteger(r.Dia);
    c.FieldByName("TIPOIMPOSTO")->SetAsInteger(r.Tipo);
    c.FieldByName("CHAVELCTO")->SetAsInteger(r.Chave);
    c.FieldByName("CODIGOOPERACAOFIS")->SetAsInteger(r.Op);
    c.FieldByName("BASEIMPOSTO")->SetAsFloat(r.B);
    c.FieldByName("VALORIMPOSTO")->SetAsFloat(r.V);
    c.FieldByName("ISENTASIMPOSTO")->SetAsFloat(r.I);
    c.FieldByName("OUTRASIMPOSTO")->SetAsFloat(r.O);
    c.Post();
  }
  // Ascending amounts put the row of entry 7 read last first in the cursor's order.
  c.SetIndexFieldNames("DATALCTOFIS;BASEIMPOSTO");
  c.SetFilter("CODIGOOPERACAOFIS = 0");
  c.SetFiltered(true);
  c.SetRange({1}, {1});
  AgruparLinhasST(c);
  EXPECT_EQ(c.GetIndexFieldNames(), "DATALCTOFIS;BASEIMPOSTO");
  EXPECT_TRUE(c.RangeActive());
  EXPECT_TRUE(c.Filtered());
  std::vector<std::tuple<int, int, double, double, double, double>> left;  // key, tax, amounts
  c.CancelRange();
  c.SetFiltered(false);
  c.SetIndexFieldNames("");
  for (c.First(); !c.Eof(); c.Next())
    left.emplace_back(c.FieldByName("CHAVELCTO")->AsInteger(), c.FieldByName("TIPOIMPOSTO")->AsInteger(),
                      c.FieldByName("BASEIMPOSTO")->AsFloat(), c.FieldByName("VALORIMPOSTO")->AsFloat(),
                      c.FieldByName("ISENTASIMPOSTO")->AsFloat(), c.FieldByName("OUTRASIMPOSTO")->AsFloat());
  const std::vector<std::tuple<int, int, double, double, double, double>> expected = {
      {7, 1, 300, 54, 0, 0},  {7, 13, 160.5, 28.89, 1, 2}, {7, 13, 1, 1, 1, 1},
      {8, 13, 40, 7.2, 0, 0}, {9, 13, 5, 1, 0, 0},         {9, 13, 6, 1, 0, 0}};
  EXPECT_EQ(left, expected);
}

// The registration line under a document, by layout model and kind of registration.
TEST(TextoInscricaoEmitente, ByModelAndKind) {
  struct Caso {
    bool Modelo1;
    int Tipo;
    const char* Texto;
  };
  for (const Caso& c : std::vector<Caso>{{true, 1, "CPF: F    E   UF"},
                                         {true, 2, "CNPJ: F    E   UF"},
                                         {true, 3, "CEI: F    E   UF"},
                                         {true, 4, "Ins.Estadual: E    UF"},
                                         {true, 0, "F    E   UF"},
                                         {false, 4, "E  UF"},
                                         {false, 2, "F  E UF"}})
    EXPECT_EQ(TextoInscricaoEmitente(c.Modelo1, c.Tipo, "F", "E", "UF"), c.Texto) << c.Modelo1 << " " << c.Tipo;
  EXPECT_EQ(SerieSubSerie("1", "A"), "1/A");
  EXPECT_EQ(SerieSubSerie("", "A"), "A");
  EXPECT_EQ(SerieSubSerie("1", ""), "1");
}

class OpcaoSP : public ::testing::TestWithParam<String> {};

TEST_P(OpcaoSP, TheRowInForceAtTheDateDecides) {
  auto db = fixture::TestDatabase::Create(GetParam());
  if (!db) GTEST_SKIP() << "FISREP_TEST_PG is not set";
  fisdb::CreateSchema(db->Conn());
  Nutilicmssp_u::ControleICMSSPDestroy();
  db->Conn().ExecSQL(
      "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI) values "
      "(1, 1, :d, '1', :x)",
      VarArrayOf({EncodeDate(2020, 1, 1), "0"}));
  db->Conn().ExecSQL(
      "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI) values "
      "(1, 1, :d, '1', :x)",
      VarArrayOf({EncodeDate(2026, 2, 1), "1"}));
  EXPECT_FALSE(DeduzSTeIPI(1, 1, EncodeDate(2026, 1, 31)));
  EXPECT_TRUE(DeduzSTeIPI(1, 1, EncodeDate(2026, 2, 28)));
  EXPECT_FALSE(DeduzSTeIPI(1, 2, EncodeDate(2026, 2, 28)));  // no option: nothing deducted
  Nutilicmssp_u::ControleICMSSPDestroy();
}

INSTANTIATE_TEST_SUITE_P(Backends, OpcaoSP, ::testing::Values("sqlite", "pg"), fixture::BackendName);

}  // namespace
