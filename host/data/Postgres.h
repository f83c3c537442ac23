// The PostgreSQL driver (libpq): the same report SQL through the PostgreSQL dialect adapter, parameters as
// $1..$n, results typed by their column type OIDs.
#pragma once

#include "host/data/Connection.h"

// conninfo: "postgresql://user@host/db" or "host=... dbname=...". A failure is one EDatabaseError line.
FISHOST_API std::shared_ptr<SqlDriver> OpenPostgresDriver(const String& conninfo);
// True when target names a PostgreSQL database rather than an SQLite file.
FISHOST_API bool IsPostgresTarget(const String& target);
// Queues a row for a PostgreSQL INSERT ... VALUES statement, sent with others in one multi-row INSERT before
// the driver's next command. False (nothing done) for any other statement or driver.
FISHOST_API bool DeferPostgresInsert(SqlStatement& statement, const std::vector<Variant>& values);
