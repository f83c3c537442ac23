// The federal billing of a year: company 1's twelve months from its assessment totals of code 501 and its
// special-regime receipts (a month where the returns exceed the billing prints zero); a company with nothing prints
// zeros; the range must lie in one year.
#include "host/rtl/DateUtils.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Prints the billing for a seeded year and compares whole lines of twelve months. SetUp gives
// company 1 a different total for each month, plus rows that must be left out and receipts or
// returns that change three months. Run supplies a default period and filters, which the tests
// override, and Linhas reads each printed line back as one string. Company 2 has no amounts, so it
// shows the line of zeros.
class FederalBilling : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (int mes = 1; mes <= 12; ++mes)
      for (const auto& [estab, codigo, valor] :
           {std::tuple{1, 501, 1000.0 * mes}, std::tuple{2, 501, 1.0}, std::tuple{1, 502, 77.0}})
        Exec(
            "insert into TOTALCFOP (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOCFOP, TIPOIMPOSTO, "
            "CODIGOOPERACAOFIS, VALORTOTAL) values (1, :e, :i, :f, 0, 0, :c, :v)",
            {estab, EncodeDate(2026, mes, 1), EndOfTheMonth(EncodeDate(2026, mes, 1)), codigo, valor});
    // March becomes 3000 + 500 = 3500, April 4000 - 9000 falls below zero and prints 0, and May
    // becomes 5000 - 250 = 4750 from a return on its last day. The 7 of December 2025 lies outside
    // the year.
    Exec(
        "insert into EFDRETINCORPIMOBI (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDRETINCORPIMOB, DATALCTOFIS, INDOPER, "
        "RECRECEBRET) values (1, 1, 1, '2026-03-05', 0, 500), (1, 1, 2, '2026-04-20', 1, 9000), (1, 1, 3, "
        "'2026-05-31', 1, 250), (1, 1, 4, '2025-12-31', 0, 7)");
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    // The dates sit in mid-month on purpose: January's total is dated on the 1st and is found only
    // if the start moves back to it.
    values.insert(values.begin(), {{"pCodigoEmpresa", "1-2"},
                                   {"pCodigoEstab", "1"},
                                   {"pCompetInicial", "15/01/2026"},
                                   {"pCompetFinal", "10/12/2026"}});
    return Print("FederalBilling", values);
  }
  static Lista Linhas(const ListingRun& r) {
    return r.Linhas(9, {"lblCodigoEmpresa", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12"});
  }
};

TEST_P(FederalBilling, TwelveMonthsOfEachCompany) {
  auto r = Run({});
  EXPECT_EQ(Linhas(*r), (Lista{"1|1.000,00|2.000,00|3.500,00|0,00|4.750,00|6.000,00|7.000,00|8.000,00|9.000,00|"
                               "10.000,00|11.000,00|12.000,00",
                               "2|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"}));
  // Progress advances once per company, including the one without amounts.
  EXPECT_EQ(r->Progressos(), 2);
  // Every establishment, from March to June.
  r = Run({{"pCodigoEstab", ""}, {"pCompetInicial", "01/03/2026"}, {"pCompetFinal", "30/06/2026"}});
  // With both establishments May is 5000 + 1 - 250 = 4751; months outside the range print zero.
  EXPECT_EQ(Linhas(*r)[0], "1|0,00|0,00|3.501,00|0,00|4.751,00|6.001,00|0,00|0,00|0,00|0,00|0,00|0,00");
  // Equal dates: one month.
  EXPECT_EQ(Linhas(*Run({{"pCompetInicial", "01/02/2026"}, {"pCompetFinal", "01/02/2026"}}))[0],
            "1|0,00|2.000,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00");
}

TEST_P(FederalBilling, TheRangeMustLieInOneYear) {
  const struct {
    // The first period is in order but crosses a year; the second lies in one year but is
    // reversed, so each case reaches its own message.
    const char *Ini, *Fim, *Erro;
  } casos[] = {{"01/12/2025", "31/01/2026", "A competência inicial e final deverá compreender o mesmo ano"},
               {"01/03/2026", "01/02/2026", "A Data Inicial deve ser menor que a Data Final!"}};
  for (const auto& c : casos) {
    try {
      Run({{"pCompetInicial", c.Ini}, {"pCompetFinal", c.Fim}});
      // Reached only when the run did not throw.
      ADD_FAILURE() << c.Ini;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Erro);
    }
  }
  EXPECT_THROW(Run({{"pCodigoEmpresa", "1 or 1=1"}}), Exception);
  // Company 9 has no rows, so the run ends before the unreadable date is looked at.
  EXPECT_TRUE(Run({{"pCodigoEmpresa", "9"}, {"pCompetInicial", "x"}})->rec.Sections().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, FederalBilling, ::testing::Values("sqlite", "pg"));

}  // namespace
