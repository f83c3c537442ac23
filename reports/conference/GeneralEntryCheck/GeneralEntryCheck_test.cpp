// Cost-centre entry conference: one line per cost-centre entry of the generated postings, each on its side, with
// the posting's existence mark; a posting without entries prints nothing; a repeated posting printed each time;
// the company totals; nothing recorded.
#include "reports/conference/common/testing/PostingFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class GeneralEntryCheck : public conferencetest::PostingTest {
 protected:
  std::unique_ptr<ListingRun> Run(Values values) { return PostingTest::Run("GeneralEntryCheck", values); }
};

TEST_P(GeneralEntryCheck, CostCentreLinesOfTheGeneratedPostings) {
  const String antes = Contagens();
  auto r = Run({});
  EXPECT_EQ(
      r->Linhas(8, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"}),
      (Lista{"ME|1|05/01/2026|1.03|40||100,00|Compra cfe. NF 10|Sim|Estoque|",
             "ME|1|05/01/2026|1.03||60|100,00|Compra cfe. NF 10|Sim||Fornecedores",
             "MS|3|07/01/2026|2.01|20||300,00|12|Não|Clientes|", "MS|3|07/01/2026|2.01||80|300,00|12|Não||Vendas",
             "MS|3|07/01/2026|2.01|20||300,00|12|Não|Clientes|", "MS|3|07/01/2026|2.01||80|300,00|12|Não||Vendas"}));
  EXPECT_EQ(r->Linhas(12, {"RT1", "RT2", "RT3", "RT5", "RT6"}), (Lista{"6|3|3|700,00|700,00"}));
  // Conference mode: the mark is the table the generator left in the key.
  EXPECT_EQ(Run({{"pConferencia", "1"}, {"pContabilizar", "1"}})->Values(8, "R9"), (Lista{"4", "4"}));
  // An establishment without postings prints no totals.
  EXPECT_EQ(Run({{"pCodigoEstab", "2"}})->Paginas(), "");
  // Neither run, in conference mode or not, wrote a row.
  EXPECT_EQ(Contagens(), antes);
}

INSTANTIATE_TEST_SUITE_P(Backends, GeneralEntryCheck, ::testing::Values("sqlite", "pg"));

}  // namespace
