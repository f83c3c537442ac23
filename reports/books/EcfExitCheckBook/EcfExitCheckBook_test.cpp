// The ECF exit check book in its text model on fixture databases: the source chosen by the SPED option, one totals
// block per establishment, the zeros of the rate lines, the restart counter as stored, the text-model position after
// every page header and the observations one line each.
#include "reports/books/common/testing/EcfBookFixture.h"

namespace {

using namespace booktest;

// The recorder, keeping where each section printed.
class PosicaoRecorder : public RecorderSink {
 public:
  // The base class records the section first, so the other checks still see it. The owner test
  // leaves out section 1 of other reports drawn in the same run, such as the terms.
  void Section(const PrintedSection& section) override {
    RecorderSink::Section(section);
    if (section.Number == 1 && section.Owner == "EcfExitCheckBook") Cabecalhos.push_back(section.Y);
  }
  std::vector<int> Cabecalhos;
};

// Linhas turns the drawn sections into text lines whose first letter tells them apart: R for a
// record, A for a rate line, C for the totals caption and T for the base totals.
struct Impressao : PluginRun<PosicaoRecorder> {
  Impressao() : PluginRun("EcfExitCheckBook") {}
  Lista Linhas() const { return LinhasEcf(Drawn()); }
};

class EcfExitCheckBookTest : public EcfBookTest {
 protected:
  // Runs the book for company 1 over January and February 2026; values in extra are appended after
  // these defaults.
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}) {
    auto r = std::make_unique<Impressao>();
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v);
    return r;
  }
};

// Both establishments have a record in both sources. Gross 700 with CRZ 70 marks the Z reduction,
// 500 with CRZ 50 the coupon. Establishment 1, with the option on, must give the first and
// establishment 2 the second.
TEST_P(EcfExitCheckBookTest, TheSpedOptionChoosesTheSource) {
  Estabelecimento(2, "2020-01-01");
  Preparar(2);
  Sped(1, true);
  Sped(2, false);
  for (int estab : {1, 2}) {
    Z({.Chave = estab, .Data = "2026-01-05", .Bruto = 700, .Estab = estab, .Crz = 70});
    Cupom({.Chave = 100 + estab, .Data = "2026-01-05", .Bruto = 500, .Estab = estab, .Crz = 50});
  }
  Lista registros;
  for (const String& l : Imprimir()->Linhas())
    if (l[0] == 'R') registros.push_back(l);
  EXPECT_EQ(registros, (Lista{"R 0001|000070|3|700,00|7.000,00", "R 0001|000050|3|500,00|5.000,00"}));
}

// Printers 1, 2 and 2 over two months still share one block: 3 x 1.000 gives 3.000,00. The two
// records at 18% add up to 1.600,00 and 288,00, while the 300 at rate zero keeps its own line. A
// null CRO prints as an empty column.
TEST_P(EcfExitCheckBookTest, OneTotalsBlockPerEstablishment) {
  Cupom({.Chave = 1, .Data = "2026-01-05", .Impressora = "1", .Cro = 12});
  Cupom({.Chave = 2, .Data = "2026-01-06", .Impressora = "2", .Icms = {{0, 300, 0}}, .Iss = {{0, 0, 0}}});
  Cupom({.Chave = 3, .Data = "2026-02-03", .Impressora = "2", .Cro = Null});
  const struct {
    const char* ordem;
    const char* legenda;
  } cases[] = {{"0", "C Total da Impressora Fiscal: 002"}, {"1", "C Total em: 03/02/2026"}};
  // Both orders expect the same lines and sums; only the caption differs.
  for (const auto& c : cases) {
    const Lista linhas = Imprimir({{"oStep_1", c.ordem}})->Linhas();
    EXPECT_EQ(linhas, (Lista{"H", "R 0001|000001|12|1.000,00|10.000,00", "A |||800,00|18,00|144,00|",
                             "R 0002|000001|3|1.000,00|10.000,00", "A |||300,00|0,00|0,00|",
                             "R 0002|000001||1.000,00|10.000,00", "A |||800,00|18,00|144,00|", c.legenda,
                             "T 3.000,00|30,00|15,00|300,00|150,00|0,00",
                             "A 0,00|0,00|0,00|300,00|0,00|0,00|Totais:", "A |||1.600,00|18,00|288,00|Totais:"}))
        << c.ordem;
  }
}

// The first observation holds a line break and must still come back as a single value of section
// 17. The header position is checked on every page, not just the first.
TEST_P(EcfExitCheckBookTest, EveryPageHeaderAtTheTextModelPositionAndObservationsOnOneLine) {
  Cupom({.Chave = 1, .Data = "2026-01-05"});
  Observacao(1, "2026-01-01", "2026-12-31", "Primeira linha\nsegunda linha da mesma observação");
  Observacao(2, "2026-01-01", "2026-12-31", "Outra observação.");
  // Type 7 is the one the book passes to CriarObservacoes, so the observations must carry it to be
  // found.
  Exec("update CONTROLELIVROOBS set TIPOLIVRO = 7");
  auto r = Imprimir({{"pImprimirTermos", "1"}, {"pAssinCont", "1"}});
  ASSERT_FALSE(r->rec.Cabecalhos.empty());
  for (int y : r->rec.Cabecalhos) EXPECT_EQ(y, 208);
  EXPECT_EQ(r->Values(17, "pTexto"), (Lista{"Primeira linha\nsegunda linha da mesma observação", "Outra observação."}));
  // One opening and one closing term for the single establishment.
  EXPECT_EQ(r->Terms().size(), 2u);
}

// Asking for the control update through the parameter still raises exactly one question, and the
// run then stores one period row for book type 7.
TEST_P(EcfExitCheckBookTest, TheQuestionIsAskedAlsoUnattended) {
  Cupom({.Chave = 1, .Data = "2026-01-05"});
  auto r = Imprimir({{"pAtualizarControleLivro", "1"}});
  EXPECT_EQ(DialogService::Instance().Asked().size(), 1u);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 7"), 1);
}

// Every test above runs once on each of the two database backends.
INSTANTIATE_TEST_SUITE_P(Backends, EcfExitCheckBookTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
