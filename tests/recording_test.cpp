// fisrep recording a book's numbering, end to end: concurrent prints of one book wait for one another and
// agree, consecutive months printed at once never share a sheet, and nothing is recorded for a book that is
// not at -o (a run stopped, killed, refused before printing, or whose record could not be committed). On the
// demo database, SQLite and, when FISREP_TEST_PG is set, PostgreSQL.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "db/testing/DemoDatabase.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/rtl/Classes.h"

namespace fs = std::filesystem;

namespace {

String Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

String Quote(const String& s) { return "'" + StringReplace(s, "'", "'\\''", rfReplaceAll) + "'"; }

String PgServer() {
  const char* s = std::getenv("FISREP_TEST_PG");
  return s ? String(s) : String();
}

struct Sheets {
  int LivroIni, FolhaIni, LivroFim, FolhaFim;
};

// A demo database on the backend, made by `fisrep init-demo`, and the runner pointed at it.
class Recording : public ::testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    static int counter = 0;
    const String unique = std::to_string(getpid()) + "_" + std::to_string(++counter);
    dir = fs::temp_directory_path() / ("fisrep-recording-" + unique);
    fs::create_directories(dir);
    if (GetParam() == "pg") {
      if (PgServer().empty()) GTEST_SKIP() << "FISREP_TEST_PG is not set";
      admin = TnDMConexao::Open(PgServer());
      pgName = "fisrep_recording_" + unique;
      target = PgServer() + " dbname=" + pgName;
    } else {
      target = (dir / "demo.db").string();
    }
    // The run's demo where test.sh keeps one; else fisrep writes it.
    const String demo = fisdb::testing::CachedDemo(GetParam());
    if (GetParam() == "pg")
      admin->ExecScript("create database " + pgName + (demo.empty() ? "" : " template " + demo));
    else if (!demo.empty())
      fs::copy_file(demo, target);
    if (demo.empty()) {
      ASSERT_EQ(Fisrep("init-demo " + Quote(target)), 0) << Slurp(dir / "err");
    }
  }
  void TearDown() override {
    conn.reset();
    if (!pgName.empty()) admin->ExecScript("drop database if exists " + pgName + " with (force)");
    fs::remove_all(dir);
  }

  int Fisrep(const String& args, const String& tag = "") {
    const String cmd = "FISREP_PLUGIN_PATH=" + Quote(FISREP_PLUGIN_DIR) + " " + Quote(FISREP_BIN) + " " + args + " >" +
                       Quote((dir / ("out" + tag)).string()) + " 2>" + Quote((dir / ("err" + tag)).string()) +
                       " </dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The command line of one print of the entries register of establishment 1/1.
  String Print(const String& ini, const String& fim, const fs::path& out, const String& extra = "") const {
    return "run EntryBook --db " + Quote(target) + " --unattended -p pCodigoEmpresa=1 -p pCodigoEstab=1 -p " +
           "pDataInicial=" + ini + " -p pDataFinal=" + fim + " -p pAtualizarControleLivro=1 " + extra + " -o " +
           Quote(out.string());
  }
  // Several prints started at once; their exit codes.
  std::vector<int> AtOnce(const std::vector<String>& runs) {
    String script;
    for (size_t i = 0; i < runs.size(); ++i)
      script += "(FISREP_PLUGIN_PATH=" + Quote(FISREP_PLUGIN_DIR) + " " + Quote(FISREP_BIN) + " " + runs[i] +
                " >/dev/null 2>" + Quote((dir / ("err" + std::to_string(i))).string()) + " </dev/null; echo $? >" +
                Quote((dir / ("rc" + std::to_string(i))).string()) + ") & ";
    script += "wait";
    std::system(("bash -c " + Quote(script)).c_str());
    std::vector<int> rcs;
    for (size_t i = 0; i < runs.size(); ++i)
      rcs.push_back(StrToIntDef(Trim(Slurp(dir / ("rc" + std::to_string(i)))), -1));
    return rcs;
  }
  TnDMConexao& Conn() {
    if (!conn) conn = TnDMConexao::Open(target);
    return *conn;
  }
  // The recorded periods of the entries register of establishment 1/1 (its main book), by period end (yyyy-mm-dd).
  std::map<String, Sheets> Recorded() {
    std::unique_ptr<TnClientDataSet> ds(Conn().ExecuteQuery(
        "select DATAPERIODO, NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL from "
        "CONTROLELIVROPERIODO where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and TIPOLIVRO = 1 and ANEXO = 0"));
    std::map<String, Sheets> out;
    for (ds->First(); !ds->Eof(); ds->Next())
      out[FormatDateTime("yyyy-mm-dd", ds->Fields(0)->AsDateTime())] = {
          ds->Fields(1)->AsInteger(), ds->Fields(2)->AsInteger(), ds->Fields(3)->AsInteger(),
          ds->Fields(4)->AsInteger()};
    return out;
  }

  // Every recorded row with the time it was recorded: a re-print changes it too.
  String Snapshot() {
    std::unique_ptr<TnClientDataSet> ds(Conn().ExecuteQuery(
        "select CODIGOESTAB, TIPOLIVRO, DATAPERIODO, NUMPAGINAFINAL, DATAHORAIMPRESSAO from CONTROLELIVROPERIODO "
        "order by 1, 2, 3"));
    String out;
    for (ds->First(); !ds->Eof(); ds->Next())
      for (int i = 0; i < 5; ++i) out += ds->Fields(i)->AsString() + (i == 4 ? "\n" : "|");
    return out;
  }

  fs::path dir;
  String target, pgName;
  std::unique_ptr<TnDMConexao> admin, conn;
};

TEST_P(Recording, ConcurrentPrintsOfOneBookWaitAndAgree) {
  std::vector<String> runs;
  for (int i = 0; i < 6; ++i)
    runs.push_back(
        Print("01/01/2026", "31/01/2026", dir / ("same" + std::to_string(i) + ".txt"), "-p pImprimirTermos=1"));
  const std::vector<int> rcs = AtOnce(runs);
  for (size_t i = 0; i < rcs.size(); ++i) EXPECT_EQ(rcs[i], 0) << Slurp(dir / ("err" + std::to_string(i)));
  const String first = Slurp(dir / "same0.txt");
  ASSERT_FALSE(first.empty());
  for (int i = 1; i < 6; ++i) EXPECT_EQ(Slurp(dir / ("same" + std::to_string(i) + ".txt")), first) << i;
  const auto rec = Recorded();
  ASSERT_EQ(rec.count("2026-01-31"), 1u);
  // Its last sheet is the closing term's, stated in the output.
  const Sheets jan = rec.at("2026-01-31");
  EXPECT_NE(first.find("Folha: " + FormatFloat("0000", jan.FolhaFim)), String::npos);
}

TEST_P(Recording, MonthsPrintedAtOnceNeverShareASheet) {
  const char* months[][2] = {{"01/02/2026", "28/02/2026"}, {"01/03/2026", "31/03/2026"}, {"01/04/2026", "30/04/2026"},
                             {"01/05/2026", "31/05/2026"}, {"01/06/2026", "30/06/2026"}, {"01/07/2026", "31/07/2026"}};
  std::vector<String> runs;
  for (size_t i = 0; i < std::size(months); ++i)
    runs.push_back(Print(months[i][0], months[i][1], dir / ("m" + std::to_string(i) + ".txt")));
  const std::vector<int> rcs = AtOnce(runs);
  for (size_t i = 0; i < rcs.size(); ++i) EXPECT_EQ(rcs[i], 0) << Slurp(dir / ("err" + std::to_string(i)));
  // Every sheet of every recorded period is its own (books hold 500 sheets here: one book each).
  std::set<std::pair<int, int>> taken;
  for (const auto& [fim, s] : Recorded()) {
    ASSERT_EQ(s.LivroIni, s.LivroFim) << fim;
    for (int f = s.FolhaIni; f <= s.FolhaFim; ++f)
      EXPECT_TRUE(taken.insert({s.LivroIni, f}).second) << "sheet " << s.LivroIni << "/" << f << " of " << fim;
  }
  EXPECT_EQ(Recorded().size(), 1u + std::size(months));  // December 2025 of the demo, and these
}

// Refused before anything is printed: nothing at -o, nothing recorded, the database untouched.
TEST_P(Recording, OutputThatCannotBeWrittenIsRefusedAtOnce) {
  const auto before = Recorded().size();
  fs::create_directories(dir / "folder.txt");
  EXPECT_EQ(Fisrep(Print("01/01/2026", "31/01/2026", dir / "folder.txt")), 2);
  EXPECT_NE(Slurp(dir / "err").find("folder"), String::npos) << Slurp(dir / "err");
  if (GetParam() == "sqlite") {
    // The database under another spelling.
    const String copy = Slurp(target);
    fs::path alias = dir / "demo.db.txt";
    fs::create_symlink(target, alias);
    EXPECT_EQ(Fisrep(Print("01/01/2026", "31/01/2026", alias)), 2);
    EXPECT_NE(Slurp(dir / "err").find("is the database file itself"), String::npos) << Slurp(dir / "err");
    EXPECT_EQ(Slurp(target), copy);
  }
  EXPECT_EQ(Recorded().size(), before);
}

// A database the run may read but not write: with recording, exit 2 before printing; without, it prints.
TEST_P(Recording, ReadOnlyDatabaseRefusesRecordingBeforePrinting) {
  String readOnly;
  if (GetParam() == "pg") {
    Conn().ExecScript(
        "drop role if exists fisrep_reader; create role fisrep_reader login; "
        "grant select on all tables in schema public to fisrep_reader");
    readOnly = target + " user=fisrep_reader";
  } else {
    if (geteuid() == 0) GTEST_SKIP() << "root writes any file";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    readOnly = target;
  }
  const String args = "run EntryBook --db " + Quote(readOnly) +
                      " --unattended -p pCodigoEmpresa=1 -p pCodigoEstab=1 -p pDataInicial=01/01/2026 "
                      "-p pDataFinal=31/01/2026 ";
  EXPECT_EQ(Fisrep(args + "-p pAtualizarControleLivro=1 -o " + Quote((dir / "ro.txt").string())), 2);
  EXPECT_NE(Slurp(dir / "err").find("pAtualizarControleLivro=0"), String::npos) << Slurp(dir / "err");
  EXPECT_FALSE(fs::exists(dir / "ro.txt"));
  EXPECT_EQ(Fisrep(args + "-o " + Quote((dir / "ro.txt").string())), 0) << Slurp(dir / "err");
  EXPECT_TRUE(fs::exists(dir / "ro.txt"));
  if (GetParam() == "pg") Conn().ExecScript("drop owned by fisrep_reader; drop role fisrep_reader");
}

// The record committed after the output is in place: when the commit fails, the output is taken back and
// what -o held before is there again.
TEST_P(Recording, ARecordThatCannotBeCommittedTakesTheOutputBack) {
  if (GetParam() != "pg") GTEST_SKIP() << "a commit that fails needs a deferred check";
  Conn().ExecScript(
      "create function fisrep_refuse() returns trigger language plpgsql as 'begin raise exception "
      "''registro recusado''; end';"
      "create constraint trigger refuse_record after insert or update on CONTROLELIVROPERIODO deferrable "
      "initially deferred for each row execute function fisrep_refuse()");
  const fs::path out = dir / "book.txt";
  { std::ofstream(out) << "what was there before"; }
  const auto before = Recorded().size();
  EXPECT_EQ(Fisrep(Print("01/01/2026", "31/01/2026", out)), 1);
  EXPECT_NE(Slurp(dir / "err").find("registro recusado"), String::npos) << Slurp(dir / "err");
  EXPECT_EQ(Slurp(out), "what was there before");
  EXPECT_EQ(Recorded().size(), before);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string().rfind(".book", 0), 0u) << e.path();  // no temporary left
}

// SIGTERM and SIGHUP stop the run as Ctrl-C does: no output, nothing recorded. SIGKILL at any moment never
// leaves sheets recorded for a book that is not at -o.
TEST_P(Recording, StoppedOrKilledRunsNeverRecordAMissingBook) {
  const auto before = Recorded();
  int run = 0;
  auto launch = [&](int sig, int delayMs) {
    const fs::path out = dir / ("k" + std::to_string(++run) + ".txt");
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
      freopen("/dev/null", "w", stderr);
      freopen("/dev/null", "w", stdout);
      execl(FISREP_BIN, FISREP_BIN, "run", "EntryBook", "--db", target.c_str(), "--unattended", "-p",
            "pCodigoEmpresa=1", "-p", "pDataInicial=01/01/2026", "-p", "pDataFinal=31/12/2026", "-p",
            "pImprimirTermos=1", "-p", "pAtualizarControleLivro=1", "-o", out.c_str(), nullptr);
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::pair{status, out};
  };
  for (int sig : {SIGTERM, SIGHUP}) {
    auto [status, out] = launch(sig, 60);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;  // finished before the signal came
    EXPECT_FALSE(fs::exists(out)) << sig;
    EXPECT_EQ(Recorded().size(), before.size()) << sig;
  }
  for (int delay : {20, 80, 150, 250, 400}) {
    const String was = Snapshot();
    auto [status, out] = launch(SIGKILL, delay);
    if (Snapshot() != was) {
      EXPECT_TRUE(fs::exists(out)) << "killed after " << delay << " ms";
    }
  }
}

// A stop ends a long run within about a second, whichever signal brings it and wherever the run is (a month's
// queries, a module, the rows of a block): no output, nothing recorded.
TEST_P(Recording, AStopEndsALongRunWithinASecond) {
  const String was = Snapshot();
  int run = 0;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (int delayMs : {300, 1200}) {
      const fs::path out = dir / ("longo" + std::to_string(++run) + ".txt");
      const pid_t pid = fork();
      if (pid == 0) {
        setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execl(FISREP_BIN, FISREP_BIN, "run", "MonthlyClosingMap", "--db", target.c_str(), "--unattended", "-p",
              "pCompetInicial=01/01/2024", "-p", "pCompetFinal=31/12/2026", "-o", out.c_str(), nullptr);
        _exit(127);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      const auto sent = std::chrono::steady_clock::now();
      kill(pid, sig);
      int status = 0;
      waitpid(pid, &status, 0);
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
      ASSERT_TRUE(WIFEXITED(status)) << sig;
      EXPECT_EQ(WEXITSTATUS(status), 1) << sig << " after " << delayMs << " ms";
      EXPECT_LT(ms, 1500) << sig << " after " << delayMs << " ms";
      EXPECT_FALSE(fs::exists(out)) << sig;
    }
  }
  EXPECT_EQ(Snapshot(), was);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string().rfind(".longo", 0), 0u) << e.path();  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(Backends, Recording, testing::Values(String("sqlite"), String("pg")),
                         [](const testing::TestParamInfo<String>& i) { return i.param; });

}  // namespace
