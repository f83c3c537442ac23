// What the benchmark programs share: a stopwatch, the peak memory of the process, and a database made the host's
// own for the life of a scope, as the runner makes it for a report.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "host/data/Connection.h"
#include "host/data/SQLDataSet.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Peak resident set of the process so far.
inline long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Opens DB and sets the host's connection and SQL data set to it until the end of the scope.
class HostDatabase {
 public:
  explicit HostDatabase(const String& db) : FConn(TnDMConexao::Open(db, false)), FSql(nullptr, FConn.get()) {
    nDMConexao = FConn.get();
    nDMSQLDataSet = &FSql;
  }
  ~HostDatabase() {
    nDMSQLDataSet = nullptr;
    nDMConexao = nullptr;
  }
  HostDatabase(const HostDatabase&) = delete;
  HostDatabase& operator=(const HostDatabase&) = delete;

 private:
  std::unique_ptr<TnDMConexao> FConn;
  TnDMSQLDataSet FSql;
};

}  // namespace bench
