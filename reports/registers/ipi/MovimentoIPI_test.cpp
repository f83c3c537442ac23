// Tests of the IPI movement units on a fixture database: the notes and products paths against each other,
// the register-mode and IPI-book-mode tables, the path rule and the lifetime of the workers and the provider.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

#include "db/Database.h"
#include "db/testing/DemoDatabase.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"
#include "reports/registers/ipi/nFisDPListarFisTotalMovimentoIPI_U.h"
#include "reports/registers/ipi/nFisDPListarMovimentoIPIProduto_U.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"
#include "reports/registers/ipi/testing/IpiMovementFixture.h"

namespace {

// Beside the shared January movement: an ISS line beside the ICMS line of 1102 on entry 101 that must not
// count its items twice; documents of December, of establishment 2 and of company 2 that must stay out.
const char* const kFixture = R"(
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values
  (1, 2, 1101, 'Compra para industrialização (filial)', 1),
  (2, 1, 1101, 'Compra para industrialização (empresa 2)', 1);
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values
  (1, 99, 1, 10, 'SP', '2025-12-31', 499, 'NFE', 1100, '0'),
  (1, 103, 2, 10, 'SP', '2026-01-10', 504, 'NFE', 1100, '0'),
  (2, 100, 1, 10, 'SP', '2026-01-10', 505, 'NFE', 1100, '0');
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 101, 1102, 3, 18, 1, '2026-01-20', 350, 0, 0, 0, 350, 0),
  (1, 99, 1101, 1, 18, 1, '2025-12-31', 1100, 1000, 180, 0, 100, 0),
  (1, 99, 1101, 10, 10, 1, '2025-12-31', 1100, 1000, 100, 0, 0, 0),
  (1, 103, 1101, 1, 18, 2, '2026-01-10', 1100, 1000, 180, 0, 100, 0),
  (1, 103, 1101, 10, 10, 2, '2026-01-10', 1100, 1000, 100, 0, 0, 0),
  (2, 100, 1101, 1, 18, 1, '2026-01-10', 1100, 1000, 180, 0, 100, 0),
  (2, 100, 1101, 10, 10, 1, '2026-01-10', 1100, 1000, 100, 0, 0, 0);
insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP,
  QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS,
  BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT,
  VALORSUBTRIBUT) values
  (1, 99, 1, 1, '2025-12-31', 1, 1101, 10, 100, 1000, 0, 0, 0, 0, 0, 18, 1000, 180, 10, 1000, 100, 0, 0, 0, 0),
  (1, 103, 1, 2, '2026-01-10', 1, 1101, 10, 100, 1000, 0, 0, 0, 0, 0, 18, 1000, 180, 10, 1000, 100, 0, 0, 0, 0),
  (2, 100, 1, 1, '2026-01-10', 1, 1101, 10, 100, 1000, 0, 0, 0, 0, 0, 18, 1000, 180, 10, 1000, 100, 0, 0, 0, 0);
)";

TDateTime Jan1() { return EncodeDate(2026, 1, 1); }
TDateTime Jan31() { return EncodeDate(2026, 1, 31); }

// Amounts by origin and four-digit CFOP: contábil, base, imposto, isentas, outras.
using Totais = std::map<std::pair<String, int>, std::array<double, 5>>;

Totais SomarPorCFOP(TnClientDataSet* ds) {
  Totais t;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    auto& a =
        t[{ds->FieldByName("ORIGEM")->AsString(), StrToInt(Copy(ds->FieldByName("CODIGOCFOP")->AsString(), 1, 4))}];
    const char* cols[] = {"VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"};
    for (size_t i = 0; i < 5; ++i) a[i] += ds->FieldByName(cols[i])->AsFloat();
  }
  return t;
}

void ExpectTotais(const Totais& actual, const Totais& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [key, amounts] : expected) {
    auto it = actual.find(key);
    ASSERT_NE(it, actual.end()) << key.first << " " << key.second;
    for (size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(it->second[i], amounts[i], 0.005) << key.first << key.second << " #" << i;
  }
}

// What the notes say, CFOP by CFOP.
const Totais kEsperado = {
    {{"A", 1101}, {1865, 1500, 125, 200, 40}},
    {{"A", 1102}, {460, 400, 40, 0, 20}},
    {{"A", 1556}, {80, 0, 0, 0, 80}},
    {{"B", 5101}, {3910, 3500, 350, 0, 60}},
};

std::vector<String> Colunas(TnClientDataSet* ds) {
  std::vector<String> names;
  for (int i = 0; i < ds->FieldCount(); ++i) names.push_back(ds->Fields(i)->FieldName());
  return names;
}

class MovimentoIPI : public testing::TestWithParam<String> {
 protected:
  std::unique_ptr<fixture::TestDatabase> Abrir() {
    auto db = fixture::TestDatabase::Create(GetParam());
    if (!db) return nullptr;
    fisdb::CreateSchema(db->Conn());
    db->Exec(ipitest::kMovimentoJaneiro);
    db->Exec(kFixture);
    return db;
  }
};

#define FIXTURE_OR_SKIP(db) \
  auto db = Abrir();        \
  if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test"

std::unique_ptr<TnFisListarMovimentoIPI> Facade(bool livro, bool porProduto) {
  auto f = std::make_unique<TnFisListarMovimentoIPI>();
  f->SetCodigoEmpresa(1);
  f->SetCodigoestab(1);
  f->SetDataInicial(Jan1());
  f->SetDataFinal(Jan31());
  f->SetEhLivroIPI(livro);
  f->SetIPIDetalhamento(porProduto);
  return f;
}

TEST_P(MovimentoIPI, NotesAndProductsGiveTheSameCFOPTotals) {
  FIXTURE_OR_SKIP(db);
  auto notas = Facade(true, false);
  notas->Executar();
  ASSERT_NE(notas->DPListarMovimentoIPINotas(), nullptr);
  EXPECT_EQ(notas->DPListarMovimentoIPIProdutos(), nullptr);
  ExpectTotais(SomarPorCFOP(notas->CdsMovimentoIPI()), kEsperado);

  auto produtos = Facade(true, true);
  produtos->Executar();
  EXPECT_EQ(produtos->DPListarMovimentoIPINotas(), nullptr);
  ASSERT_NE(produtos->DPListarMovimentoIPIProdutos(), nullptr);
  ExpectTotais(SomarPorCFOP(produtos->CdsMovimentoIPI()), kEsperado);

  // Both CFOP tables describe the CFOPs of the movement, looked up by code.
  for (TnClientDataSet* cfop : {notas->CdsCFOP(), produtos->CdsCFOP()}) {
    cfop->SetIndexFieldNames("CODIGOCFOP");
    ASSERT_TRUE(cfop->FindKey({5101}));
    EXPECT_EQ(cfop->FieldByName("DESCRCFOP")->AsString(), "Venda de produção do estabelecimento");
  }
}

TEST_P(MovimentoIPI, BookModeTables) {
  FIXTURE_OR_SKIP(db);
  auto f = Facade(true, true);
  f->Executar();
  TnClientDataSet* mov = f->CdsMovimentoIPI();
  EXPECT_EQ(Colunas(mov),
            (std::vector<String>{"ORIGEM", "CODIGOESTAB", "TIPOIMPOSTO", "CODIGOCFOP", "VALORTOTAL", "VALORCONTABIL",
                                 "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"}));
  EXPECT_EQ(mov->GetIndexFieldNames(), "ORIGEM;CODIGOCFOP");
  // 1101, 1102, 1102001 (kept apart, both as 1102), 1556; 5101.
  EXPECT_EQ(mov->RecordCount(), 5);
  ASSERT_TRUE(mov->FindKey({String("A"), 1556}));
  // A CFOP that does not assess IPI: its whole value net of IPI goes to the other column.
  EXPECT_TRUE(mov->FieldByName("BASEIMPOSTO")->IsNull());
  EXPECT_TRUE(mov->FieldByName("VALORIMPOSTO")->IsNull());
  EXPECT_TRUE(mov->FieldByName("ISENTASIMPOSTO")->IsNull());
  EXPECT_TRUE(mov->FieldByName("VALORTOTAL")->IsNull());
  EXPECT_DOUBLE_EQ(mov->FieldByName("OUTRASIMPOSTO")->AsFloat(), 80);
  ASSERT_TRUE(mov->FindKey({String("A"), 1101}));
  EXPECT_EQ(mov->FieldByName("CODIGOESTAB")->AsInteger(), 1);
  EXPECT_EQ(mov->FieldByName("TIPOIMPOSTO")->AsInteger(), 10);
  EXPECT_DOUBLE_EQ(mov->FieldByName("VALORTOTAL")->AsFloat(), 1700);
  // Accounting value 1 700 + IPI 125 + expenses 20 + freight 30 − discount 10; other = 1 865 − 125 − 1 500 − 200.
  EXPECT_DOUBLE_EQ(mov->FieldByName("VALORCONTABIL")->AsFloat(), 1865);
  EXPECT_DOUBLE_EQ(mov->FieldByName("OUTRASIMPOSTO")->AsFloat(), 40);

  TnClientDataSet* cfop = f->CdsCFOP();
  EXPECT_EQ(Colunas(cfop), (std::vector<String>{"CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP"}));
  EXPECT_EQ(cfop->FieldByName("CODIGOCFOP")->DataType(), ftFloat);
  EXPECT_EQ(cfop->FieldByName("DESCRCFOP")->Size(), 50);
  EXPECT_EQ(cfop->GetIndexFieldNames(), "CODIGOESTAB;CODIGOCFOP");
  // One row per four-digit code, whichever full code came first.
  EXPECT_EQ(cfop->RecordCount(), 4);
  ASSERT_TRUE(cfop->FindKey({1, 1102.0}));
  EXPECT_EQ(Copy(cfop->FieldByName("DESCRCFOP")->AsString(), 1, 27), "Compra para comercialização");
}

TEST_P(MovimentoIPI, RegisterModeEntriesSplitByRateWhenAsked) {
  FIXTURE_OR_SKIP(db);
  auto f = Facade(false, false);
  f->SetQuebrarPorAliquota(true);
  f->Executar();
  TnClientDataSet* mov = f->CdsMovimentoIPI();
  EXPECT_EQ(Colunas(mov),
            (std::vector<String>{"CODIGOESTAB", "CHAVELCTOFISENT", "TIPOIMPOSTO", "APURAIPI", "CODIGOCFOP",
                                 "VALORTOTAL", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO",
                                 "OUTRASIMPOSTO", "VALORSUBTRIBUT", "BASECALCULOSUBTRIBUT", "ALIQIMPOSTO"}));
  EXPECT_EQ(mov->GetIndexFieldNames(), "CHAVELCTOFISENT;CODIGOCFOP;ALIQIMPOSTO");
  EXPECT_EQ(mov->RecordCount(), 5);
  EXPECT_EQ(f->CdsCFOP(), nullptr);

  struct Case {
    int chave, cfop;
    double aliq, total, base, imposto, isentas, outras;
  };
  for (const Case& c : {Case{100, 1101, 18, 1500, 1500, 125, 0, 40}, Case{100, 1101, 12, 200, 0, 0, 200, 0}}) {
    ASSERT_TRUE(mov->FindKey({c.chave, c.cfop, c.aliq})) << c.aliq;
    EXPECT_EQ(mov->FieldByName("APURAIPI")->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(mov->FieldByName("VALORTOTAL")->AsFloat(), c.total);
    EXPECT_DOUBLE_EQ(mov->FieldByName("VALORCONTABIL")->AsFloat(), c.total);
    EXPECT_DOUBLE_EQ(mov->FieldByName("BASEIMPOSTO")->AsFloat(), c.base);
    EXPECT_DOUBLE_EQ(mov->FieldByName("VALORIMPOSTO")->AsFloat(), c.imposto);
    EXPECT_DOUBLE_EQ(mov->FieldByName("ISENTASIMPOSTO")->AsFloat(), c.isentas);
    EXPECT_DOUBLE_EQ(mov->FieldByName("OUTRASIMPOSTO")->AsFloat(), c.outras);
  }

  // The register's look-up: a range on document and CFOP gives both full codes 1102 and 1102001, with the ST of
  // the items counted once although the document line also has an ISS row.
  mov->SetRange({101, 1102}, {101, 1102});
  double ipi = 0, st = 0, baseSt = 0;
  int rows = 0;
  for (mov->First(); !mov->Eof(); mov->Next(), ++rows) {
    ipi += mov->FieldByName("VALORIMPOSTO")->AsFloat();
    st += mov->FieldByName("VALORSUBTRIBUT")->AsFloat();
    baseSt += mov->FieldByName("BASECALCULOSUBTRIBUT")->AsFloat();
  }
  mov->CancelRange();
  EXPECT_EQ(rows, 2);
  EXPECT_DOUBLE_EQ(ipi, 40);
  EXPECT_DOUBLE_EQ(st, 20);
  EXPECT_DOUBLE_EQ(baseSt, 400);

  // A CFOP that does not assess IPI still shows the item IPI; the whole value is other.
  ASSERT_TRUE(mov->FindKey({102, 1556, 0.0}));
  EXPECT_EQ(mov->FieldByName("APURAIPI")->AsInteger(), 0);
  EXPECT_DOUBLE_EQ(mov->FieldByName("VALORCONTABIL")->AsFloat(), 80);
  EXPECT_DOUBLE_EQ(mov->FieldByName("OUTRASIMPOSTO")->AsFloat(), 80);
  EXPECT_DOUBLE_EQ(mov->FieldByName("VALORIMPOSTO")->AsFloat(), 0);
  EXPECT_FALSE(mov->FieldByName("VALORIMPOSTO")->IsNull());
  EXPECT_TRUE(mov->FieldByName("VALORTOTAL")->IsNull());
  EXPECT_TRUE(mov->FieldByName("BASEIMPOSTO")->IsNull());
  EXPECT_TRUE(mov->FieldByName("ISENTASIMPOSTO")->IsNull());

  // Without the rate break: no rate column, one row per document and full CFOP code.
  auto semQuebra = Facade(false, false);
  semQuebra->Executar();
  mov = semQuebra->CdsMovimentoIPI();
  EXPECT_EQ(mov->FindField("ALIQIMPOSTO"), nullptr);
  EXPECT_EQ(mov->GetIndexFieldNames(), "CHAVELCTOFISENT;CODIGOCFOP");
  EXPECT_EQ(mov->RecordCount(), 4);
  ASSERT_TRUE(mov->FindKey({100, 1101}));
  EXPECT_DOUBLE_EQ(mov->FieldByName("VALORTOTAL")->AsFloat(), 1700);
  EXPECT_DOUBLE_EQ(mov->FieldByName("VALORIMPOSTO")->AsFloat(), 125);
  EXPECT_DOUBLE_EQ(mov->FieldByName("ISENTASIMPOSTO")->AsFloat(), 200);
}

TEST_P(MovimentoIPI, RegisterModeExitsKeepOneRowPerRate) {
  FIXTURE_OR_SKIP(db);
  for (bool quebrar : {false, true}) {
    SCOPED_TRACE(quebrar ? "rate break" : "no rate break");
    auto f = Facade(false, true);  // the register mode, whatever IPIDetalhamento says
    f->SetEhSaida(true);
    f->SetQuebrarPorAliquota(quebrar);
    f->Executar();
    TnClientDataSet* mov = f->CdsMovimentoIPI();
    EXPECT_EQ(mov->FindField("CHAVELCTOFISENT"), nullptr);
    EXPECT_EQ(mov->FindField("ALIQIMPOSTO") != nullptr, quebrar);
    EXPECT_EQ(mov->GetIndexFieldNames(),
              quebrar ? "CHAVELCTOFISSAI;CODIGOCFOP;ALIQIMPOSTO" : "CHAVELCTOFISSAI;CODIGOCFOP");
    // The exits text groups by rate either way: ICMS 18 and 12 give two rows.
    EXPECT_EQ(mov->RecordCount(), 2);
    mov->SetRange({200, 5101}, {200, 5101});
    double total = 0, ipi = 0, st = 0;
    for (mov->First(); !mov->Eof(); mov->Next()) {
      total += mov->FieldByName("VALORTOTAL")->AsFloat();
      ipi += mov->FieldByName("VALORIMPOSTO")->AsFloat();
      st += mov->FieldByName("VALORSUBTRIBUT")->AsFloat();
    }
    mov->CancelRange();
    EXPECT_DOUBLE_EQ(total, 3500);
    EXPECT_DOUBLE_EQ(ipi, 350);
    EXPECT_DOUBLE_EQ(st, 60);
    if (quebrar) {
      ASSERT_TRUE(mov->FindKey({200, 5101, 12.0}));
      EXPECT_DOUBLE_EQ(mov->FieldByName("VALORIMPOSTO")->AsFloat(), 100);
    }
  }
}

TEST_P(MovimentoIPI, ItemsWithoutTheirICMSLineAndPeriodsWithoutItems) {
  FIXTURE_OR_SKIP(db);
  // An item at ICMS 7 % on a document whose CFOP lines are at 18 % and 12 %, and one under an ST line only.
  db->Exec(
      "insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, "
      "DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) "
      "values (1, 100, 1403, 13, 0, 1, '2026-01-05', 50, 50, 9, 0, 0, 0);"
      "insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, "
      "CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, "
      "ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, "
      "BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values "
      "(1, 100, 9, 1, '2026-01-05', 7, 1101, 1, 999, 999, 0, 0, 0, 0, 0, 7, 999, 69.93, 10, 999, 99.9, 0, 0, 0, 0),"
      "(1, 100, 10, 1, '2026-01-05', 7, 1403, 1, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0);");
  auto f = Facade(true, true);
  f->Executar();
  ExpectTotais(SomarPorCFOP(f->CdsMovimentoIPI()), kEsperado);

  // A month without documents: empty tables, no error, and the same objects as before.
  TnClientDataSet* mov = f->CdsMovimentoIPI();
  TnClientDataSet* cfop = f->CdsCFOP();
  f->SetDataInicial(EncodeDate(2026, 3, 1));
  f->SetDataFinal(EncodeDate(2026, 3, 31));
  f->Executar();
  EXPECT_EQ(f->CdsMovimentoIPI(), mov);
  EXPECT_EQ(f->CdsCFOP(), cfop);
  EXPECT_TRUE(mov->IsEmpty());
  EXPECT_TRUE(cfop->IsEmpty());
}

TEST_P(MovimentoIPI, NotesPathSendsTheProviderItsParametersOnEveryRun) {
  FIXTURE_OR_SKIP(db);
  auto f = Facade(true, false);
  f->SetIPIOutras("1");
  f->SetEhSaida(false);            // no effect on the notes path
  f->SetQuebrarPorAliquota(true);  // nor this
  f->Executar();
  TnDMPowerParam* dm = f->DPListarMovimentoIPINotas()->DMFisco();
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->Param("pEntrada"), "1");
  EXPECT_EQ(dm->Param("pSaida"), "1");
  EXPECT_EQ(dm->Param("pListarIPI"), "1");
  EXPECT_EQ(dm->Param("pListarICMS"), "0");
  EXPECT_EQ(dm->Param("pTotalCFOP"), "1");
  EXPECT_EQ(dm->Param("pDetalharIPI"), "1");
  EXPECT_EQ(dm->Param("pCodigoEstab"), "1");
  EXPECT_EQ(dm->Param("pDataInicial"), "01/01/2026");
  EXPECT_EQ(dm->Param("pDataFinal"), "31/01/2026");
  EXPECT_EQ(f->CdsMovimentoIPI(), Nutildb::CDS(dm->FindComponent("cdsTotalCFOP")));
  EXPECT_EQ(f->CdsCFOP(), Nutildb::CDS(dm->FindComponent("cdsCFOP")));

  // The next period re-runs the same provider; an empty IPIOutras goes as empty text.
  f->SetIPIOutras("");
  f->SetDataInicial(EncodeDate(2025, 12, 1));
  f->SetDataFinal(EncodeDate(2025, 12, 31));
  f->Executar();
  EXPECT_EQ(f->DPListarMovimentoIPINotas()->DMFisco(), dm);
  EXPECT_EQ(dm->Param("pDetalharIPI"), "");
  EXPECT_EQ(dm->Param("pDataInicial"), "01/12/2025");
  ExpectTotais(SomarPorCFOP(f->CdsMovimentoIPI()), {{{"A", 1101}, {1100, 1000, 100, 0, 0}}});
}

TEST_P(MovimentoIPI, PerProductOptionChangingBetweenPeriodsSwitchesPath) {
  FIXTURE_OR_SKIP(db);
  auto f = Facade(true, true);
  f->Executar();
  TnFisDPListarMovimentoIPIProduto* produtos = f->DPListarMovimentoIPIProdutos();
  TnClientDataSet* movProdutos = f->CdsMovimentoIPI();
  ASSERT_EQ(movProdutos, produtos->CdsMovimentoIPI());

  f->SetIPIDetalhamento(false);
  f->Executar();
  TnFisDPListarFisTotalMovimentoIPI* notas = f->DPListarMovimentoIPINotas();
  ASSERT_NE(notas, nullptr);
  EXPECT_EQ(f->CdsMovimentoIPI(), notas->CdsMovimentoIPI());
  EXPECT_EQ(f->CdsCFOP(), notas->CdsCFOP());
  // The products worker stays, with its tables and their rows.
  EXPECT_EQ(f->DPListarMovimentoIPIProdutos(), produtos);
  EXPECT_EQ(produtos->CdsMovimentoIPI(), movProdutos);
  ExpectTotais(SomarPorCFOP(movProdutos), kEsperado);

  f->SetIPIDetalhamento(true);
  f->Executar();
  EXPECT_EQ(f->DPListarMovimentoIPIProdutos(), produtos);
  EXPECT_EQ(f->DPListarMovimentoIPINotas(), notas);
  EXPECT_EQ(f->CdsMovimentoIPI(), movProdutos);
  ExpectTotais(SomarPorCFOP(f->CdsMovimentoIPI()), kEsperado);
}

TEST_P(MovimentoIPI, ProductsWorkerRebuildsItsTablesWhenTheLayoutChanges) {
  FIXTURE_OR_SKIP(db);
  // Not a use any book makes, but a table made for one layout must not be filled as another.
  TnFisDPListarMovimentoIPIProduto w;
  w.SetCodigoEmpresa(1);
  w.SetCodigoEstab(1);
  w.SetDataInicial(Jan1());
  w.SetDataFinal(Jan31());
  w.SetEhLivroIPI(true);
  w.Executar();
  TnClientDataSetMem* mov = w.CdsMovimentoIPI();
  ASSERT_NE(w.CdsCFOP(), nullptr);
  EXPECT_FALSE(w.CdsCFOP()->IsEmpty());

  w.SetEhLivroIPI(false);
  w.SetQuebrarPorAliquota(true);
  w.Executar();
  EXPECT_EQ(w.CdsMovimentoIPI(), mov);
  EXPECT_NE(mov->FindField("ALIQIMPOSTO"), nullptr);
  EXPECT_EQ(mov->FindField("ORIGEM"), nullptr);
  EXPECT_EQ(mov->RecordCount(), 5);
  // The CFOP table of the earlier run does not pass for this period's.
  EXPECT_TRUE(w.CdsCFOP()->IsEmpty());

  // A range a reader left on the table does not hide the next run's rows.
  mov->SetRange({100, 1101, 18.0}, {100, 1101, 18.0});
  w.Executar();
  EXPECT_EQ(mov->RecordCount(), 5);

  w.SetEhSaida(true);
  w.Executar();
  EXPECT_NE(mov->FindField("CHAVELCTOFISSAI"), nullptr);
  EXPECT_EQ(mov->RecordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, MovimentoIPI, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

// --- The provider's lifetime, with stand-in modules registered under names of their own ---

int gModulosVivos = 0;
int gReinicios = 0;

class TnModuloQualquer : public TComponent {
 public:
  explicit TnModuloQualquer(TComponent* owner) : TComponent(owner) { ++gModulosVivos; }
  ~TnModuloQualquer() override { --gModulosVivos; }
};

class TnFiscoSimulado : public TnDMPowerParam {
 public:
  explicit TnFiscoSimulado(TComponent* owner) : TnDMPowerParam(owner) {
    ++gModulosVivos;
    for (const char* p :
         {"pListarICMS", "pListarIPI", "pListarSubTribut", "pListarPISCOFINS", "pListarCompl", "pTotalEstado",
          "pTotalCFOP", "pListarDadosPessoa", "pEntrada", "pSaida", "pEntradaRet", "pSaidaRet", "pListarISS",
          "pDetalharIPI", "pCodigoEmpresa", "pCodigoEstab", "pDataInicial", "pDataFinal"})
      DeclareParam(p);
    DeclareResult("cdsCFOP", {{"CodigoCFOP", ftInteger}, {"DescrCFOP", ftString, 100}});
    DeclareResult("cdsTotalCFOP", {{"ORIGEM", ftString, 1}, {"CodigoCFOP", ftString, 10}});
  }
  ~TnFiscoSimulado() override { --gModulosVivos; }
  void Reiniciar() override {
    ++gReinicios;
    TnDMPowerParam::Reiniciar();
  }

 protected:
  void Calcular() override {}
};

TEST(MovimentoIPINotas, ProviderIsMadeOnceResetEveryRunAndFreedWithTheWorker) {
  Nutilform::RegisterModule("TnTesteFiscoSimulado",
                            [](TComponent* owner) -> TComponent* { return new TnFiscoSimulado(owner); });
  gModulosVivos = 0;
  gReinicios = 0;
  {
    TnFisDPListarFisTotalMovimentoIPI w("TnTesteFiscoSimulado");
    w.SetIPIOutras("S");
    w.Executar();
    TnDMPowerParam* dm = w.DMFisco();
    w.Executar();
    EXPECT_EQ(w.DMFisco(), dm);
    EXPECT_EQ(gModulosVivos, 1);
    EXPECT_EQ(gReinicios, 2);
    EXPECT_EQ(dm->Param("pDetalharIPI"), "S");
  }
  EXPECT_EQ(gModulosVivos, 0);
}

TEST(MovimentoIPINotas, ModuleOfAnotherClassRaisesAndIsFreed) {
  Nutilform::RegisterModule("TnTesteModuloQualquer",
                            [](TComponent* owner) -> TComponent* { return new TnModuloQualquer(owner); });
  gModulosVivos = 0;
  TnFisDPListarFisTotalMovimentoIPI w("TnTesteModuloQualquer");
  EXPECT_THROW(w.Executar(), EInvalidCast);
  EXPECT_EQ(gModulosVivos, 0);
  EXPECT_EQ(w.DMFisco(), nullptr);
  EXPECT_EQ(w.CdsMovimentoIPI(), nullptr);

  TnFisDPListarFisTotalMovimentoIPI semModulo("TnTesteModuloInexistente");
  EXPECT_THROW(semModulo.Executar(), Exception);
}

// The demo office's establishment assessed per product: its item lines and its notes agree, month by month. The
// demo's notes put the value of a CFOP that does not assess IPI under exempt, the item lines under other: for
// those the two columns are compared together.
TEST(MovimentoIPIDemo, NotesAndProductsAgreeOnTheDemoOffice) {
  auto db = fisdb::testing::DemoDatabase("sqlite");
  auto notas = Facade(true, false);
  auto produtos = Facade(true, true);
  auto semIsentas = [](Totais t) {
    for (auto& [key, a] : t) {
      a[4] += a[3];
      a[3] = 0;
    }
    return t;
  };
  for (int mes = 1; mes <= 12; ++mes) {
    SCOPED_TRACE(mes);
    for (auto* f : {notas.get(), produtos.get()}) {
      f->SetDataInicial(EncodeDate(fisdb::kDemoYear, mes, 1));
      f->SetDataFinal(mes == 12 ? EncodeDate(fisdb::kDemoYear, 12, 31)
                                : TDateTime(EncodeDate(fisdb::kDemoYear, mes + 1, 1) - 1));
      f->Executar();
    }
    Totais n = SomarPorCFOP(notas->CdsMovimentoIPI());
    EXPECT_FALSE(n.empty());
    ExpectTotais(semIsentas(SomarPorCFOP(produtos->CdsMovimentoIPI())), semIsentas(n));
  }
}

}  // namespace
