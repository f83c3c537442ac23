// The CFOP rule list: the rules of CFOPREGRA per CFOP, and the separator that only prints where it fits.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

class CfopRuleList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    Regra(1102, 562, "VALORIMPOSTO");
    Regra(5102, 560, "VALORCONTABIL");
    Regra(5102, 561, Variant::MakeNull());
  }
  void Regra(int cfop, int operacao, const Variant& regra) {
    Exec(
        "insert into CFOPREGRA (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOOPERACAOFIS, REGRAOPERACAOFIS) values "
        "(1, 1, :c, :o, :r)",
        {cfop, operacao, regra});
  }
};

TEST_P(CfopRuleList, ListsEachOperationWithItsRule) {
  auto r = Print("CfopRuleList", {{"pCodigoEmpresa", "1"}});
  EXPECT_EQ(r->Linhas(10, {"RCodigoOperacao", "RRegra"}),
            (listingtest::Lista{"562|VALORIMPOSTO", "560|VALORCONTABIL", "561|"}));
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 11 9 10 10");
}

TEST_P(CfopRuleList, TheSeparatorIsLeftOutWhereItNoLongerFits) {
  // Twelve lines: the page header, the company header, a CFOP heading and one line fill a page.
  auto r = Print("CfopRuleList", {{"pCodigoEmpresa", "1"}}, "", 12);
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 | P2 8 9 10 | P3 8 10");
}

INSTANTIATE_TEST_SUITE_P(Backends, CfopRuleList, ::testing::Values("sqlite", "pg"));

}  // namespace
