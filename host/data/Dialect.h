// The dialect adapter: rewrites report SQL for the engine that runs it, token by token (EXTRACT,
// SUBSTRING ... FROM ... FOR, CONTAINING, STARTING WITH, STRLEN, ODBC escapes, NUMERIC casts, trailing ';'),
// and turns the named parameters into the engine's numbered placeholders by the distinct-name rule.
#pragma once

#include <vector>

#include "host/data/SqlTokenizer.h"

class SchemaCatalog;

enum class SqlEngine { SQLite = 1, PostgreSQL = 3 };

struct TranslatedSql {
  String Text;                 // for the engine: ?1..?n (SQLite) or $1..$n (PostgreSQL)
  std::vector<String> Params;  // distinct parameter names, in the order of their numbers
  // Top-level ORDER BY items up to the first expression item: a column name, or "#n" for a position in the
  // select list, followed by " DESC" when descending.
  std::vector<String> OrderBy;
  // The first select list's columns that are a CAST to a character type, by their names (upper case): text
  // whatever their names say elsewhere ("cast('IRRF' as varchar(10)) TIPOIMPOSTO").
  std::vector<String> TextCasts;
};

// catalog may be null; with it, PostgreSQL gets quoted literals where a text column meets a number.
FISHOST_API TranslatedSql TranslateSql(const String& sql, SqlEngine engine, const SchemaCatalog* catalog = nullptr);
// Script statements split at top-level ';' (outside literals and comments), blank ones dropped.
FISHOST_API std::vector<String> SplitSqlScript(const String& sql);
