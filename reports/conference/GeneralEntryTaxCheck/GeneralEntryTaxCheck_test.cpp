// Tax cost-centre conference: the cost-centre entries of the tax postings of the whole period with their
// existence in the accounting's cost-centre entries; a posting without a cost centre prints nothing; the option
// codes of this report; the company totals; nothing recorded.
#include "reports/conference/common/testing/PostingFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class GeneralEntryTaxCheck : public conferencetest::PostingTest {
 protected:
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pDataFinal", "28/02/2026"}, {"pContabilizar", "1;2"}});
    return PostingTest::Run("GeneralEntryTaxCheck", values);
  }
};

TEST_P(GeneralEntryTaxCheck, CostCentreEntriesOfTheTaxPostings) {
  const String antes = Contagens();
  auto r = Run({});
  EXPECT_EQ(r->Linhas(8, {"R1", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"}),
            (Lista{"ICMS|31/01/2026|1.01|103||500,00|Imposto de 01/2026|Sim|ICMS apurado|",
                   "*ICMS|28/02/2026|1.01|103||650,00|Imposto de 02/2026|Não|ICMS apurado|",
                   "*ISS|01/01/2026|1.02|104||75,00|Imposto de 01/2026|Não|ISS apurado|"}));
  EXPECT_EQ(r->Linhas(12, {"RT1", "RT2", "RT3", "RT5", "RT6"}), (Lista{"3|3|0|1.225,00|0,00"}));
  EXPECT_EQ(Run({{"pConferencia", "1"}})->Values(8, "R9"), (Lista{"1", "1", "3"}));
  // Neither run, in conference mode or not, wrote a row.
  EXPECT_EQ(Contagens(), antes);
}

INSTANTIATE_TEST_SUITE_P(Backends, GeneralEntryTaxCheck, ::testing::Values("sqlite", "pg"));

}  // namespace
