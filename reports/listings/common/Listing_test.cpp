// The listings' filters and group texts.
#include "reports/listings/common/Listing.h"

#include <gtest/gtest.h>

using namespace listings;

// Checks the in-memory match and the SQL form of the description filter, then the group texts, on
// plain values without a database or report. Strings are compared whole, so blanks, escapes and
// the closing line break are part of what callers may rely on.
TEST(DescriptionFilter, BlankTextFiltersNothing) {
  for (const char* texto : {"", "   ", "\t"}) {
    DescriptionFilter f(texto);
    EXPECT_FALSE(f.Active()) << "[" << texto << "]";
    EXPECT_EQ(f.Condition("C.DESCRCFOP"), "");
    EXPECT_TRUE(f.Matches("Venda"));
  }
}

TEST(DescriptionFilter, InMemoryContainmentIgnoresCaseButKeepsTheBlanksGiven) {
  // " venda" fails because the description starts with the word and has no blank before it, while
  // "de merc" finds its inner blank. "100%" shows that the percent sign is ordinary text in
  // memory.
  const struct {
    const char* Filtro;
    const char* Descricao;
    bool Passa;
  } casos[] = {{"venda", "VENDA DE MERCADORIA", true},         {"ção", "DEVOLUÇÃO DE COMPRA", true},
               {"merc", "Venda de mercadoria", true},          {" venda", "Venda de mercadoria", false},
               {"de merc", "Venda de mercadoria", true},       {"compra", "Venda de mercadoria", false},
               {"100%", "Receita bruta - 100% da venda", true}};
  for (const auto& c : casos) EXPECT_EQ(DescriptionFilter(c.Filtro).Matches(c.Descricao), c.Passa) << c.Filtro;
}

TEST(DescriptionFilter, SqlBindsTheTrimmedTextWithItsWildcardsEscaped) {
  // Trimming leaves 100%_x!y'z, and each of the three special characters then gains a "!" in
  // front.
  DescriptionFilter f("  100%_x!y'z ");
  EXPECT_EQ(f.Condition("C.DESCRCFOP"), " and upper(C.DESCRCFOP) like upper(:pDescricao) escape '!'\r\n");
  EXPECT_EQ(f.Condition("O.DESCROPERACAOFIS", "pTexto"),
            " and upper(O.DESCROPERACAOFIS) like upper(:pTexto) escape '!'\r\n");
  // The quote travels as a bound value: nothing to double.
  EXPECT_EQ(f.Pattern(), "%100!%!_x!!y'z%");
}

TEST(ListingTexts, GroupLineAndCodeWithDescription) {
  EXPECT_EQ(GroupLine(7, "LOJA CENTRO", "CENTRO"), "0007  LOJA CENTRO - CENTRO");
  // Four digits are a minimum width, so a longer code is printed whole.
  EXPECT_EQ(GroupLine(12345, "X", "Y"), "12345  X - Y");
  EXPECT_EQ(CodeAndDescription("560", "Valor contábil"), "560  Valor contábil");
}
