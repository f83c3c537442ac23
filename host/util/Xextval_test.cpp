/*
 * Checks the wording of amounts against full expected texts, without a database. One test runs a
 * table of amounts in a single currency, covering the joining words, the scales, cents only and a
 * negative amount. The other varies the currency words and the rounding.
 */
#include "host/util/Xextval.h"

#include <gtest/gtest.h>

namespace {

// The singular is passed empty throughout, so "UM REAL" also tests the special case that derives
// it from "REAIS".
TEST(ValorPorExtenso, Reais) {
  const std::pair<double, const char*> cases[] = {
      {0, "ZERO REAIS"},
      {0.01, "UM CENTAVO"},
      {0.1, "DEZ CENTAVOS"},
      {1, "UM REAL"},
      {1.1, "UM REAL E DEZ CENTAVOS"},
      {2, "DOIS REAIS"},
      {13.57, "TREZE REAIS E CINQUENTA E SETE CENTAVOS"},
      {50, "CINQUENTA REAIS"},
      {100, "CEM REAIS"},
      {101, "CENTO E UM REAIS"},
      {119.99, "CENTO E DEZENOVE REAIS E NOVENTA E NOVE CENTAVOS"},
      {345, "TREZENTOS E QUARENTA E CINCO REAIS"},
      {1000, "MIL REAIS"},
      {1001, "MIL E UM REAIS"},
      {1050, "MIL E CINQUENTA REAIS"},
      {1100, "MIL E CEM REAIS"},
      {1200, "MIL E DUZENTOS REAIS"},
      {1250, "MIL DUZENTOS E CINQUENTA REAIS"},
      {2000, "DOIS MIL REAIS"},
      {21300, "VINTE E UM MIL E TREZENTOS REAIS"},
      {100000, "CEM MIL REAIS"},
      {999999.99, "NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
      {1000000, "UM MILHÃO DE REAIS"},
      {2000000, "DOIS MILHÕES DE REAIS"},
      {1000001, "UM MILHÃO E UM REAIS"},
      {1230000, "UM MILHÃO DUZENTOS E TRINTA MIL REAIS"},
      {3000000000.0, "TRÊS BILHÕES DE REAIS"},
      {-12.5, "MENOS DOZE REAIS E CINQUENTA CENTAVOS"},
  };
  for (const auto& [valor, texto] : cases) EXPECT_EQ(Xextval::ValorPorExtenso(valor, "", "REAIS"), texto) << valor;
}

TEST(ValorPorExtenso, CurrencyWords) {
  // The singular is given here because dropping the final S of "DÓLARES" would leave "DÓLARE";
  // "EUROS" below can be cut that way.
  EXPECT_EQ(Xextval::ValorPorExtenso(1, "DÓLAR", "DÓLARES"), "UM DÓLAR");
  EXPECT_EQ(Xextval::ValorPorExtenso(3, "DÓLAR", "DÓLARES"), "TRÊS DÓLARES");
  EXPECT_EQ(Xextval::ValorPorExtenso(1, "", "EUROS"), "UM EURO");
  // A product of a fee and a count lands just below the cent: rounded, not cut.
  EXPECT_EQ(Xextval::ValorPorExtenso(3 * 0.1, "", "REAIS"), "TRINTA CENTAVOS");
}

}  // namespace
