// The production and stock register in its graphic model on fixture databases: the competence range and its clip,
// the establishment whose stock control starts later, the movement values and the product totals, the balances, the
// continued headings, the page without movement, the reserved page and the terms.
#include "reports/books/common/testing/StockBookFixture.h"

namespace {

using namespace booktest;

// Runs the graphic register on fixture databases and compares the recorded sections with expected
// text. Impressao wraps the plugin run and reads back the table rows and the messages;
// StockBookGraphicTest prints company 1 for March 2026 unless a test passes other values. The
// tests first shape the database through fixture helpers or direct updates, then print and check
// values by section number.
struct Impressao : PluginRun<> {
  Impressao() : PluginRun("StockBookGraphic") {}
  Lista Linhas() const { return LinhasEstoque(Drawn()); }
  Lista Mensagens() const {
    Lista out;
    for (const RunMessage& m : rep.Messages()) out.push_back(m.Text);
    return out;
  }
};

class StockBookGraphicTest : public StockBookTest {
 protected:
  // The defaults come first and the extras after them; tests that change the range rely on the
  // later entry of the same name being used.
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}) {
    auto r = std::make_unique<Impressao>();
    Values v{{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/03/2026"}, {"pCompetFinal", "31/03/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v);
    return r;
  }
};

TEST_P(StockBookGraphicTest, TheMovementsWithTheirBalancesAndTheProductTotals) {
  CasasDecimais(3);
  // The count of 10 plus the February entry of 5 gives the opening balance of 15,000.
  Contagem(1, "2026-01-31", 10);
  Item({.Chave = 1, .Data = "2026-02-10", .Quantidade = 5});  // before the range: into the balance
  Item({.Chave = 2, .Data = "2026-03-02", .Quantidade = 1.0004, .Valor = 100, .Ipi = 5, .SubSerie = "2"});
  Item({.Chave = 3, .Data = "2026-03-03", .Quantidade = 1.0004, .Valor = 50.5, .Serie = nullptr, .SubSerie = "2"});
  Item({.Chave = 4, .Data = "2026-03-04", .Entrada = false, .Quantidade = 4, .Valor = 80, .Serie = "1", .Cfop = 5102});
  // The null series of item 3 leaves only the subseries, so its row shows 2 where item 2 shows
  // 1/2.
  Item({.Chave = 5, .Data = "2026-03-05", .Entrada = false, .Quantidade = 9, .Cfop = 5102, .Cancelado = true});
  auto r = Imprimir();
  // The balance runs on unrounded quantities: 15 + 1.0004 shows 16,000, another 1.0004 makes
  // 17.0008 and shows 17,001, and the exit of 4 leaves 13,001. The cancelled item 5 has no row.
  EXPECT_EQ(r->Linhas(), (Lista{"2|1/2|02/03/2026|1.1.3.01|1.102|E|00|1,000|100,00|5,00|16,000",
                                "3|2|03/03/2026|1.1.3.01|1.102|E|00|1,000|50,50|0,00|17,001",
                                "4|1|04/03/2026|3.1.1.01|5.102|S|00|4,000|80,00|0,00|13,001"}));
  EXPECT_EQ(r->Values(11, "pSaldoAnt"), Lista{"15,000"});
  EXPECT_EQ(r->Values(11, "pProduto"), Lista{"1 PARAFUSO SEXTAVADO"});
  ASSERT_EQ(r->Sections(16).size(), 1u);
  const RecordedEvent t = r->Sections(16)[0];
  // The total adds the quantities as rounded in the rows, 1,000 + 1,000; the raw sum of 2.0008
  // would show 2,001.
  EXPECT_EQ(t.Value("pQuantidadeTotEnt"), "2,000");
  EXPECT_EQ(t.Value("pValorTotEnt"), "150,50");
  EXPECT_EQ(t.Value("pValorIPITotEnt"), "5,00");
  EXPECT_EQ(t.Value("pQuantidadeTotSai"), "4,000");
  // Shown by its reference when the company says so.
  Exec("update CFGEMPRESAGEM set USAREFERENCIAPROD = 1");
  EXPECT_EQ(Imprimir()->Values(11, "pProduto"), Lista{"REF-PARAFUSO-00 PARAFUSO SEXTAVADO"});
}

TEST_P(StockBookGraphicTest, TheRangeIsWholeMonthsClippedPerEstablishment) {
  Estabelecimento(2, "2020-01-01", "2026-04-30");
  Preparar(2);
  Exec("update ESTAB set DATAINICIOATIV = '2026-03-10' where CODIGOESTAB = 1");
  Item({.Chave = 1, .Data = "2026-03-12"});
  Item({.Chave = 2, .Data = "2026-05-05", .Estab = 2});
  // The dates fall inside their months and are widened to 01/03/2026 and 31/05/2026. Establishment
  // 1 then starts on 10/03/2026 and establishment 2 ends on 30/04/2026.
  auto r = Imprimir({{"pCompetInicial", "15/03/2026"}, {"pCompetFinal", "10/05/2026"}, {"pImprimirTermos", "1"}});
  Lista periodos;
  for (const RecordedEvent& s : r->Sections(1))
    periodos.push_back(s.Value("pDataPerIni") + "-" + s.Value("pDataPerFim"));
  // Removes only adjacent repeats, so several pages of one establishment count once while a period
  // that came back later would still show.
  periodos.erase(std::unique(periodos.begin(), periodos.end()), periodos.end());
  EXPECT_EQ(periodos, (Lista{"10/03/2026-31/05/2026", "01/03/2026-30/04/2026"}));
  // The module keeps the whole range: May's line of the second establishment prints.
  EXPECT_EQ(r->Values(10, "pDataLctoFis"), (Lista{"12/03/2026", "05/05/2026"}));
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 4u);
  EXPECT_NE(termos[1].find("10/03/2026 a 31/05/2026"), String::npos) << termos[1];
  EXPECT_NE(termos[3].find("01/03/2026 a 30/04/2026"), String::npos) << termos[3];
}

TEST_P(StockBookGraphicTest, AStockControlStartingLaterSkipsTheEstablishment) {
  Estabelecimento(2, "2020-01-01");
  Preparar(2);
  // One day after the range starts is enough to skip establishment 1. The two terms and the single
  // line left belong to establishment 2, and the skip leaves one message.
  Exec("update ESTAB set DATAINICIALCONTROLEESTOQUE = '2026-03-02' where CODIGOESTAB = 1");
  Item({.Chave = 1, .Data = "2026-03-12"});
  Item({.Chave = 2, .Data = "2026-03-13", .Estab = 2});
  auto r = Imprimir({{"pImprimirTermos", "1"}});
  EXPECT_EQ(r->Values(10, "pDataLctoFis"), Lista{"13/03/2026"});
  EXPECT_EQ(r->Terms().size(), 2u);
  const Lista m = r->Mensagens();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find(" : A data de início do controle da produção e estoque é posterior ao período informado."),
            String::npos);
}

TEST_P(StockBookGraphicTest, AProductOverManyPagesContinuesItsHeading) {
  for (int i = 1; i <= 80; ++i) Item({.Chave = i, .Data = "2026-03-10"});
  Item({.Chave = 100, .Data = "2026-03-11", .Produto = 2});
  auto r = Imprimir();
  const Lista saldos = r->Values(11, "pSaldoAnt");
  ASSERT_GE(saldos.size(), 3u);
  EXPECT_EQ(saldos[0], "0");
  EXPECT_EQ(saldos[1], "Continuação...");
  // The second product opens with its own balance, not with the continuation text.
  EXPECT_EQ(saldos.back(), "0");
  EXPECT_EQ(r->Linhas().size(), 81u);
  EXPECT_EQ(r->Sections(16).size(), 2u);
  // Two products have a single separator between them, while each has its own totals in section
  // 16.
  EXPECT_EQ(r->Sections(17).size(), 1u);
}

TEST_P(StockBookGraphicTest, NothingMovedPrintsThePageWithoutMovementAndAnOddPageItsBackPage) {
  // Turns on front-and-back printing for the book, so the single page without movement is followed
  // by a reserved blank one. Each of the two titles is therefore expected once.
  Exec("update CONTROLELIVRO set FRENTEVERSO = '1' where TIPOLIVRO = 4");
  auto r = Imprimir();
  const Lista diagonal = r->Values(14, "Etiqueta41");
  auto titulos = [&](const char* titulo) {
    return std::count_if(diagonal.begin(), diagonal.end(),
                         [&](const String& s) { return s.find(titulo) != String::npos; });
  };
  EXPECT_EQ(titulos("P E R Í O D O    S E M    M O V I M E N T O"), 1);
  EXPECT_EQ(titulos("E M     B R A N C O"), 1);
  // 24 lines lead to each title.
  EXPECT_EQ(diagonal.at(24).find("P E R Í O D O"), diagonal.at(24).find_first_not_of(' '));
}

// A range that ends before it starts is refused before a page prints or a sheet is recorded.
TEST_P(StockBookGraphicTest, AnInvertedRangeIsRefusedBeforePrinting) {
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
  // Updating the control was requested, so no row here means that the run stopped before
  // recording.
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StockBookGraphicTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
