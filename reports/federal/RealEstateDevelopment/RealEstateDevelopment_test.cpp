// The real-estate development statement: group and grand totals for the grouping and sorting choices on four
// register 1800 rows of two developments in two months.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Prints the statement from five seeded register rows and compares the captured line, total and
// closing sections with literal lists. The first four rows, two developments in two months, serve
// the table of grouping and sorting choices; the fifth, in April, lies outside that range and
// gives the test of a single row. Each test runs on both database backends.
class RealEstateDevelopment : public declaracaotest::DeclarationTest {
 protected:
  RealEstateDevelopment() : DeclarationTest("RealEstateDevelopment") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    // The tax is the base times the rate, as in 1010 x 4% = 40.4, and the base is the sum of the
    // two revenues. Registration and name sort the developments alike, Alfa before Beta.
    db->Exec(R"(
insert into EFDINCORPIMOBRET (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDINCORPIMOB, DATALCTOFIS, RECRECEBRET, CNPJINCIMOB,
  INCIMOB, RECFINRET, BCRET, ALIQRET, VLRECUNI, CODIGOIMPOSTO) values
  (1, 1, 1, '2026-01-31', 1000, '22222222000122', 'Residencial Beta', 10, 1010, 4, 40.4, 4095),
  (1, 1, 2, '2026-01-31', 2000, '11111111000111', 'Residencial Alfa', 0, 2000, 4, 80, 4095),
  (1, 1, 3, '2026-02-28', 500, '22222222000122', 'Residencial Beta', 5, 505, 4, 20.2, 1068),
  (1, 1, 4, '2026-02-28', 300, '11111111000111', 'Residencial Alfa', 0, 300, 1, 3, 1068),
  (1, 1, 5, '2026-04-30', 999, '11111111000111', 'Residencial Alfa', 0, 999, 1, 9.99, 1068);
)");
  }
};

TEST_P(RealEstateDevelopment, GroupAndGrandTotalsByChoice) {
  // In Totais the group lines come first and the grand total last. By date, January gives 1000 +
  // 2000 = 3.000,00 and a tax of 40,40 + 80,00 = 120,40; February adds 23,20, for 143,60 in all.
  // By tax code "1068" comes before "4095", so February's rows lead.
  const struct {
    const char *Agrupar, *Ordenar;
    Lista Linhas, Totais;
  } casos[] = {
      // By date (the default), rows as they come within a date.
      {"4",
       "3",
       {"Residencial Beta|2026-01-31|1.000,00|10,00|4,00", "Residencial Alfa|2026-01-31|2.000,00|0,00|4,00",
        "Residencial Beta|2026-02-28|500,00|5,00|4,00", "Residencial Alfa|2026-02-28|300,00|0,00|1,00"},
       {"3.000,00|10,00|3.010,00|120,40", "800,00|5,00|805,00|23,20", "3.800,00|15,00|3.815,00|143,60"}},
      // By development, sorted by its registration.
      {"2",
       "1",
       {"Residencial Alfa|2026-01-31|2.000,00|0,00|4,00", "Residencial Alfa|2026-02-28|300,00|0,00|1,00",
        "Residencial Beta|2026-01-31|1.000,00|10,00|4,00", "Residencial Beta|2026-02-28|500,00|5,00|4,00"},
       {"2.300,00|0,00|2.300,00|83,00", "1.500,00|15,00|1.515,00|60,60", "3.800,00|15,00|3.815,00|143,60"}},
      // By tax code, compared as text.
      {"3",
       "2",
       {"Residencial Alfa|2026-02-28|300,00|0,00|1,00", "Residencial Beta|2026-02-28|500,00|5,00|4,00",
        "Residencial Alfa|2026-01-31|2.000,00|0,00|4,00", "Residencial Beta|2026-01-31|1.000,00|10,00|4,00"},
       {"800,00|5,00|805,00|23,20", "3.000,00|10,00|3.010,00|120,40", "3.800,00|15,00|3.815,00|143,60"}},
      // No grouping (and a value outside the list): the single group and the grand total alike.
      {"5",
       "1",
       {"Residencial Alfa|2026-01-31|2.000,00|0,00|4,00", "Residencial Alfa|2026-02-28|300,00|0,00|1,00",
        "Residencial Beta|2026-01-31|1.000,00|10,00|4,00", "Residencial Beta|2026-02-28|500,00|5,00|4,00"},
       {"3.800,00|15,00|3.815,00|143,60", "3.800,00|15,00|3.815,00|143,60"}},
      {"9",
       "9",
       {"Residencial Beta|2026-01-31|1.000,00|10,00|4,00", "Residencial Alfa|2026-01-31|2.000,00|0,00|4,00",
        "Residencial Beta|2026-02-28|500,00|5,00|4,00", "Residencial Alfa|2026-02-28|300,00|0,00|1,00"},
       {"3.800,00|15,00|3.815,00|143,60", "3.800,00|15,00|3.815,00|143,60"}},
  };
  for (const auto& c : casos) {
    // The range ends in March, which keeps the April row of 999 out of every total.
    auto r = Print({{"pCodigoEmpresa", "1"},
                    {"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "31/03/2026"},
                    {"pAgrupar", c.Agrupar},
                    {"pOrdenar", c.Ordenar}});
    // The date and the rate are compared per row only; the totals have no counterpart for them.
    EXPECT_EQ(r->Linhas(8, {"pDescricao", "pCompetencia", "pRecRecebidas", "pRecFinanceiras", "pAliq"}), c.Linhas)
        << c.Agrupar << "/" << c.Ordenar;
    // An ungrouped case still expects two lines, the single group and the grand total with the
    // same figures.
    EXPECT_EQ(r->Linhas(9, {"pTotalRecebidas", "pTotalFinanceiras", "pTotalBsCalculo", "pTotalValorImposto"}), c.Totais)
        << c.Agrupar << "/" << c.Ordenar;
    // The closing line once, at the end.
    ASSERT_EQ(r->Sections(10).size(), 1u);
    EXPECT_EQ(r->Trilha().back(), "10");
  }
}

TEST_P(RealEstateDevelopment, OneRowAndNoRow) {
  // April holds one row, so its tax of 9,99 is expected twice, as group total and as grand total.
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/04/2026"}, {"pDataFinal", "30/04/2026"}});
  EXPECT_EQ(r->Linhas(8, {"pCnpj", "pCodigoImposto", "pBsCalculo", "pValorImposto"}),
            (Lista{"11111111000111|1068|999,00|9,99"}));
  EXPECT_EQ(r->Linhas(9, {"pTotalValorImposto"}), (Lista{"9,99", "9,99"}));
  // May has no rows: the trail must be empty, without totals or closing line.
  r = Print({{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/05/2026"}, {"pDataFinal", "31/05/2026"}});
  EXPECT_TRUE(r->Trilha().empty());
}

// Runs each test against both backends, named by the backend in the results.
INSTANTIATE_TEST_SUITE_P(Backends, RealEstateDevelopment, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
