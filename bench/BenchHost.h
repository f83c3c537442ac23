// What the benchmark programs share: a stopwatch, the peak memory of the process, a database made the host's own
// for the life of a scope (an existing one, or a scratch office with the schema), and a report printed to text as
// the runner prints it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "host/data/Connection.h"
#include "host/data/SQLDataSet.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"
#include "host/report/PluginLoader.h"
#include "host/report/Sink.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Peak resident set of the process so far.
inline long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Opens DB (creating the file with create) and sets the host's connection and SQL data set to it until the end of
// the scope.
class HostDatabase {
 public:
  explicit HostDatabase(const String& db, bool create = false)
      : FConn(TnDMConexao::Open(db, create)), FSql(nullptr, FConn.get()) {
    nDMConexao = FConn.get();
    nDMSQLDataSet = &FSql;
  }
  ~HostDatabase() {
    nDMSQLDataSet = nullptr;
    nDMConexao = nullptr;
  }
  HostDatabase(const HostDatabase&) = delete;
  HostDatabase& operator=(const HostDatabase&) = delete;
  TnDMConexao& Conn() { return *FConn; }

 private:
  std::unique_ptr<TnDMConexao> FConn;
  TnDMSQLDataSet FSql;
};

// A new SQLite file with the schema in the temporary folder, the host's database while it lives, removed at the end.
class ScratchOffice {
 public:
  explicit ScratchOffice(const char* name)
      : FPath((std::filesystem::temp_directory_path() / (String(name) + "_" + std::to_string(getpid()) + ".db"))
                  .string()) {
    std::filesystem::remove(FPath);
    FDb = std::make_unique<HostDatabase>(FPath, true);
    fisdb::CreateSchema(FDb->Conn());
  }
  ~ScratchOffice() {
    FDb.reset();
    std::filesystem::remove(FPath);
  }
  ScratchOffice(const ScratchOffice&) = delete;
  ScratchOffice& operator=(const ScratchOffice&) = delete;
  TnDMConexao& Conn() { return FDb->Conn(); }

 private:
  String FPath;
  std::unique_ptr<HostDatabase> FDb;
};

// The report of the build's plug-in folder with the parameters given, to text; answers its pages.
inline int PrintToText(const char* report, const std::vector<std::pair<const char*, const char*>>& params,
                       std::ostream& out) {
  auto plugin = PluginLoader::Load(report);
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
  panel->DepoisConfigurar(nullptr);
  for (const auto& [n, v] : params) rep.GetParams()->SetValues(n, v);
  auto main = OpenMainDataSet(rep);
  rep.SetDataSet(main.get());
  TextSink sink(out);
  rep.SetSink(&sink);
  plugin->Imprimir(&rep);
  sink.Finish();
  return sink.PagesWritten();
}

}  // namespace bench
