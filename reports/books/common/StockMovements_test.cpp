// The stock books' shared rules: the competence range, the series, the product text, the totals rounded at every
// step and the line count of the page without movement.
#include "reports/books/common/StockMovements.h"

#include <gtest/gtest.h>

namespace {

TEST(StockMovements, TheCompetenceRangeCoversWholeMonths) {
  EXPECT_EQ(DateToStr(books::InicioCompetencia("15/03/2026")), "01/03/2026");
  EXPECT_EQ(DateToStr(books::FimCompetencia("10/05/2026")), "31/05/2026");
  // 2028 is a leap year, so February must end on the 29th.
  EXPECT_EQ(DateToStr(books::FimCompetencia("01/02/2028")), "29/02/2028");
  // Stepping back from day zero (30/12/1899) to the first of its month would give a negative date;
  // the result has to stay exactly 0.
  EXPECT_EQ(books::InicioCompetencia("x").Value, 0);
}

TEST(StockMovements, SeriesAndProductTexts) {
  const struct {
    const char *serie, *subserie, *texto;
  } series[] = {{"1", "2", "1/2"}, {"1", "", "1"}, {"", "2", "2"}, {"", "", ""}};
  for (const auto& c : series) EXPECT_EQ(books::SerieSubserie(c.serie, c.subserie), c.texto) << c.serie << c.subserie;
  // The reference has 21 characters and is cut after the 15th, in the middle of "0001".
  EXPECT_EQ(books::TextoProduto(7, "REF-PARAFUSO-0001-XYZ", "PARAFUSO", true), "REF-PARAFUSO-00 PARAFUSO");
  EXPECT_EQ(books::TextoProduto(7, "P2", "PORCA", true), "P2 PORCA");
  EXPECT_EQ(books::TextoProduto(7, "P2", "PORCA", false), "7 PORCA");
}

// Rounding only at the end would give 2.001, 20.01 and 0.01; rounding each step drops the excess
// every time, leaving 2.000, 20.00 and 0.
TEST(StockMovements, TotalsAreRoundedAtEveryStep) {
  books::TTotalProduto t;
  t.Somar(1.0004, 10.004, 0.004, 3);
  t.Somar(1.0004, 10.004, 0.004, 3);
  EXPECT_DOUBLE_EQ(t.Quantidade, 2.0);
  EXPECT_DOUBLE_EQ(t.Valor, 20.0);
  EXPECT_DOUBLE_EQ(t.ValorIPI, 0);
}

TEST(StockMovements, TheDiagonalShortensWithTheProducts) {
  // With no movement, 10 products give (48 - 10) / 2 = 19, 48 give 0, and 50 give (50 mod 48) / 2
  // = 1.
  const struct {
    bool semMovimento;
    int produtos, linhas;
  } cases[] = {{true, 0, 24}, {true, 10, 19}, {true, 50, 1}, {true, 48, 0}, {true, 96, 0}, {false, 10, 24}};
  for (const auto& c : cases) EXPECT_EQ(books::LinhasDiagonal(c.semMovimento, c.produtos), c.linhas) << c.produtos;
}

}  // namespace
