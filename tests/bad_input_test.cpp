// Every parameter of every report's panel, given what a careless or hostile user types, by the kind the panel
// declares: each value is refused with one line that names the parameter, before the report runs; an end before
// its start is refused the same way, or by the report's own message where its panel says it has one (exit 1);
// a free text is only text. The runner's checks run in-process; only what needs the report runs through fisrep,
// on a copy of the demo that must come out unchanged. The longest lists the checks let through print in-process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "db/testing/DemoDatabase.h"
#include "host/data/Nutil.h"
#include "host/report/ParamCheck.h"
#include "host/report/PluginLoader.h"
#include "host/rtl/Classes.h"
#include "tests/sweep/Sweep.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShards = 4;

const String kInjection = "1'; drop table ESTAB; --";

// What a case gives and what must come of it.
struct Case {
  String Report;
  String Layout;  // "" for the report's own, else the file name of a layout beside it (--layout)
  String Param;   // the parameter the case is about
  std::vector<String> Given;
  enum Outcome { Refused, ReportRefuses, Printed } Expect = Refused;
  String Describe() const {
    String s = Report + (Layout.empty() ? "" : " --layout " + Layout) + ":";
    for (const String& g : Given) s += " " + EchoText(g, 40);
    return s;
  }
};

// A start and an end that the report refuses only together with other values (the hours of a day compare only
// within one day, by hour).
const std::map<std::pair<String, String>, std::vector<String>> kPairContext = {
    {{"FiscalEntryCheckSummary", "pHoraFinal"}, {"pTipoPeriodo=2", "pDataInicial=01/02/2026", "pDataFinal=01/02/2026"}},
};

String Repeat(const String& item, int n, const char* sep) {
  String out;
  for (int i = 0; i < n; ++i) out += (i ? sep : "") + item;
  return out;
}

// The values of the kind that it must refuse.
std::vector<String> BadValues(const ParamDef& p) {
  const String digits25(25, '9'), huge(100000, '7');
  std::vector<String> out = {kInjection, huge};
  switch (p.Kind) {
    case ParamKind::Integer:
      out.insert(out.end(), {"abc", digits25});
      if (p.Min) out.push_back(IntToStr(static_cast<int64_t>(*p.Min) - 1));
      if (p.Max) out.push_back(IntToStr(static_cast<int64_t>(*p.Max) + 1));
      break;
    case ParamKind::Amount:
    case ParamKind::Rate:
      out.insert(out.end(), {"abc", digits25, "1e308", "-5"});
      break;
    case ParamKind::Date:
      out.insert(out.end(), {"31/02/2026", "01/01/0001", "abc"});
      break;
    case ParamKind::Flag:
      out.insert(out.end(), {"2", "abc"});
      break;
    case ParamKind::List:
      out.insert(out.end(), {"abc", digits25});
      if (p.Multi) out.push_back(Repeat(p.Choices.front().Value, 50000, ";"));
      break;
    case ParamKind::Code:
      out.insert(out.end(), {digits25, p.Letters ? "a b" : "abc"});
      if (p.Multi) out.push_back(Repeat("1", 50000, ";"));
      break;
    case ParamKind::State:
      out.insert(out.end(), {"ZZ", "abc"});
      if (p.Multi) out.push_back(Repeat("SP", 50000, ";"));
      break;
    case ParamKind::Output:
      out.push_back("x");
      break;
    case ParamKind::Text:
      if (p.Range) out.insert(out.end(), {"abc", digits25, Repeat("1", 50000, ",")});
      break;
  }
  return out;
}

// The layouts of a report: its own and those beside it (its graphic model, its other forms).
std::vector<std::pair<String, ReportLayout>> Layouts(const PluginInfo& info) {
  std::vector<std::pair<String, ReportLayout>> out = {{"", ReportLayout::Load(info.LayoutPath)}};
  for (const String& sibling : PluginLoader::SiblingLayouts(info))
    out.emplace_back(sibling,
                     ReportLayout::Load((fs::path(info.LayoutPath).parent_path() / (sibling + ".json")).string()));
  return out;
}

// An end before its start, of the pair's kind.
std::pair<String, String> Inverted(const ParamDef& start) {
  if (start.Kind == ParamKind::Date) return {"01/02/2026", "01/01/2026"};
  return {"600", "480"};
}

struct Cases {
  std::vector<Case> All;
  int Parameters = 0;
  int Declared = 0;  // parameters whose panel declares more than a free text (a kind, a range list)
};

const Cases& AllCases() {
  static const Cases cases = [] {
    Cases c;
    for (const PluginInfo& info : PluginLoader::List()) {
      for (const auto& [sibling, layout] : Layouts(info)) {
        c.All.push_back({info.Name, sibling, "", {"pNadaDisso=1"}});
        for (const ParamDef& p : layout.Params) {
          ++c.Parameters;
          if (p.Kind != ParamKind::Text || p.Range) ++c.Declared;
          for (const String& v : BadValues(p)) {
            Case k{info.Name, sibling, p.Name, {p.Name + "=" + v}};
            // A free text holds any text short enough: it is printed, never run.
            if (p.Kind == ParamKind::Text && !p.Range && v == kInjection &&
                (p.MaxLength == 0 || p.MaxLength >= static_cast<int>(v.size())))
              k.Expect = Case::Printed;
            c.All.push_back(k);
          }
        }
        for (const ParamPair& pair : ParamPairs(layout)) {
          const auto [first, last] = Inverted(*pair.Start);
          Case k{info.Name, sibling, pair.End->Name, {pair.Start->Name + "=" + first, pair.End->Name + "=" + last}};
          if (auto it = kPairContext.find({info.Name, pair.End->Name}); it != kPairContext.end())
            k.Given.insert(k.Given.begin(), it->second.begin(), it->second.end());
          if (pair.End->ReportChecksOrder) k.Expect = Case::ReportRefuses;
          c.All.push_back(k);
        }
      }
    }
    return c;
  }();
  return cases;
}

const ReportLayout& LayoutOf(const Case& c) {
  static std::map<std::pair<String, String>, ReportLayout> loaded;
  auto key = std::make_pair(c.Report, c.Layout);
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second;
  for (auto& [sibling, layout] : Layouts(PluginLoader::Find(c.Report)))
    if (sibling == c.Layout) return loaded.emplace(key, std::move(layout)).first->second;
  throw Exception("no layout " + c.Layout);
}

TEST(BadInput, EveryParameterOfEveryReportRefusesWhatItCannotHold) {
  const auto start = std::chrono::steady_clock::now();
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  ASSERT_GT(PluginLoader::List().size(), 100u);
  const Cases& cases = AllCases();
  int refused = 0, byTheReport = 0, printed = 0;
  for (const Case& c : cases.All) {
    String line;
    try {
      CheckRunParams(LayoutOf(c), c.Given);
    } catch (const EParamError& e) {
      line = e.Message();
    }
    if (c.Expect != Case::Refused) {
      EXPECT_EQ(line, "") << c.Describe();
      (c.Expect == Case::Printed ? printed : byTheReport)++;
      continue;
    }
    ++refused;
    if (line.empty()) {
      ADD_FAILURE() << c.Describe() << ": accepted";
      continue;
    }
    const String named = c.Param.empty() ? String("unknown parameter pNadaDisso") : "parameter " + c.Param + ":";
    EXPECT_EQ(line.rfind(named, 0), 0u) << c.Describe() << ": " << line;
    EXPECT_EQ(line.find('\n'), String::npos) << c.Describe() << ": " << line;
    EXPECT_LT(line.size(), 400u) << c.Describe() << ": " << line;
  }
  std::cout << cases.All.size() << " cases over " << cases.Parameters << " parameters (" << cases.Declared
            << " of a kind beyond free text): " << refused << " refused before the report runs, " << byTheReport
            << " left to the report's own message, " << printed << " free texts printed; "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
            << " ms\n";
}

// What each run line of the sweeps gives passes: the checks refuse nothing a report is printed with.
TEST(BadInput, TheValuesTheReportsArePrintedWithPass) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  for (const sweep::Print& p : sweep::AllPrints()) {
    std::vector<String> given;
    for (const auto& [name, value] : p.Values) given.push_back(name + "=" + value);
    EXPECT_NO_THROW(CheckRunParams(p.Layout, given)) << p.Describe();
  }
}

// --- The longest lists the panels take ---------------------------------------------------------------------------

// A parameter whose list may run to a thousand codes, ranges or rates, each of which the report turns into SQL. A
// list of choices or of states is no longer than its choices.
bool HoldsALongList(const ParamDef& p) {
  return p.Kind != ParamKind::List && p.Kind != ParamKind::State &&
         (p.Range || (p.Multi && (p.Kind == ParamKind::Code || p.Kind == ParamKind::Rate)));
}

// As many items as the panel takes, none of which the demo holds (so that the print stays short): codes of the
// parameter's length, ranges where it takes them, rates with decimals.
String LongestList(const ParamDef& p) {
  const int most = p.MaxItems > 0 ? p.MaxItems : paramlimits::kListItems;
  const char* sep = p.Range && p.Kind != ParamKind::Code ? "," : ";";
  const int digits = std::min(p.MaxLength > 0 ? p.MaxLength : paramlimits::kCodeLength, 8);
  int64_t top = 1;
  for (int i = 0; i < digits; ++i) top *= 10;
  --top;
  String out;
  for (int i = 0; i < most; ++i) {
    String item;
    if (p.Kind == ParamKind::Rate) {
      item = "33." + IntToStr(100 + i % 900);
    } else {
      const String code = IntToStr(top - i % top);
      item = p.Range ? code + "-" + code : code;
    }
    out += (i ? sep : "") + item;
  }
  return out;
}

// Per report, the first print of the sweeps: its other layouts select as it does.
std::vector<const sweep::Print*> FirstPrints(const std::vector<sweep::Print>& prints) {
  std::vector<const sweep::Print*> out;
  std::set<String> seen;
  for (const sweep::Print& p : prints)
    if (seen.insert(p.Report).second) out.push_back(&p);
  return out;
}

class LongestLists : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { db = booktest::AbrirDemo("sqlite"); }
  std::unique_ptr<fixture::TestDatabase> db;
};

// Every list of codes a report's panel takes, each as long as the panel takes it and all in one print, runs (or is
// refused by the report, quoting no SQL): a thousand items are within what the runner lets through.
TEST_P(LongestLists, EveryListAsLongAsThePanelTakesRuns) {
  const auto start = std::chrono::steady_clock::now();
  static const std::vector<sweep::Print> prints = sweep::AllPrints();
  Nutil::SetUnattended(true);
  int n = 0, runs = 0, lists = 0;
  for (const sweep::Print* p : FirstPrints(prints)) {
    std::vector<String> given;
    for (const ParamDef& def : p->Layout.Params)
      if (HoldsALongList(def)) given.push_back(def.Name + "=" + LongestList(def));
    if (given.empty() || n++ % kShards != GetParam()) continue;
    ++runs;
    lists += static_cast<int>(given.size());
    String describe = p->Report + " " + fs::path(p->Layout.Source).filename().string() + ", a thousand items in";
    for (const String& g : given) describe += " " + g.substr(0, g.find('='));
    std::vector<GivenParam> checked;
    try {
      checked = CheckRunParams(p->Layout, given);
    } catch (const EParamError& e) {
      ADD_FAILURE() << describe << ": refused: " << e.Message();
      continue;
    }
    booktest::Values values;
    for (const auto& [name, value] : p->Values)
      if (std::none_of(checked.begin(), checked.end(), [&](const GivenParam& g) { return SameText(g.Def->Name, name); }))
        values.emplace_back(name, value);
    for (const GivenParam& g : checked) values.emplace_back(g.Def->Name, g.Value);
    DialogService::Instance().Reset();
    booktest::PluginRun<> r(p->Report);
    try {
      booktest::ImprimirLayout(r, p->Layout, values);
    } catch (const Exception& e) {
      const String m = e.Message();
      if (m.find("SQL") != String::npos || m.find("xpression") != String::npos || m.find("too ") != String::npos ||
          m.size() >= 400)
        ADD_FAILURE() << describe << ": " << EchoText(m, 200);
    }
  }
  Nutil::SetUnattended(false);
  std::cout << runs << " prints with " << lists << " lists in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
            << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, LongestLists, ::testing::Range(0, kShards));

// --- Through the runner: what only the report can refuse, and the free texts -------------------------------------

// The values of the first print of the sweeps in the case's layout, else of the report's first print.
booktest::Values PrintedWith(const Case& c) {
  static const std::vector<sweep::Print> prints = sweep::AllPrints();
  const String stem = c.Layout.empty() ? c.Report : c.Layout;
  const sweep::Print* first = nullptr;
  for (const sweep::Print& p : prints) {
    if (p.Report != c.Report) continue;
    if (fs::path(p.Layout.Source).stem().string() == stem) return p.Values;
    if (!first) first = &p;
  }
  booktest::Values out;
  // Another layout's model and orientation are not this one's.
  if (first)
    for (const auto& v : first->Values)
      if (v.first != "ReportFor" && v.first != "pOrientacao") out.push_back(v);
  return out;
}

struct Result {
  int Code = -1;
  String Err;
};

String Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

String Quote(const String& s) { return "'" + StringReplace(s, "'", "'\\''", rfReplaceAll) + "'"; }

class BadInputRun : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("fisrep-bad-input-" + std::to_string(getpid()) + "-" + IntToStr(GetParam()));
    fs::create_directories(dir);
    db = dir / "demo.db";
    const String demo = fisdb::testing::CachedDemo("sqlite");
    if (!demo.empty()) {
      fs::copy_file(demo, db);
    } else {
      const String cmd = Quote(FISREP_BIN) + " init-demo " + Quote(db.string()) + " >/dev/null 2>&1";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  // The case's values over those the report is printed with in the sweeps (a required parameter among them).
  Result Run(const Case& c, const fs::path& out) {
    String cmd = "FISREP_PLUGIN_PATH=" + Quote(FISREP_PLUGIN_DIR) + " " + Quote(FISREP_BIN) + " run " + c.Report +
                 " --unattended --db " + Quote(db.string()) + " -o " + Quote(out.string());
    if (!c.Layout.empty()) cmd += " --layout " + c.Layout;
    for (const auto& [name, value] : PrintedWith(c)) cmd += " -p " + Quote(name + "=" + value);
    for (const String& g : c.Given) cmd += " -p " + Quote(g);
    const fs::path err = dir / "stderr";
    cmd += " >/dev/null 2>" + Quote(err.string()) + " </dev/null";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
  }

  fs::path dir, db;
};

TEST_P(BadInputRun, TheReportsOwnRefusalsAndTheFreeTexts) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  const String before = Slurp(db);
  int n = 0, runs = 0;
  for (const Case& c : AllCases().All) {
    if (c.Expect == Case::Refused || n++ % kShards != GetParam()) continue;
    ++runs;
    const fs::path out = dir / "out.txt";
    fs::remove(out);
    const Result r = Run(c, out);
    TStringList lines;
    lines.SetText(r.Err);
    if (c.Expect == Case::ReportRefuses) {
      EXPECT_EQ(r.Code, 1) << c.Describe() << "\n" << r.Err;
      EXPECT_EQ(lines.Count(), 1) << c.Describe() << "\n" << r.Err;
      EXPECT_FALSE(fs::exists(out)) << c.Describe();
    } else {
      EXPECT_EQ(r.Code, 0) << c.Describe() << "\n" << r.Err;
    }
    EXPECT_EQ(r.Err.find("SQL"), String::npos) << c.Describe() << "\n" << r.Err;
  }
  EXPECT_TRUE(Slurp(db) == before) << "the database changed";
  std::cout << runs << " runs\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, BadInputRun, ::testing::Range(0, kShards));

}  // namespace
