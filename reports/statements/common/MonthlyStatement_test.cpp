// The family's helpers on a small layout: the font of one section's labels and memos, nothing else.
#include "reports/statements/common/MonthlyStatement.h"

#include <gtest/gtest.h>

namespace {

// Exercises AlterarFonteTag through a minimal subclass that makes the protected method public and
// prints nothing. The layout puts labels and memos in sections 11 and 12; restyling 11 must reach
// both kinds of object there and leave 12 alone.
class TEstilo : public statements::TMonthlyStatement {
 public:
  explicit TEstilo(TnrwReport* rep) : TMonthlyStatement(rep, kVariacao, {}) {}
  using TMonthlyStatement::AlterarFonteTag;

 protected:
  void ImprimirDemonstracao() override {}

 private:
  // The base class keeps a reference to this record, so it has to outlive the object; static
  // storage ensures that.
  static constexpr statements::Variacao kVariacao{.Provedor = "TnNenhum"};
};

TEST(MonthlyStatement, AlterarFonteTagRestylesTheTextsOfOneSectionOnly) {
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Parse(R"({"name": "T", "sections": [{"number": 1, "height": 0},
      {"number": 11, "height": 2}, {"number": 12, "height": 1}],
      "labels": [{"name": "a11", "section": 11, "col": 0, "width": 5},
                 {"name": "b11", "section": 11, "col": 6, "width": 5, "bold": true},
                 {"name": "a12", "section": 12, "col": 0, "width": 5}],
      "memos": [{"name": "m11", "section": 11, "line": 1, "col": 0, "width": 20},
                {"name": "m12", "section": 12, "col": 6, "width": 20}]})",
                                    "t.json"));
  TEstilo estilo(&rep);
  auto bold = [&](const char* nome) {
    return dynamic_cast<TnpqLabel*>(rep.GetObjects(rep.GetObjectNameIndex(nome)))->Font().Bold();
  };
  estilo.AlterarFonteTag(11, fsBold);
  EXPECT_TRUE(bold("a11") && bold("b11") && bold("m11"));
  EXPECT_FALSE(bold("a12") || bold("m12"));
  // Style 0 replaces the style outright, so b11 loses even the bold its layout gave it.
  estilo.AlterarFonteTag(11, 0);
  EXPECT_FALSE(bold("a11") || bold("b11") || bold("m11"));
}

}  // namespace
