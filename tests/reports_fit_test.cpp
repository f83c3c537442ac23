// Every report of the plug-in folder printed on the demo office in each of its text models and in its graphic one,
// in both orientations where it offers them: no figure and no caption may print cut short at its label's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "db/Database.h"
#include "host/data/Nutil.h"
#include "reports/common/testing/BookTest.h"
#include "tests/sweep/Sweep.h"

namespace {

bool HoldsDigit(const String& s) { return s.find_first_of("0123456789") != String::npos; }

// What a print cut that it must not: part of a figure, or of a caption the layout (or the report) gave the label.
// A name or a description from the database may end where its column ends. One line per label, with a few of the
// texts it cut.
std::vector<String> Faults(const RecorderSink& rec) {
  std::map<String, std::vector<const CutLabel*>> byLabel;
  for (const CutLabel& c : rec.Cuts())
    if (c.Caption || HoldsDigit(c.Text))
      byLabel[c.Owner + " section " + IntToStr(c.Section) + " label " + c.Name].push_back(&c);
  std::vector<String> out;
  for (const auto& [where, cuts] : byLabel) {
    String line = where + " cuts " + IntToStr(static_cast<int>(cuts.size())) + " texts:";
    for (size_t i = 0; i < cuts.size() && i < 3; ++i)
      line +=
          "\n  \"" + cuts[i]->Text + "\" printed as \"" + cuts[i]->Shown + "\" (page " + IntToStr(cuts[i]->Page) + ")";
    out.push_back(line);
  }
  return out;
}

// The rule on a small layout: a label one column too narrow for its amount, or for its caption, fails the print;
// a long name, a code cut on purpose and trailing blanks do not.
TEST(CutRule, ALabelTooNarrowForAFigureOrACaptionFails) {
  struct Line : TnrwBaseDll {
    using TnrwBaseDll::TnrwBaseDll;
    void ImprimirInterno() override {
      RepParam("pValor", "12.345,67");
      RepParam("pNome", "COMERCIAL EXEMPLO LTDA");
      RepParam("pCodigo", "123456");
      RepParam("pTotal", "1.234,56   ");
      RepPrintSection(2);
    }
  };
  auto faults = [](int valor, int titulo) {
    String json = R"({"name": "T", "sections": [{"number": 1, "height": 0}, {"number": 2, "height": 1}],
      "labels": [{"name": "pValor", "section": 2, "col": 0, "width": VALOR, "align": "right"},
                 {"name": "etiTitulo", "section": 2, "col": 20, "width": TITULO, "caption": "Valor Contábil"},
                 {"name": "pNome", "section": 2, "col": 40, "width": 10},
                 {"name": "pCodigo", "section": 2, "col": 52, "width": 4, "clip": true},
                 {"name": "pTotal", "section": 2, "col": 60, "width": 8}]})";
    json = StringReplace(json, "VALOR", IntToStr(valor), {rfReplaceAll});
    json = StringReplace(json, "TITULO", IntToStr(titulo), {rfReplaceAll});
    TnrwReport rep;
    RecorderSink rec;
    rep.SetLayout(ReportLayout::Parse(json, "t.json"));
    rep.SetSink(&rec);
    Line line(&rep);
    rep.PrintReport(line);
    return Faults(rec);
  };
  EXPECT_TRUE(faults(9, 14).empty());
  const std::vector<String> narrow = faults(8, 13);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0].rfind("T section 2 label etiTitulo cuts 1", 0), 0u) << narrow[0];
  EXPECT_NE(narrow[0].find("\"Valor Contábil\" printed as \"Valor Contábi\""), String::npos) << narrow[0];
  EXPECT_NE(narrow[1].find("\"12.345,67\" printed as \"12.345,6\""), String::npos) << narrow[1];
}

// Prints each of the prints given, on the shared connection, and fails on a cut figure or caption.
void PrintEach(const std::vector<sweep::Print>& prints) {
  const auto start = std::chrono::steady_clock::now();
  Nutil::SetUnattended(true);
  for (const sweep::Print& p : prints) {
    SCOPED_TRACE(p.Describe());
    DialogService::Instance().Reset();
    booktest::PluginRun<> r(p.Report);
    ASSERT_NO_THROW(booktest::ImprimirLayout(r, p.Layout, p.Values));
    EXPECT_FALSE(r.rec.Sections().empty()) << "printed nothing";
    for (const String& fault : Faults(r.rec)) ADD_FAILURE() << fault;
  }
  Nutil::SetUnattended(false);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::cout << prints.size() << " prints in " << ms << " ms\n";
}

// The prints are shared among shards that CTest runs side by side; each shard prints on its own copy of the demo.
constexpr int kShards = 8;

class EveryReport : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { db = booktest::AbrirDemo("sqlite"); }
  std::unique_ptr<fixture::TestDatabase> db;
};

TEST_P(EveryReport, PrintsNoFigureOrCaptionCutShort) {
  ASSERT_GT(PluginLoader::List().size(), 10u);
  PrintEach(sweep::Shard(GetParam(), kShards));
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryReport, ::testing::Range(0, kShards));

// The raised demo is what the sweep below relies on: a column's largest month of a company comes just below a
// billion, the same factor raises the column in every table, and rates stay as they were.
TEST(LargeAmountsDemo, RaisesEachAmountToTheWidestMonthAndKeepsRates) {
  auto demo = booktest::AbrirDemo("sqlite");
  auto large = booktest::AbrirDemoValoresAltos("sqlite");
  auto value = [](fixture::TestDatabase& db, const String& sql) {
    std::unique_ptr<TnClientDataSet> ds(db.Conn().ExecuteQuery(sql));
    return ds->Fields(0)->AsFloat();
  };
  const String month = "group by CODIGOEMPRESA, EXTRACT(YEAR FROM DATALCTOFIS), EXTRACT(MONTH FROM DATALCTOFIS)";
  const double largest =
      value(*large, "select max(s) from (select sum(abs(VALORCONTABIL)) s from LCTOFISSAICFOP " + month + ") t");
  EXPECT_GT(largest, 9e8);
  EXPECT_LT(largest, 1e9);
  // One factor per column, whole, in every table that has it.
  auto factor = [&](const char* table) {
    const String sum = String("select sum(VALORCONTABIL) from ") + table;
    return value(*large, sum) / value(*demo, sum);
  };
  const double f = factor("LCTOFISSAICFOP");
  EXPECT_NEAR(f, std::round(f), 1e-6);
  EXPECT_NEAR(factor("LCTOFISSAI"), f, 1e-6);
  EXPECT_NEAR(factor("LCTOFISENT"), f, 1e-6);
  EXPECT_EQ(value(*large, "select max(ALIQIMPOSTO) from LCTOFISSAICFOP"),
            value(*demo, "select max(ALIQIMPOSTO) from LCTOFISSAICFOP"));
}

// The same prints in the text models on the demo with its amounts raised to those of a large office, whose totals
// reach 999.999.999,99: no figure may print cut there either.
constexpr int kLargeShards = 8;

class LargeAmounts : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { db = booktest::AbrirDemoValoresAltos("sqlite"); }
  std::unique_ptr<fixture::TestDatabase> db;
};

TEST_P(LargeAmounts, PrintsNoFigureCutShort) {
  std::vector<sweep::Print> text;
  for (sweep::Print& p : sweep::Shard(GetParam(), kLargeShards))
    if (std::none_of(p.Values.begin(), p.Values.end(),
                     [](const auto& v) { return v.first == "ReportFor" && v.second == "1"; }))
      text.push_back(std::move(p));
  PrintEach(text);
}

INSTANTIATE_TEST_SUITE_P(Shards, LargeAmounts, ::testing::Range(0, kLargeShards));

}  // namespace
