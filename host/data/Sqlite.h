// The SQLite driver (sqlite3 C API): one database file, report SQL through the SQLite dialect adapter,
// results typed by declared type, by the schema catalog, or by the values seen.
#pragma once

#include "host/data/Connection.h"

// Opens path; a missing file is an EDatabaseError unless create is true.
FISHOST_API std::shared_ptr<SqlDriver> OpenSqliteDriver(const String& path, bool create);

// LIKE as both engines read it: case-sensitive, '%' and '_' over characters (not bytes), optional escape.
FISHOST_API bool SqlLikeMatch(const String& text, const String& pattern, const String& escape = "");
