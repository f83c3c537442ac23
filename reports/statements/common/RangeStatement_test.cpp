// The pieces the range statements share: the period text, the period columns of a cursor and the writer of four
// values a line.
#include "reports/statements/common/RangeStatement.h"

#include <gtest/gtest.h>

#include "host/data/ClientDataSet.h"

namespace {

using statements::AnoNo;

TEST(RangeStatement, TextoPeriodo) {
  const struct {
    TDateTime Ini, Fim;
    const char* Texto;
  } casos[] = {
      {EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31), "03/2026"},
      {EncodeDate(2026, 3, 15), EncodeDate(2026, 3, 2), "03/2026"},
      {EncodeDate(2026, 1, 1), EncodeDate(2026, 6, 30), "01/2026 a 06/2026"},
      {EncodeDate(2026, 11, 5), EncodeDate(2026, 12, 1), "11/2026 a 12/2026"},
  };
  for (const auto& c : casos) EXPECT_EQ(statements::TextoPeriodo(c.Ini, c.Fim), c.Texto) << c.Texto;
}

// A cursor with a column before the months that names another year, a hidden column of the year, a month whose
// label lacks the year and a total after the months.
class Colunas : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* nome : {"Seq", "Descricao", "Base2025", "Oculta2026", "Jan2026", "Fev", "Mar2026", "Total"})
      ds.FieldDefs().Add(TFieldDef(nome, ftFloat, 0, false));
    ds.CreateDataSet();
    ds.FieldByName("Base2025")->SetDisplayLabel("Base/2025");
    ds.FieldByName("Oculta2026")->SetVisible(false);
    ds.FieldByName("Jan2026")->SetDisplayLabel("Jan/2026");
    ds.FieldByName("Fev")->SetDisplayLabel("Fev/2026");
    ds.FieldByName("Mar2026")->SetDisplayLabel("Março");
  }
  std::vector<String> Nomes(AnoNo onde, bool seguintes, int ano = 2026) {
    std::vector<String> out;
    for (TField* f : statements::ColunasDoAno(&ds, ano, onde, seguintes)) out.push_back(f->FieldName());
    return out;
  }
  TnClientDataSet ds;
};

TEST_F(Colunas, ByLabelTheFirstVisibleColumnOfTheYearAndEveryOneAfterIt) {
  EXPECT_EQ(Nomes(AnoNo::Rotulo, true), (std::vector<String>{"Jan2026", "Fev", "Mar2026", "Total"}));
  EXPECT_EQ(Nomes(AnoNo::Rotulo, true, 2025),
            (std::vector<String>{"Base2025", "Oculta2026", "Jan2026", "Fev", "Mar2026", "Total"}));
  EXPECT_TRUE(Nomes(AnoNo::Rotulo, true, 2027).empty());
}

TEST_F(Colunas, ByNameEachVisibleColumnOfTheYear) {
  EXPECT_EQ(Nomes(AnoNo::Nome, false), (std::vector<String>{"Jan2026", "Mar2026"}));
  EXPECT_TRUE(Nomes(AnoNo::Nome, false, 2027).empty());
}

// The slots each value takes, "|" where a line is printed.
String Escrever(int n, bool direita) {
  String out;
  statements::EscreverEmQuatro(
      n, direita, [&](int slot, int i) { out += IntToStr(slot) + "=" + IntToStr(i) + " "; }, [&] { out += "| "; });
  return out;
}

TEST(RangeStatement, EscreverEmQuatro) {
  const struct {
    int N;
    bool Direita;
    const char* Slots;
  } casos[] = {
      {0, false, ""},
      {1, false, "1=0 | "},
      {2, true, "3=0 4=1 | "},
      {3, true, "2=0 3=1 4=2 | "},
      {4, true, "1=0 2=1 3=2 4=3 | "},
      {6, false, "1=0 2=1 3=2 4=3 | 1=4 2=5 | "},
      {6, true, "1=0 2=1 3=2 4=3 | 1=4 2=5 | "},
      {8, false, "1=0 2=1 3=2 4=3 | 1=4 2=5 3=6 4=7 | "},
  };
  for (const auto& c : casos) EXPECT_EQ(Escrever(c.N, c.Direita), c.Slots) << c.N << " " << c.Direita;
}

}  // namespace
