// The production and stock register in its text model on fixture databases: the range end left whole with the terms
// ending at each establishment's activity, the continued heading, the observations one line each, the text-model
// position after every page header and the recording unattended.
#include "reports/books/common/testing/StockBookFixture.h"

namespace {

using namespace booktest;

// Runs the text-model register on fixture databases and checks the recorded sections.
// PosicaoRecorder keeps the vertical position of each page header the book itself prints,
// Impressao joins that recorder to the plugin run, and StockBookTextTest supplies a default run
// for March 2026. The tests insert items, print, and compare section parameters, terms or table
// rows.
class PosicaoRecorder : public RecorderSink {
 public:
  void Section(const PrintedSection& section) override {
    RecorderSink::Section(section);
    if (section.Number == 1 && section.Owner == "StockBook") Cabecalhos.push_back(section.Y);
  }
  std::vector<int> Cabecalhos;
};

struct Impressao : PluginRun<PosicaoRecorder> {
  Impressao() : PluginRun("StockBook") {}
  Lista Linhas() const { return LinhasEstoque(Drawn()); }
};

class StockBookTextTest : public StockBookTest {
 protected:
  // Extra values go after the defaults. The inverted-range test passes pCompetFinal a second time
  // and depends on the later value winning.
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}) {
    auto r = std::make_unique<Impressao>();
    Values v{{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/03/2026"}, {"pCompetFinal", "31/03/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v);
    return r;
  }
};

TEST_P(StockBookTextTest, TheRangeEndStaysWholeAndTheTermsEndWithEachActivity) {
  Estabelecimento(2, "2020-01-01", "2026-03-20");
  Preparar(2);
  Item({.Chave = 1, .Data = "2026-03-12"});
  Item({.Chave = 2, .Data = "2026-03-13", .Estab = 2});
  auto r = Imprimir({{"pImprimirTermos", "1"}});
  for (const RecordedEvent& s : r->Sections(1)) EXPECT_EQ(s.Value("pDataPerFim"), "31/03/2026");
  const Lista termos = r->Terms();
  // Two terms for each of the two establishments; the second of each pair, at index 1 and 3, is
  // the one checked for its period. Establishment 2 closed on 20/03/2026, so its term stops there
  // although the range runs to 31/03/2026.
  ASSERT_EQ(termos.size(), 4u);
  EXPECT_NE(termos[1].find("01/03/2026 a 31/03/2026"), String::npos) << termos[1];
  EXPECT_NE(termos[3].find("01/03/2026 a 20/03/2026"), String::npos) << termos[3];
  ASSERT_FALSE(r->rec.Cabecalhos.empty());
  for (int y : r->rec.Cabecalhos) EXPECT_EQ(y, 176);
}

TEST_P(StockBookTextTest, AContinuedHeadingAndTheObservationsOneLineEach) {
  // Eighty entries of 2 give the entry total of 160, and the exit of 10 brings the last balance to
  // 150. So many lines also overflow a page, which forces the continued heading.
  for (int i = 1; i <= 80; ++i) Item({.Chave = i, .Data = "2026-03-10", .Quantidade = 2});
  Item({.Chave = 100, .Data = "2026-03-11", .Entrada = false, .Quantidade = 10, .Cfop = 5102});
  Observacao(1, "2026-01-01", "2026-12-31", "Inventário de 31/12/2025 conferido.\nSem divergências.");
  // The report asks for the observations of book type 4, so the fixture's record is moved to that
  // type.
  Exec("update CONTROLELIVROOBS set TIPOLIVRO = 4");
  auto r = Imprimir();
  const Lista saldos = r->Values(12, "pSaldoAnt");
  ASSERT_GE(saldos.size(), 2u);
  EXPECT_EQ(saldos[0], "0");
  EXPECT_EQ(saldos[1], "Continuação...");
  EXPECT_EQ(r->Linhas().size(), 81u);
  EXPECT_EQ(r->Linhas().back(), "100|1|11/03/2026|3.1.1.01|5.102|S|00|10|10,00|0,00|150");
  ASSERT_EQ(r->Sections(13).size(), 1u);
  EXPECT_EQ(r->Sections(13)[0].Value("pQuantidadeTotEnt"), "160");
  // One value with its line break still inside: the text model prints a record once and does not
  // split it.
  EXPECT_EQ(r->Values(16, "pDescricao"), Lista{"Inventário de 31/12/2025 conferido.\nSem divergências."});
}

TEST_P(StockBookTextTest, RecordsUnattendedWithoutAsking) {
  Item({.Chave = 1, .Data = "2026-03-12"});
  Imprimir({{"pAtualizarControleLivro", "1"}});
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  // One establishment over a single month leaves one recorded period, with no dialog raised.
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 4"), 1);
}

// A range that ends before it starts is refused before a page prints or a sheet is recorded.
TEST_P(StockBookTextTest, AnInvertedRangeIsRefusedBeforePrinting) {
  Item({.Chave = 1, .Data = "2026-01-12"});
  try {
    Imprimir({{"pCompetInicial", "01/03/2026"},
              {"pCompetFinal", "31/01/2026"},
              {"pAtualizarControleLivro", "1"},
              {"pImprimirTermos", "1"}});
    ADD_FAILURE() << "printed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "A data inicial deve ser menor que a data final!");
  }
  // The run asked for the book control to be updated, so an empty table shows that the refusal
  // came before any recording.
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);
}

// Each test runs once per backend name.
INSTANTIATE_TEST_SUITE_P(Backends, StockBookTextTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
