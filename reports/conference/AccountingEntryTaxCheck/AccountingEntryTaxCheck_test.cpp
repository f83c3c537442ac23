// Tax posting conference: month by month and option by option the postings of the tax debts with their tax,
// accounts, history and existence in the accounting; conference mode; an option without a switch runs and prints
// nothing; the company totals with their difference; nothing recorded.
#include "reports/conference/common/testing/PostingFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class AccountingEntryTaxCheck : public conferencetest::PostingTest {
 protected:
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pDataFinal", "28/02/2026"}, {"pContabilizar", "1;2"}});
    return PostingTest::Run("AccountingEntryTaxCheck", values);
  }
};

TEST_P(AccountingEntryTaxCheck, TaxPostingsMonthByMonth) {
  const String antes = Contagens();
  auto r = Run({});
  EXPECT_EQ(r->Linhas(8, {"R1", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10"}),
            (Lista{"ICMS|31/01/2026|103|70|500,00|Imposto de 01/2026|Sim|ICMS apurado|ICMS a recolher",
                   "*Subst Tribut|31/01/2026|103|72|40,00|Imposto de 01/2026|Não|ICMS apurado|ICMS ST",
                   "*ISS|01/01/2026|104|73|75,00|Imposto de 01/2026|Não|ISS apurado|ISS",
                   "*ICMS|28/02/2026|103|70|650,00|Imposto de 02/2026|Não|ICMS apurado|ICMS a recolher"}))
      << "the ST debt is filed under ICMS's option";
  EXPECT_EQ(r->Linhas(12, {"RT1", "RT2", "RT3", "RT4", "RT5", "RT6", "RT7"}),
            (Lista{"4|4|4|3|1.265,00|1.265,00|0,00"}));
  // Conference mode: the tax code the generator left in the key.
  EXPECT_EQ(Run({{"pConferencia", "1"}})->Values(8, "R8"), (Lista{"1", "13", "3", "1"}));
  // Options in the order given; "12" switches nothing on; an empty list runs nothing.
  EXPECT_EQ(Run({{"pContabilizar", "2;1"}})->Values(8, "R6"), (Lista{"75,00", "500,00", "40,00", "650,00"}));
  EXPECT_EQ(Run({{"pContabilizar", "12"}})->Paginas(), "");
  EXPECT_EQ(Run({{"pContabilizar", ""}})->Paginas(), "");
  // Neither run, in conference mode or not, wrote a row.
  EXPECT_EQ(Contagens(), antes);
}

TEST_P(AccountingEntryTaxCheck, DatesChecked) {
  EXPECT_EQ(conferencetest::Recusa([&] { Run({{"pDataInicial", "0"}}); }), String("Data inicial inválida."));
  EXPECT_EQ(conferencetest::Recusa([&] {
              Run({{"pDataFinal", "31/12/2025"}});
            }),
            String("Data inicial deve ser anteior a data final."));
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountingEntryTaxCheck, ::testing::Values("sqlite", "pg"));

}  // namespace
