// The ECF exit check book in its graphic model on fixture databases: the source of each month, the printer blocks and
// their captions, the rate lines and their zeros, the run's dates, the terms and the reserved page.
#include "reports/books/common/testing/EcfBookFixture.h"

namespace {

using namespace booktest;

// Runs the graphic book with the default recorder and offers its drawn sections as text lines, the
// first letter giving the kind.
struct Impressao : PluginRun<> {
  Impressao() : PluginRun("EcfExitCheckBookGraphic") {}
  Lista Linhas() const { return LinhasEcf(Drawn()); }
};

class EcfExitCheckBookGraphicTest : public EcfBookTest {
 protected:
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}) {
    auto r = std::make_unique<Impressao>();
    // Values from the test come after these defaults, so a test that shortens the range passes
    // pDataFinal a second time, at the end.
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v);
    return r;
  }
  // Keeps just the record lines, for tests where totals and rate lines do not matter.
  Lista Registros(const Impressao& r) const {
    Lista out;
    for (const String& l : r.Linhas())
      if (l[0] == 'R') out.push_back(l);
    return out;
  }
};

// January has both sources, and only the Z reduction of 700 may appear, not the coupon of 999.
// February has a coupon alone, so its 500 is printed. A null CRO comes out as 000000 in this
// model.
TEST_P(EcfExitCheckBookGraphicTest, AMonthOfSpedRecordsIsPrintedFromThemAlone) {
  Z({.Chave = 1, .Data = "2026-01-05", .Bruto = 700, .Crz = 41});
  Cupom({.Chave = 101, .Data = "2026-01-05", .Bruto = 999, .Crz = 9});
  Cupom({.Chave = 102, .Data = "2026-02-05", .Bruto = 500, .Crz = 42, .Cro = Null});
  auto r = Imprimir();
  EXPECT_EQ(Registros(*r), (Lista{"R 0001|000041|000003|700,00|7.000,00", "R 0001|000042|000000|500,00|5.000,00"}));
}

// Printer 1 has two records, giving 2.000,00, and printer 2 has one, giving 1.000,00. With order 1
// the captions show 06/01 and then 05/01, the last date of each block, which proves that records
// stay grouped by printer and are not regrouped by date.
TEST_P(EcfExitCheckBookGraphicTest, EachPrinterClosesItsBlockAndTheOrderOnlyChangesTheCaption) {
  Z({.Chave = 1, .Data = "2026-01-05", .Impressora = "1"});
  Z({.Chave = 2, .Data = "2026-01-06", .Impressora = "1"});
  Z({.Chave = 3, .Data = "2026-01-05", .Impressora = "2", .Icms = {{7, 100, 7}}});
  const struct {
    const char* ordem;
    Lista legendas;
  } cases[] = {{"0", {"C Total da Impressora Fiscal: 001", "C Total da Impressora Fiscal: 002"}},
               {"1", {"C Total em 06/01/2026", "C Total em 05/01/2026"}}};
  for (const auto& c : cases) {
    Lista legendas, totais;
    // Ending in January keeps it to one month, hence one block per printer.
    for (const String& l : Imprimir({{"oStep_1", c.ordem}, {"pDataFinal", "31/01/2026"}})->Linhas()) {
      if (l[0] == 'C') legendas.push_back(l);
      if (l[0] == 'T') totais.push_back(l);
    }
    EXPECT_EQ(legendas, c.legendas) << c.ordem;
    EXPECT_EQ(totais, (Lista{"T 2.000,00|20,00|10,00|200,00|100,00|0,00", "T 1.000,00|10,00|5,00|100,00|50,00|0,00"}))
        << c.ordem;
  }
}

// Two ISSQN rates against one ICMS rate give two lines, the second with empty ICMS columns. The 5%
// rate with zero base shows blanks on the record's line but 0,00 on the totals line.
TEST_P(EcfExitCheckBookGraphicTest, RateLinesPairTheRatesAndPrintZerosOnlyInTheTotals) {
  Z({.Chave = 1, .Data = "2026-01-05", .Icms = {{18, 800, 144}}, .Iss = {{2, 100, 2}, {5, 0, 0}}});
  const Lista linhas = Imprimir({{"pDataFinal", "31/01/2026"}})->Linhas();
  const Lista esperadas = {"A 100,00|2,00|2,00|800,00|18,00|144,00|", "A |5,00|||||",
                           "A 100,00|2,00|2,00|800,00|18,00|144,00|Totais:", "A 0,00|5,00|0,00||||Totais:"};
  Lista aliquotas;
  for (const String& l : linhas)
    if (l[0] == 'A') aliquotas.push_back(l);
  EXPECT_EQ(aliquotas, esperadas);
}

// Establishment 2 has no records, so the run yields two terms and not four, and each page header
// names the first establishment.
TEST_P(EcfExitCheckBookGraphicTest, AnEstablishmentWithoutRecordsPrintsNothing) {
  Estabelecimento(2, "2020-01-01");
  Preparar(2);
  Z({.Chave = 1, .Data = "2026-01-05"});
  auto r = Imprimir({{"pImprimirTermos", "1"}});
  EXPECT_EQ(r->Terms().size(), 2u);
  for (const RecordedEvent& s : r->Sections(1)) EXPECT_EQ(s.Value("pNomeEstab"), "SERVICOS TESTE 1");
  // Alone, it prints no page at all.
  auto vazio = Imprimir({{"pImprimirTermos", "1"}, {"pCodigoEstab", "2"}});
  EXPECT_TRUE(vazio->rec.Sections(-1).empty());
}

// Activity from 15/01 drops the record of 10/01 and keeps the one of 20/01. The run is asked to
// 31/03, yet the closing term must read 15/01/2026 a 20/02/2026.
TEST_P(EcfExitCheckBookGraphicTest, TheRunStartsAtTheActivityAndTheTermsEndAtItsClose) {
  Exec("update ESTAB set DATAINICIOATIV = '2026-01-15', DATAENCERATIV = '2026-02-20'");
  Z({.Chave = 1, .Data = "2026-01-10", .Crz = 1});
  Z({.Chave = 2, .Data = "2026-01-20", .Crz = 2});
  auto r = Imprimir({{"pImprimirTermos", "1"}, {"pDataFinal", "31/03/2026"}});
  EXPECT_EQ(Registros(*r), Lista{"R 0001|000002|000003|1.000,00|10.000,00"});
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 2u);
  EXPECT_NE(termos[1].find("15/01/2026 a 20/02/2026"), String::npos) << termos[1];
}

// Checks two things about the end of the book: the reserved page is the last of the book's own
// lines, after the observation, and the closing term is drawn after it.
TEST_P(EcfExitCheckBookGraphicTest, TheReservedPageBeforeTheClosingTermOfAnOddPage) {
  Exec("update CONTROLELIVRO set FRENTEVERSO = '1' where TIPOLIVRO = 7");
  Observacao(1, "2026-01-01", "2026-12-31", "Observação do livro.");
  Exec("update CONTROLELIVROOBS set TIPOLIVRO = 7");
  Z({.Chave = 1, .Data = "2026-01-05"});
  auto r = Imprimir({{"pImprimirTermos", "1"}});
  const Lista linhas = r->Linhas();
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.back(), "B");
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "O Observação do livro."), linhas.end());
  // The closing term follows the reserved page.
  bool branco = false, fechamentoAposBranco = false;
  for (const RecordedEvent& s : r->rec.Sections(-1)) {
    // Only sections from the drawing pass count; those of the earlier pass would spoil the order
    // being checked.
    if (!s.Drawing) continue;
    if (s.Number == 13 && s.Value("etiDescrTotal").find("E M     B R A N C O") != String::npos) branco = true;
    if (branco && s.Owner == "OpeningClosingTerms" && Plain(s.Value("pTextoTermo")).find(" serviu ") != String::npos)
      fechamentoAposBranco = true;
  }
  EXPECT_TRUE(fechamentoAposBranco);
}

// Repeats each test on both database backends.
INSTANTIATE_TEST_SUITE_P(Backends, EcfExitCheckBookGraphicTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
