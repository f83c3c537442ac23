// The ST operation condition of the picker: the states' lists in the condition, the query run once for the same
// texts, and the texts validated before they reach SQL.
#include "reports/totals/TaxTotalByNature/OperacoesST.h"

#include <gtest/gtest.h>

namespace {

TEST(OperacoesST, ConditionOfTheChosenStatesAndCache) {
  int consultas = 0;
  String sqlVisto;
  natureza::FiltroOperacoesST filtro([&](const String& sql) {
    ++consultas;
    sqlVisto = sql;
    return std::vector<String>{"RS", "SP"};
  });
  const String c = filtro.Condicao("1", "1,2");
  EXPECT_EQ(consultas, 1);
  EXPECT_NE(sqlVisto.find(" WHERE "), String::npos);
  EXPECT_EQ(c.rfind(" CODIGOOPERACAOFIS in ( ", 0), 0u);
  EXPECT_EQ(c.substr(c.size() - 2), ") ");
  // RS (26 codes), then SP (20), then the default list (29).
  const String esperado = " CODIGOOPERACAOFIS in ( " + natureza::ListaOperacoesST("RS") +
                          natureza::ListaOperacoesST("SP") + natureza::ListaOperacoesST("00");
  EXPECT_EQ(c, esperado.substr(0, esperado.size() - 2) + ") ");
  EXPECT_EQ(filtro.Condicao("1", "1,2"), c);
  EXPECT_EQ(consultas, 1);
  filtro.Condicao("1", "2");
  EXPECT_EQ(consultas, 2);
}

TEST(OperacoesST, ListsAndTexts) {
  const auto conta = [](const String& s) {
    int n = 0;
    for (size_t p = s.find(", "); p != String::npos; p = s.find(", ", p + 1)) ++n;
    return n;
  };
  const std::pair<const char*, int> casos[] = {{"AP", 1},  {"BA", 3},  {"CE", 4},  {"DF", 12}, {"MA", 2}, {"MG", 5},
                                               {"MT", 1},  {"PA", 8},  {"PB", 6},  {"PE", 6},  {"RN", 4}, {"RJ", 1},
                                               {"RS", 26}, {"SC", 17}, {"SP", 20}, {"00", 29}, {"GO", 0}, {"sp", 0}};
  for (const auto& [uf, n] : casos) EXPECT_EQ(conta(natureza::ListaOperacoesST(uf)), n) << uf;
  EXPECT_EQ(natureza::ListaOperacoesST("SP").substr(0, 7), "11396, ");

  // No texts: no WHERE; every state's list and the default one.
  String sql;
  natureza::FiltroOperacoesST todos([&](const String& s) {
    sql = s;
    return std::vector<String>{};
  });
  EXPECT_EQ(todos.Condicao("", ""),
            " CODIGOOPERACAOFIS in ( " +
                natureza::ListaOperacoesST("00").substr(0, natureza::ListaOperacoesST("00").size() - 2) + ") ");
  EXPECT_EQ(sql.find("WHERE"), String::npos);
  // A text that is not a list never reaches SQL.
  natureza::FiltroOperacoesST ruim([&](const String&) { return std::vector<String>{}; });
  EXPECT_ANY_THROW(ruim.Condicao("1; drop table ESTAB", ""));
}

}  // namespace
