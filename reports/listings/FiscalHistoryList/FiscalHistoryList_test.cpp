// The fiscal history listing: the description filter ignores case, finds text inside words, takes blanks for no
// filter, and every row walked counts for progress.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;

// Prints the listing over three seeded histories and checks which descriptions pass each filter.
// The rows belong to two companies, and the filter cases name no company, so all three are
// candidates every time.
class FiscalHistoryList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [e, c, d] : {std::tuple{1, 1, "VENDA DE MERCADORIAS"}, std::tuple{1, 2, "Devolução de compra"},
                                  std::tuple{2, 1, "REVENDA A PRAZO"}})
      Exec("insert into HISTORICOFIS (CODIGOEMPRESA, CODIGOHISTFIS, DESCRHISTFIS) values (:e, :c, :d)", {e, c, d});
  }
};

TEST_P(FiscalHistoryList, FiltersTheDescription) {
  const struct {
    const char* Filtro;
    Lista Historicos;
  } casos[] = {{"", {"VENDA DE MERCADORIAS", "Devolução de compra", "REVENDA A PRAZO"}},
               {"   ", {"VENDA DE MERCADORIAS", "Devolução de compra", "REVENDA A PRAZO"}},
               {"venda", {"VENDA DE MERCADORIAS", "REVENDA A PRAZO"}},
               {"DEVOLUÇÃO", {"Devolução de compra"}},
               {" de ", {"VENDA DE MERCADORIAS", "Devolução de compra"}},
               {"nada", {}}};
  for (const auto& c : casos) {
    auto r = Print("FiscalHistoryList", {{"pDescrhistfis", c.Filtro}});
    EXPECT_EQ(r->Values(8, "lblDescrHistFis"), c.Historicos) << "[" << c.Filtro << "]";
    // The count stays at 3 even for "nada", which prints no row: progress follows the rows read,
    // not those printed.
    EXPECT_EQ(r->Progressos(), 3);
  }
  // A company without histories leaves the report with no section at all.
  EXPECT_TRUE(Print("FiscalHistoryList", {{"pCodigoEmpresa", "9"}})->rec.Sections().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, FiscalHistoryList, ::testing::Values("sqlite", "pg"));

}  // namespace
