// Every print of the sweep on the demo office, on SQLite and on PostgreSQL: an office that moves from one engine to
// the other must get the same books, so the two texts must be the same line for line. A failure names the report,
// its run line and the first line that differs.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "host/data/Nutil.h"
#include "reports/common/testing/BookTest.h"
#include "tests/sweep/Sweep.h"

namespace {

// A print's text: its pages as the runner writes them, then the messages of the run and the failure that ended it.
struct Buffer {
  std::ostringstream out;
};
class TextRun : Buffer, public TextSink {
 public:
  TextRun() : TextSink(out) {}
  void Message(int kind, const String& text) override {
    FMessages += "[message " + IntToStr(kind) + "] " + text + "\n";
  }
  String Text() const { return out.str() + FMessages; }
  void Failed(const String& why) { FMessages += "[failed] " + why + "\n"; }

 private:
  String FMessages;
};

String PrintOn(fixture::TestDatabase& db, const sweep::Print& p) {
  db.Use();
  DialogService::Instance().Reset();
  booktest::PluginRun<TextRun> r(p.Report);
  try {
    booktest::ImprimirLayout(r, p.Layout, p.Values);
  } catch (const Exception& e) {
    r.rec.Failed(e.Message());
  } catch (const std::exception& e) {
    r.rec.Failed(e.what());
  }
  return r.rec.Text();
}

std::vector<String> Lines(const String& text) {
  std::vector<String> out;
  std::istringstream in(text);
  for (String line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Where two texts part: the page and line, and each engine's line.
String FirstDifference(const String& sqlite, const String& pg) {
  const std::vector<String> a = Lines(sqlite), b = Lines(pg);
  int page = 1, line = 0;
  for (size_t i = 0;; ++i) {
    const String x = i < a.size() ? a[i] : "<end>", y = i < b.size() ? b[i] : "<end>";
    ++line;
    if (x != y)
      return "page " + IntToStr(page) + " line " + IntToStr(line) + "\n  SQLite:     " + x + "\n  PostgreSQL: " + y;
    if (x.find('\f') != String::npos) {
      ++page;
      line = 1;
    }
  }
}

// The prints are shared among shards that CTest runs side by side; each shard prints on its own copies of the demo.
constexpr int kShards = 8;

class BothEngines : public ::testing::TestWithParam<int> {};

TEST_P(BothEngines, PrintTheSameText) {
  auto pg = booktest::AbrirDemo("pg");
  if (!pg) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server to compare SQLite with";
  auto lite = booktest::AbrirDemo("sqlite");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_GT(PluginLoader::List().size(), 10u);
  const std::vector<sweep::Print> prints = sweep::Shard(GetParam(), kShards);
  Nutil::SetUnattended(true);
  for (const sweep::Print& p : prints) {
    const String a = PrintOn(*lite, p), b = PrintOn(*pg, p);
    if (a != b) ADD_FAILURE() << p.Describe() << ": the engines differ at " << FirstDifference(a, b);
  }
  Nutil::SetUnattended(false);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::cout << prints.size() << " prints on each engine in " << ms << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, BothEngines, ::testing::Range(0, kShards));

}  // namespace
