// The accounting-fiscal table listing: every table, or those whose description holds the filter text.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;

// Registers two tables in company 1 and prints the listing with a blank and with a real filter, on
// both backends. The plug-in is loaded by name through the shared fixture.
class AccountingFiscalTableList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [c, d] : {std::pair{1, "Vendas à vista"}, std::pair{2, "Compras para revenda"}})
      Exec(
          "insert into TABELACTBFIS (CODIGOEMPRESA, CODIGOTABCTBFIS, DESCRTABCTBFIS, CONTACTBDEBITO, CONTACTBCREDITO) "
          "values (1, :c, :d, '1.1.1.01', '3.1.1.01')",
          {c, d});
  }
};

TEST_P(AccountingFiscalTableList, ListsTheTablesTheFilterKeeps) {
  // A filter of one space counts as no filter, so both tables are listed in code order.
  auto todas = Print("AccountingFiscalTableList", {{"pDescrHistCtb", " "}});
  EXPECT_EQ(todas->Linhas(8, {"lblCodigoTabCtbFis", "lblDescrTabCtbFis", "lblContaDebito"}),
            (Lista{"1|Vendas à vista|1.1.1.01", "2|Compras para revenda|1.1.1.01"}));
  // The capitals must still match "Vendas à vista": the search ignores case.
  auto r = Print("AccountingFiscalTableList", {{"pDescrHistCtb", "VISTA"}});
  EXPECT_EQ(r->Values(8, "lblDescrTabCtbFis"), Lista{"Vendas à vista"});
  // Progress advances for the filtered-out table too, hence 2 for one printed line.
  EXPECT_EQ(r->Progressos(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountingFiscalTableList, ::testing::Values("sqlite", "pg"));

}  // namespace
