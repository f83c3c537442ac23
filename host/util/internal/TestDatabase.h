// Throwaway fixture databases for the fiscal and module tests: an SQLite file, or a uniquely named
// PostgreSQL database on the server named by FISREP_TEST_PG (created, then dropped).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "host/data/Connection.h"
#include "host/data/SQLDataSet.h"
#include "host/data/SharedState.h"

namespace fixture {

inline String PgServer() {
  const char* s = std::getenv("FISREP_TEST_PG");
  return s ? String(s) : String();
}

// Holds an exclusive lock on a file while in scope: the first test of a run writes a cached database, the others
// wait on the lock (not on a timer) and then find it written.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path) : FFd(open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
    if (FFd < 0) throw Exception("cannot open " + path.string());
    while (flock(FFd, LOCK_EX) != 0)
      if (errno != EINTR) throw Exception("cannot lock " + path.string());
  }
  ~FileLock() { close(FFd); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int FFd;
};

// Opens the database, makes it the shared connection (nDMConexao, nDMSQLDataSet) for the test's life.
class TestDatabase {
 public:
  // "sqlite" or "pg"; a "pg" database without a server gives nullptr (the test skips).
  static std::unique_ptr<TestDatabase> Create(const String& backend) { return Make(backend, ""); }

  // A database holding a copy of another: the SQLite file given, or a PostgreSQL database made from the template
  // database given (which must have no session open on it).
  static std::unique_ptr<TestDatabase> CreateCopy(const String& backend, const String& source) {
    return Make(backend, source);
  }

  // A database of the run's cache (FISREP_TEST_CACHE, which test.sh makes for each run): the first test of the
  // run that asks for `key` on the backend makes it with `make` on an empty database; every test then gets a copy
  // (a file copy on SQLite, CREATE DATABASE ... TEMPLATE on PostgreSQL), which is much cheaper than running the
  // schema or writing the demo again. Without a cache folder the test makes its own with `make`.
  static std::unique_ptr<TestDatabase> CreateCached(const String& backend, const String& key,
                                                    const std::function<void(TestDatabase&)>& make) {
    const char* dir = std::getenv("FISREP_TEST_CACHE");
    if (dir == nullptr || *dir == 0) {
      auto db = Create(backend);
      if (db) make(*db);
      return db;
    }
    const String source = Cached(backend, key, make);
    return source.empty() ? nullptr : CreateCopy(backend, source);
  }

  // The cached database `key` of the run (see CreateCached): the SQLite file to copy or the PostgreSQL database to
  // use as a template; "" without a cache folder, or for "pg" without a server.
  static String Cached(const String& backend, const String& key, const std::function<void(TestDatabase&)>& make) {
    const char* dir = std::getenv("FISREP_TEST_CACHE");
    if (dir == nullptr || *dir == 0 || (backend == "pg" && PgServer().empty())) return "";
    const std::filesystem::path cache(dir);
    std::filesystem::create_directories(cache);
    const String name = key + "-" + backend;
    FileLock lock(cache / (name + ".lock"));
    const std::filesystem::path done = cache / (name + ".source");
    String source;
    if (std::filesystem::exists(done)) {
      std::ifstream in(done);
      std::getline(in, source);
      return source;
    }
    auto db = Create(backend);
    make(*db);
    source = db->Keep();
    if (backend != "pg") {
      // Into the run's folder, which test.sh removes.
      const std::filesystem::path file = cache / (name + ".db");
      std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove(source);
      source = file.string();
    }
    std::ofstream(done) << source << "\n";
    return source;
  }

  // A database with the project's schema (see CreateSchema), from the run's cache where there is one.
  static std::unique_ptr<TestDatabase> CreateWithSchema(const String& backend) {
    return CreateCached(backend, "schema", [](TestDatabase& db) { db.CreateSchema(); });
  }

  ~TestDatabase() {
    // Option objects and settings cached from this database must not outlive it.
    SharedState::ResetAll();
    if (nDMConexao == FConn.get()) nDMConexao = nullptr;
    if (nDMSQLDataSet == FSql.get()) nDMSQLDataSet = nullptr;
    FSql.reset();
    FConn.reset();
    if (!FPgName.empty()) FAdmin->ExecScript("drop database if exists " + FPgName);
    if (!FPath.empty()) std::filesystem::remove(FPath);
  }

  TnDMConexao& Conn() { return *FConn; }
  // Makes this database the shared connection again, for a test that holds several and switches between them:
  // nothing cached from the other one (option objects, settings) is read from this one.
  void Use() {
    SharedState::ResetAll();
    nDMConexao = FConn.get();
    nDMSQLDataSet = FSql.get();
  }
  // Closes the database and keeps it: its SQLite path or PostgreSQL name, for CreateCopy.
  String Keep() {
    String kept = FPgName.empty() ? FPath : FPgName;
    if (nDMConexao == FConn.get()) nDMConexao = nullptr;
    if (nDMSQLDataSet == FSql.get()) nDMSQLDataSet = nullptr;
    FSql.reset();
    FConn.reset();
    FPgName.clear();
    FPath.clear();
    return kept;
  }
  // The project's schema (db/schema.sql, then the families' db/schema/*.sql in name order), as the runner's
  // init-demo creates it.
  void CreateSchema() {
    const std::filesystem::path db = std::filesystem::path(FISREP_SOURCE_DIR) / "db";
    std::vector<std::filesystem::path> files{db / "schema.sql"};
    std::vector<std::filesystem::path> parts;
    for (const auto& e : std::filesystem::directory_iterator(db / "schema"))
      if (e.path().extension() == ".sql") parts.push_back(e.path());
    std::sort(parts.begin(), parts.end());
    files.insert(files.end(), parts.begin(), parts.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream text;
      text << in.rdbuf();
      ASSERT_FALSE(text.str().empty()) << f << " not found";
      FConn->ExecScript(text.str());
    }
  }
  void Exec(const String& script) { FConn->ExecScript(script); }

 private:
  TestDatabase() = default;

  static std::unique_ptr<TestDatabase> Make(const String& backend, const String& source) {
    static std::atomic<int> counter{0};
    std::unique_ptr<TestDatabase> db(new TestDatabase());
    String unique = std::to_string(getpid()) + "_" + std::to_string(++counter);
    if (backend == "pg") {
      if (PgServer().empty()) return nullptr;
      db->FAdmin = TnDMConexao::Open(PgServer());
      db->FPgName = "fisrep_services_" + unique;
      db->FAdmin->ExecScript("create database " + db->FPgName + (source.empty() ? "" : " template " + source));
      db->FConn = TnDMConexao::Open(PgServer() + " dbname=" + db->FPgName);
    } else {
      db->FPath = (std::filesystem::temp_directory_path() / ("fisrep_services_" + unique + ".db")).string();
      std::filesystem::remove(db->FPath);
      if (!source.empty()) std::filesystem::copy_file(source, db->FPath);
      db->FConn = TnDMConexao::Open(db->FPath, source.empty());
    }
    db->FSql = std::make_unique<TnDMSQLDataSet>(nullptr, db->FConn.get());
    nDMConexao = db->FConn.get();
    nDMSQLDataSet = db->FSql.get();
    return db;
  }
  std::unique_ptr<TnDMConexao> FAdmin, FConn;
  std::unique_ptr<TnDMSQLDataSet> FSql;
  String FPgName, FPath;
};

// Parameterised suites run on both back-ends; this names them in the test list.
inline String BackendName(const testing::TestParamInfo<String>& info) { return info.param; }

}  // namespace fixture

// In a TEST_P body: db = the fixture database, or skip when the back-end is not available.
#define FIXTURE_DB_OR_SKIP(db)                         \
  auto db = fixture::TestDatabase::Create(GetParam()); \
  if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test"

// The same, the database holding the project's schema.
#define FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db)                       \
  auto db = fixture::TestDatabase::CreateWithSchema(GetParam()); \
  if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test"
