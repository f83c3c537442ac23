// Every run line of the sweep on the demo office at scale 1 and at scale 10: a print whose time grows much faster
// than its data (a query planned over every row for each row, a loop over a whole list per line) fails, naming
// itself and both times. One print per run line (its first layout): the other layouts read the same data. The
// demo's tables do not all grow tenfold (the exits and trade notes grow about 35 times), so a print's budget is
// half as much again as the growth of the demo's fastest-growing table; the prints past 15 times are listed in
// the output to watch. The times are the process's CPU seconds, so that a loaded machine slows both scales
// alike; prints too short to measure never fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "reports/common/testing/BookTest.h"
#include "tests/sweep/Sweep.h"

namespace {

constexpr int kShards = 8;
constexpr int kScale = 10;
// What the data's growth may cost: linear work grows as the data does; the rest is room for noise.
constexpr double kMaxRatio = 1.5;
// Past this growth (1.5 times the scale) a print is listed to watch.
constexpr double kWatch = 15;
// Reports known to outgrow their data and not mended yet (minutes at scale 10): not printed at scale 10, listed
// in the output. Take a report off as soon as it is mended.
const std::set<String> kAindaLentos = {};
// Below these a time is start-up and noise, not the report's work: a print under kFloor10 at scale kScale passes,
// and a time at scale 1 counts as at least kFloor1.
constexpr double kFloor10 = 0.2;
constexpr double kFloor1 = 0.02;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The text the runner writes, thrown away.
struct TextToNowhere : TextSink {
  TextToNowhere() : TextSink(Nowhere()) {}
  static std::ostream& Nowhere() {
    static std::ostream none(nullptr);
    return none;
  }
};

struct Timing {
  double Cpu = 0;
  String Error;  // what the print threw, "" when it printed
};

// The rows of every table of the open database with at least `least` rows, by name.
std::map<String, double> Rows(double least) {
  std::map<String, double> out;
  std::unique_ptr<TnClientDataSet> tables(
      Nutildb::ExecutarSQL("select name from sqlite_master where type = 'table'", VarArrayOf({})));
  for (tables->First(); !tables->Eof(); tables->Next()) {
    const String name = tables->Fields(0)->AsString();
    std::unique_ptr<TnClientDataSet> n(Nutildb::ExecutarSQL("select count(*) from " + name, VarArrayOf({})));
    if (n->Fields(0)->AsFloat() >= least) out[name] = n->Fields(0)->AsFloat();
  }
  return out;
}

struct Timings {
  std::vector<Timing> Prints;
  std::map<String, double> Rows;
};

// Each print on a fresh copy of the demo at the scale given.
Timings Times(const std::vector<sweep::Print>& prints, int scale) {
  auto db = booktest::AbrirDemo("sqlite", scale);
  Timings out;
  out.Rows = Rows(scale == 1 ? 1000 : 0);
  Nutil::SetUnattended(true);
  for (const sweep::Print& p : prints) {
    DialogService::Instance().Reset();
    Timing t;
    if (scale != 1 && kAindaLentos.count(p.Report)) {
      out.Prints.push_back(t);
      continue;
    }
    const double start = CpuSeconds();
    try {
      booktest::PluginRun<TextToNowhere> r(p.Report);
      booktest::ImprimirLayout(r, p.Layout, p.Values);
    } catch (const std::exception& e) {
      t.Error = e.what();
    }
    t.Cpu = CpuSeconds() - start;
    out.Prints.push_back(t);
  }
  Nutil::SetUnattended(false);
  return out;
}

// The growth of the demo's fastest-growing table of some size.
double Growth(const std::map<String, double>& small, const std::map<String, double>& big) {
  double g = kScale;
  for (const auto& [name, n] : small)
    if (auto b = big.find(name); b != big.end()) g = std::max(g, b->second / n);
  return g;
}

// The first print of each run line of the shard.
std::vector<sweep::Print> FirstOfEachLine(int shard) {
  std::vector<sweep::Print> out;
  std::set<String> seen;
  int i = 0;
  for (sweep::Print& p : sweep::AllPrints())
    if (seen.insert(p.Report + "\n" + p.Line).second && i++ % kShards == shard) out.push_back(std::move(p));
  return out;
}

// The budget of a print at scale kScale, from its time at scale 1.
bool WithinBudget(double t1, double t10, double growth) {
  return t10 < kFloor10 || t10 <= kMaxRatio * growth * std::max(t1, kFloor1);
}

TEST(ScaleRule, ATimeGrowingWithTheSquareOfTheDataFails) {
  EXPECT_TRUE(WithinBudget(0.10, 1.0, 10));    // linear
  EXPECT_TRUE(WithinBudget(0.10, 1.4, 10));    // linear with noise
  EXPECT_FALSE(WithinBudget(0.10, 10.0, 10));  // quadratic
  EXPECT_TRUE(WithinBudget(0.10, 3.5, 35));    // linear in a table that grew 35 times
  EXPECT_FALSE(WithinBudget(0.10, 20.0, 35));  // quadratic in it
  EXPECT_TRUE(WithinBudget(0.001, 0.15, 10));  // too short to tell
  EXPECT_FALSE(WithinBudget(0.001, 0.5, 10));  // from nothing to half a second
}

class EveryReportAtScale : public ::testing::TestWithParam<int> {};

TEST_P(EveryReportAtScale, TakesTimeInProportionToItsData) {
  ASSERT_GT(PluginLoader::List().size(), 10u);
  const std::vector<sweep::Print> prints = FirstOfEachLine(GetParam());
  const Timings t1s = Times(prints, 1), t10s = Times(prints, kScale);
  const std::vector<Timing>&small = t1s.Prints, &big = t10s.Prints;
  const double growth = Growth(t1s.Rows, t10s.Rows);
  std::cout << "data grown up to " << FormatFloat("0.0", growth) << " times\n";
  double total1 = 0, total10 = 0;
  for (size_t i = 0; i < prints.size(); ++i) {
    const double t1 = small[i].Cpu, t10 = big[i].Cpu;
    total1 += t1;
    total10 += t10;
    std::cout << FormatFloat("0.000", t1) << " s  " << FormatFloat("0.000", t10) << " s  " << prints[i].Describe()
              << "\n";
    // A print that fails on the small demo is the fit test's to report.
    if (!small[i].Error.empty()) continue;
    if (!big[i].Error.empty())
      ADD_FAILURE() << prints[i].Describe() << ": fails at scale " << kScale << ": " << big[i].Error;
    else if (kAindaLentos.count(prints[i].Report))
      std::cout << "still to mend, not timed at scale " << kScale << ": " << prints[i].Describe() << "\n";
    else if (!WithinBudget(t1, t10, growth))
      ADD_FAILURE() << prints[i].Describe() << ": " << FormatFloat("0.00", t10) << " s at scale " << kScale
                    << " against " << FormatFloat("0.00", t1) << " s at scale 1 ("
                    << FormatFloat("0.0", t10 / std::max(t1, kFloor1)) << "x, at most "
                    << FormatFloat("0.0", kMaxRatio * growth) << "x)";
    else if (t10 >= kFloor10 && t10 > kWatch * std::max(t1, kFloor1))
      std::cout << "to watch: " << FormatFloat("0.0", t10 / std::max(t1, kFloor1)) << "x " << prints[i].Describe()
                << "\n";
  }
  std::cout << prints.size() << " prints: " << FormatFloat("0.0", total1) << " CPU s at scale 1, "
            << FormatFloat("0.0", total10) << " CPU s at scale " << kScale << "\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryReportAtScale, ::testing::Range(0, kShards));

}  // namespace
