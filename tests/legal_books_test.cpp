// Every legal book of the plug-in folder (the reports that print opening and closing terms), in each of its models,
// printed on the demo office for an establishment that has no period to print in the range, with the terms and the
// numbering recorded: no page, no term and no book-control record.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/Database.h"
#include "host/data/Nutil.h"
#include "reports/common/testing/BookTest.h"

namespace {

// An establishment and a range in which it has nothing to print.
struct Nothing {
  const char* What;
  int Company, Estab;
  const char* From;
  const char* To;
  const char* Book = nullptr;  // one book only; all when null
};
const Nothing kNothing[] = {
    // Florianópolis opens on 16 March 2026.
    {"before its activity", 1, 3, "01/01/2026", "28/02/2026"},
    // Santana's periods of the quarter are assessed without the declaration's figures.
    {"periods without assessment", 2, 7, "01/01/2026", "31/03/2026", "IcmsAssessmentBookAP"},
};

bool IsLegalBook(const ReportLayout& layout) { return layout.FindParam("pImprimirTermos") != nullptr; }

// The book's layouts as the runner loads them: the text one with its default model and, beside it, the graphic one
// ("ReportFor" 1).
std::vector<std::pair<ReportLayout, String>> Models(const PluginInfo& info) {
  std::vector<std::pair<ReportLayout, String>> out;
  out.emplace_back(ReportLayout::Load(info.LayoutPath), "");
  const String graphic = info.LayoutPath.substr(0, info.LayoutPath.size() - 5) + "Grafico.json";
  if (std::filesystem::exists(graphic)) out.emplace_back(ReportLayout::Load(graphic), "1");
  return out;
}

class EveryLegalBook : public ::testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = booktest::AbrirDemo(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG is not set";
  }
  double Count(const char* table, int company, int estab) {
    std::unique_ptr<TnClientDataSet> c(
        Nutildb::ExecutarSQL(String("select count(*) from ") + table + " where CODIGOEMPRESA = :e and CODIGOESTAB = :s",
                             VarArrayOf({company, estab}), true, true, -1, "", &db->Conn()));
    return c->Fields(0)->AsFloat();
  }
  std::unique_ptr<fixture::TestDatabase> db;
};

TEST_P(EveryLegalBook, AnEstablishmentWithNothingToPrintGetsNoPageNoTermAndNoRecord) {
  Nutil::SetUnattended(true);
  int books = 0;
  for (const PluginInfo& info : PluginLoader::List()) {
    if (!IsLegalBook(ReportLayout::Load(info.LayoutPath))) continue;
    ++books;
    for (const Nothing& n : kNothing) {
      if (n.Book && !SameName(n.Book, info.Name)) continue;
      for (const auto& [layout, model] : Models(info)) {
        SCOPED_TRACE(info.Name + (model.empty() ? String() : " ReportFor=" + model) + ", " + n.What);
        const double setups = Count("CONTROLELIVRO", n.Company, n.Estab);
        const double periods = Count("CONTROLELIVROPERIODO", n.Company, n.Estab);
        booktest::Values values = {{"pCodigoEmpresa", IntToStr(n.Company)},
                                   {"pCodigoEstab", IntToStr(n.Estab)},
                                   {"pImprimirTermos", "1"},
                                   {"pAtualizarControleLivro", "1"}};
        if (!model.empty()) values.emplace_back("ReportFor", model);
        for (const auto& [from, to] : {std::pair{"pDataInicial", "pDataFinal"}, {"pCompetInicial", "pCompetFinal"}})
          if (layout.FindParam(from)) values.insert(values.end(), {{from, n.From}, {to, n.To}});
        DialogService::Instance().Reset();
        booktest::PluginRun<> r(info.Name);
        ASSERT_NO_THROW(booktest::ImprimirLayout(r, layout, values));
        EXPECT_TRUE(r.rec.Sections(0).empty())
            << r.rec.Sections(0).size() << " sections printed, the first of " << r.rec.Sections(0).front().Owner;
        EXPECT_EQ(Count("CONTROLELIVRO", n.Company, n.Estab), setups);
        EXPECT_EQ(Count("CONTROLELIVROPERIODO", n.Company, n.Estab), periods);
      }
    }
  }
  Nutil::SetUnattended(false);
  EXPECT_GE(books, 30);
}

INSTANTIATE_TEST_SUITE_P(Engines, EveryLegalBook, ::testing::Values(String("sqlite"), String("pg")),
                         [](const auto& info) { return info.param; });

}  // namespace
