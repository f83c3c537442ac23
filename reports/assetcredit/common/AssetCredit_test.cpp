// The CIAP reports' shared texts: one rule table, one month table, the establishment's line.
#include "reports/assetcredit/common/AssetCredit.h"

#include <gtest/gtest.h>

using namespace assetcredit;

// The table is indexed by rule minus 1, so rule 2 is checked against entry 1, "1/48". Each rule is
// asked for with and without a fallback, because a fallback must never replace the fraction of a
// known rule.
TEST(AssetCreditTexts, RuleFractions) {
  const char* const fracoes[] = {"1/60", "1/48", "1/12", "1/36", "1/42", "1/24", "1/30"};
  for (int regra = 1; regra <= 7; ++regra) {
    EXPECT_EQ(TextoRegra(regra), fracoes[regra - 1]) << regra;
    EXPECT_EQ(TextoRegra(regra, "1/48"), fracoes[regra - 1]) << regra;
  }
  // 0 and 8 lie just outside the range 1 to 7: they give the fallback, or an empty text when none
  // is passed.
  for (int outra : {0, 8, -1}) {
    EXPECT_EQ(TextoRegra(outra), "") << outra;
    EXPECT_EQ(TextoRegra(outra, "1/48"), "1/48") << outra;
  }
  EXPECT_EQ(TextoPrazo(48), "1/48");
}

TEST(AssetCreditTexts, MonthNamesAndAbbreviations) {
  const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  const char* const abreviaturas[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                      "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(NomeMes(m), nomes[m - 1]);
    EXPECT_EQ(AbreviaturaMes(m), abreviaturas[m - 1]);
  }
  // The two neighbours of the valid months must give an empty text, not a read outside the name
  // tables.
  for (int outro : {0, 13}) {
    EXPECT_EQ(NomeMes(outro), "");
    EXPECT_EQ(AbreviaturaMes(outro), "");
  }
}

TEST(AssetCreditTexts, EstablishmentLineAndFormats) {
  EXPECT_EQ(LinhaFilial(7, "LOJA CENTRO", "CENTRO"), "Filial: 0007  LOJA CENTRO - CENTRO");
  EXPECT_EQ(LinhaFilial(7, "LOJA CENTRO", "CENTRO", " "), "Filial: 0007 LOJA CENTRO - CENTRO");
  // The comma and point of the format come out as Brazilian separators, so 1234.5 reads
  // "1.234,50".
  EXPECT_EQ(Valor(1234.5), "1.234,50");
  EXPECT_EQ(Valor(0), "0,00");
  EXPECT_EQ(Fator(0.8), "0,80000000");
  EXPECT_EQ(Data(TDateTime()), "");
  EXPECT_EQ(Data(EncodeDate(2026, 3, 1)), "01/03/2026");
}
