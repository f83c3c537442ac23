// The demo office for the tests: written once per test run, engine and scale (see fixture::TestDatabase::Cached),
// then copied for each test that reads it, so that a test pays a file copy or a CREATE DATABASE ... TEMPLATE
// instead of seconds of writing. Without a cache folder (a test run by hand) each test writes its own demo.
#pragma once

#include <memory>

#include "db/Database.h"
#include "host/util/internal/TestDatabase.h"

namespace fisdb::testing {

inline void WriteDemo(fixture::TestDatabase& db, int scale) {
  CreateSchema(db.Conn());
  CreateDemo(db.Conn(), scale);
}

// The run's demo of the engine ("sqlite" or "pg") at the scale given: the SQLite file to copy, or the PostgreSQL
// database to use as a template. "" without a cache folder (or without a server for "pg").
inline String CachedDemo(const String& backend, int scale = 1) {
  return fixture::TestDatabase::Cached(backend, "demo" + std::to_string(scale),
                                       [scale](fixture::TestDatabase& db) { WriteDemo(db, scale); });
}

// A fresh demo database of the engine at the scale given, made the shared connection for the test's life;
// nullptr for "pg" without a server.
inline std::unique_ptr<fixture::TestDatabase> DemoDatabase(const String& backend, int scale = 1) {
  return fixture::TestDatabase::CreateCached(backend, "demo" + std::to_string(scale),
                                             [scale](fixture::TestDatabase& db) { WriteDemo(db, scale); });
}

}  // namespace fisdb::testing
