// Throwaway fixture databases for the fiscal and module tests: an SQLite file, or a uniquely named
// PostgreSQL database on the server named by FISREP_TEST_PG (created, then dropped).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Opens the database, makes it the shared connection (nDMConexao, nDMSQLDataSet) for the test's life.
class TestDatabase {
 public:
  // "sqlite" or "pg"; a "pg" database without a server gives nullptr (the test skips).
  static std::unique_ptr<TestDatabase> Create(const String& backend) {
    static std::atomic<int> counter{0};
    std::unique_ptr<TestDatabase> db(new TestDatabase());
    String unique = std::to_string(getpid()) + "_" + std::to_string(++counter);
    if (backend == "pg") {
      if (PgServer().empty()) return nullptr;
      db->FAdmin = TnDMConexao::Open(PgServer());
      db->FPgName = "fisrep_services_" + unique;
      db->FAdmin->ExecScript("create database " + db->FPgName);
      db->FConn = TnDMConexao::Open(PgServer() + " dbname=" + db->FPgName);
    } else {
      db->FPath = (std::filesystem::temp_directory_path() / ("fisrep_services_" + unique + ".db")).string();
      std::filesystem::remove(db->FPath);
      db->FConn = TnDMConexao::Open(db->FPath, true);
    }
    db->FSql = std::make_unique<TnDMSQLDataSet>(nullptr, db->FConn.get());
    nDMConexao = db->FConn.get();
    nDMSQLDataSet = db->FSql.get();
    return db;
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
