// The PRODEPE statement: one entry with three PRODEPE items (their own values, not the document's three times),
// outputs to a buyer of the Northeast and to one outside it, the three models, a month of outputs only, the
// outputs on a page of their own; and the demo's PE establishment.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class ProdepStatement : public declaracaotest::DeclarationTest {
 protected:
  ProdepStatement() : DeclarationTest("ProdepStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    EstabelecimentoPE();
    // January: an entry of three marked items and one unmarked; outputs in PE, to SP and abroad. February: one
    // output to SP.
    Documento("ENT", 1, 3, 1, 11, "10/01/2026",
              {{1, 1, 1102, 100, 18, 18}, {2, 2, 1102, 200, 18, 36}, {3, 3, 1102, 50, 18, 9}, {4, 1, 1102, 999, 0, 0}});
    Marcar("ENT", 1, {{1, "01"}, {2, "02", "1", 75}, {3, "03", "1", 75}});
    Documento("SAI", 1, 3, 2, 10, "15/01/2026", {{1, 1, 5101, 300, 18, 54}, {2, 2, 5101, 100, 18, 18}});
    Marcar("SAI", 2, {{1, "02", "1", 75}, {2, "01"}});
    Documento("SAI", 1, 3, 3, 11, "20/01/2026", {{1, 1, 6101, 500, 12, 60}, {2, 3, 6101, 80, 12, 9.6}});
    Marcar("SAI", 3, {{1, "02", "1", 75}, {2, "03", "1", 75}});
    Documento("SAI", 1, 3, 4, 12, "25/01/2026", {{1, 1, 7101, 40, 0, 0}});
    Marcar("SAI", 4, {{1, "02", "1", 75}});
    Documento("SAI", 1, 3, 5, 11, "10/02/2026", {{1, 1, 6101, 70, 18, 12.6}});
    Marcar("SAI", 5, {{1, "01"}});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* modelo, const char* fim = "31/01/2026",
                                                           const char* mesmaPagina = "0") {
    return Print({{"pDataInicial", "01/01/2026"},
                  {"pDataFinal", fim},
                  {"pMovimento", "3"},
                  {"pModelo", modelo},
                  {"pMesmaPagina", mesmaPagina}});
  }
};

TEST_P(ProdepStatement, DetailedItemsTotalsAndOutsideTheNortheast) {
  auto r = Imprimir("1");
  EXPECT_EQ(r->Saidas(9, {"pChaveLcto", "pNIncentivadas", "pValorICMSNInc", "pIncentivas", "pValorICMSInc"}),
            (Lista{"1|100,00|18,00|0,00|0,00", "1|0,00|0,00|200,00|36,00", "1|0,00|0,00|50,00|9,00"}));
  EXPECT_EQ(r->Saidas(13, {"pTotalNIncent", "pTotalICMSNIncent", "pTotalIncent", "pValorICMSInc"}),
            (Lista{"100,00|18,00|250,00|45,00"}));
  EXPECT_EQ(r->Saidas(11, {"pChaveLcto", "pNIncentivadas", "pValorICMSNInce", "pIncentivadas", "pValorICMSInc",
                           "pIncentForaNE", "pVlrICMS"}),
            (Lista{"2|0,00|0,00|300,00|54,00|0,00|0,00", "2|100,00|18,00|0,00|0,00|0,00|0,00",
                   "3|0,00|0,00|500,00|60,00|500,00|60,00", "3|0,00|0,00|80,00|9,60|80,00|9,60",
                   "4|0,00|0,00|40,00|0,00|40,00|0,00"}));
  EXPECT_EQ(r->Saidas(14, {"pTotalNIncent", "pTotalICMSNIncent", "pTotalIncent", "pValorICMSInc",
                           "pTotalIncentForaNE", "pTotalVlrICMS"}),
            (Lista{"100,00|18,00|920,00|123,60|620,00|69,60"}));
  EXPECT_EQ(r->Saidas(12, {"pMovimento"}), (Lista{"Entradas", "Saídas"}));
  EXPECT_EQ(r->Saidas(1, {"pInscrFederal", "pInscrEstadual"}).front(),
            "61.432.198/0003-00|Inscrição Estadual: 032.145.678");
}

// Summarised: the entries line sums both incentivised groups; the outputs line counts only "02" as incentivised,
// the "03" line still outside the Northeast. Totals only: no lines, both totals.
TEST_P(ProdepStatement, SummarisedAndTotalsOnly) {
  auto r = Imprimir("2");
  EXPECT_EQ(r->Saidas(9, {"pNIncentivadas", "pValorICMSNInc", "pIncentivas", "pValorICMSInc"}),
            (Lista{"100,00|18,00|250,00|45,00"}));
  EXPECT_EQ(r->Saidas(11, {"pNIncentivadas", "pValorICMSNInce", "pIncentivadas", "pValorICMSInc", "pIncentForaNE",
                           "pVlrICMS"}),
            (Lista{"100,00|18,00|840,00|114,00|620,00|69,60"}));
  EXPECT_TRUE(r->Saidas(13, {"pTotalIncent"}).empty());
  EXPECT_TRUE(r->Saidas(14, {"pTotalIncent"}).empty());

  auto t = Imprimir("3");
  EXPECT_TRUE(t->Saidas(9, {"pIncentivas"}).empty());
  EXPECT_TRUE(t->Saidas(11, {"pIncentivadas"}).empty());
  EXPECT_EQ(t->Saidas(13, {"pTotalNIncent", "pTotalICMSNIncent", "pTotalIncent", "pValorICMSInc"}),
            (Lista{"100,00|18,00|250,00|45,00"}));
  EXPECT_EQ(t->Saidas(14, {"pTotalIncent", "pValorICMSInc", "pTotalIncentForaNE", "pTotalVlrICMS"}),
            (Lista{"920,00|123,60|620,00|69,60"}));
}

// February has outputs only; every month ends its page; with pMesmaPagina=1 the outputs start a page.
TEST_P(ProdepStatement, MonthsAndPages) {
  auto r = Imprimir("1", "28/02/2026");
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "12", "8", "9", "9", "9", "13", "15", "12", "10", "11", "11", "11", "11",
                                "11", "14", "P", "1", "12", "10", "11", "14"}));
  auto m = Imprimir("1", "31/01/2026", "1");
  EXPECT_EQ(m->Trilha(), (Lista{"P", "1", "12", "8", "9", "9", "9", "13", "15", "P", "1", "12", "10", "11", "11", "11",
                                "11", "11", "14"}));
  for (const char* movimento : {"0", "4"}) {
    auto n = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pMovimento", movimento},
                    {"pModelo", "1"}});
    EXPECT_EQ(n->Trilha(), (Lista{})) << movimento;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ProdepStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class ProdepStatementDemo : public declaracaotest::DemoTest {
 protected:
  ProdepStatementDemo() : DemoTest("ProdepStatement") {}
};

// The demo's PE establishment, January to March: both movements every month, sales inside and outside the
// Northeast.
TEST_P(ProdepStatementDemo, PernambucoFirstQuarter) {
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pMovimento", "3"}, {"pModelo", "1"}});
  EXPECT_EQ(r->Saidas(13, {"pTotalIncent"}).size(), 3u);
  const Lista saidas = r->Saidas(14, {"pTotalIncentForaNE"});
  ASSERT_EQ(saidas.size(), 3u);
  for (const String& s : saidas) EXPECT_NE(s, "0,00");
}

INSTANTIATE_TEST_SUITE_P(Backends, ProdepStatementDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
