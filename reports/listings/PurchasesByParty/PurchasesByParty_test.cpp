// The suppliers ranked by purchases, per establishment: company 1's two establishments, one of them without
// purchases (its zero total prints, no signature block follows).
#include "reports/listings/common/testing/BillingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class PurchasesByParty : public listingtest::BillingTest {
 protected:
  void SetUp() override {
    BillingTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [pessoa, valor] : {std::pair{25, 700.0}, std::pair{26, 900.0}, std::pair{20, 100.0}})
      Documento("ENT", 1, 1, pessoa, "2026-01-10", 1102, valor);
    Documento("SAI", 1, 1, 21, "2026-01-10", 5102, 5000);
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pNumMaxPessoa", "2"}});
    return Print("PurchasesByParty", values);
  }
};

TEST_P(PurchasesByParty, EachEstablishmentItsSuppliers) {
  Exec("insert into CONTADOR (CODIGOCONT, NOMECONT) values (3, 'CARLA CONTADORA')");
  Exec("insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CONTADORRESPFISCAL) values (1, 1, 3)");
  auto r = Run({{"pAssinCont", "1"}});
  EXPECT_EQ(r->Linhas(9, {"RNome", "RInscrFederal", "RValor"}),
            (Lista{"GAMA IND LTDA|33.000.167/0001-01|900,00", "FOX LTDA|45.723.174/0001-10|700,00", "||",
                   "VALOR TOTAL||1.600,00", "||", "VALOR TOTAL||0,00"}));
  EXPECT_EQ(r->Values(8, "RTipoPessoa"), (Lista{"Fornecedores", "Fornecedores"}));
  // The accountant in charge of establishment 1 signs its block; establishment 2 bought nothing and has none.
  EXPECT_EQ(r->Values(11, "pAssinNome1"), Lista{"CARLA CONTADORA"});
  EXPECT_EQ(r->Progressos(), 2);
  EXPECT_EQ(r->Paginas(), "P1 8 9 9 9 9 10 11 | P2 8 9 9");
  EXPECT_EQ(Run({{"pTipoCompra", "505"}})->Values(9, "RValor"), (Lista{"", "0,00", "", "0,00"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, PurchasesByParty, ::testing::Values("sqlite", "pg"));

}  // namespace
