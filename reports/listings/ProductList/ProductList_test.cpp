// The product register listing: each establishment's heading and titles, a page per company also in continuous
// print, and the page an empty register still prints.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;

class ProductList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [e, p, d] :
         {std::tuple{1, 10, "Parafuso"}, std::tuple{1, 11, "Porca"}, std::tuple{2, 10, "Arroz"}})
      Exec(
          "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM, UNIDADE, ALIQIPI) values (:e, "
          ":p, :d, '7318.15.00', 'UN', 7.5)",
          {e, p, d});
  }
};

TEST_P(ProductList, HeadingsPerEstablishmentAndAPagePerCompany) {
  for (bool continuo : {false, true}) {
    auto r = Print("ProductList", {}, "", 0, continuo);
    SCOPED_TRACE(continuo);
    EXPECT_EQ(r->Paginas(), "P1 8 9 10 10 8 9 10 10 | P2 8 9 10");
    EXPECT_EQ(r->Values(8, "lblNomeEstab"), (Lista{"LOJA 1.1", "LOJA 1.2", "LOJA 2.1"}));
    EXPECT_EQ(r->Linhas(10, {"lblDescrProduto", "lblAliqIPI"}),
              (Lista{"Parafuso|7,5", "Porca|7,5", "Parafuso|7,5", "Porca|7,5", "Arroz|7,5"}));
    EXPECT_EQ(r->Progressos(), 5);
  }
  // Nothing to list: the page header, the heading and the titles.
  EXPECT_EQ(Print("ProductList", {{"pCodigoEmpresa", "9"}})->Paginas(), "P1 8 9");
}

INSTANTIATE_TEST_SUITE_P(Backends, ProductList, ::testing::Values("sqlite", "pg"));

}  // namespace
