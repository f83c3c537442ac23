// SQLite driver: connection, prepared statements, result typing and the functions SQLite lacks.
#include "host/data/Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <map>

#include "host/data/Binder.h"
#include "host/data/CursorSink.h"
#include "host/data/Dialect.h"
#include "host/data/Field.h"
#include "host/data/SchemaCatalog.h"
#include "host/rtl/Stop.h"

namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

std::u32string ToU32(const String& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c >> 3) == 30) {
      cp = c & 0x07;
      n = 4;
    } else {
      cp = c;
      n = 1;
    }
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

String ColumnText(sqlite3_stmt* st, int i) {
  const unsigned char* p = sqlite3_column_text(st, i);
  return p ? String(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, i))) : String();
}

String ValueText(sqlite3_value* v) {
  const unsigned char* p = sqlite3_value_text(v);
  return p ? String(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v))) : String();
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  String s = AnsiUpperCase(ValueText(argv[0]));
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  String s = AnsiLowerCase(ValueText(argv[0]));
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// like(pattern, text[, escape]) as SQLite calls it for "text LIKE pattern".
void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  String esc = argc == 3 ? ValueText(argv[2]) : String();
  if (argc == 3 && ToU32(esc).size() != 1) {
    sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    return;
  }
  sqlite3_result_int(ctx, SqlLikeMatch(ValueText(argv[1]), ValueText(argv[0]), esc) ? 1 : 0);
}

[[noreturn]] void Fail(sqlite3* db, const String& sql) {
  if (sqlite3_errcode(db) == SQLITE_INTERRUPT && StopRequested()) {
    CheckStop();
    throw EStopped();
  }
  throw EDatabaseError(String(sqlite3_errmsg(db)) + (sql.empty() ? "" : "\nSQL: " + sql));
}

// How wide a column type is when a value needs a wider one: integers, 64-bit integers, floats, texts; 0 for the
// types a value never widens (dates, flags).
int Width(int type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
      return 1;
    case ftLargeint:
      return 2;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return 3;
    case ftString:
      return 4;
    default:
      return 0;
  }
}

// The type a text found in a numeric column of the type given needs: ftUnknown when the column's own holds its
// number, a 64-bit integer or a float for a number the column cannot hold, a string for a text that is no number.
int NumberTextType(const String& s, int type) {
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.'))
    return ftString;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end == 0 && errno == 0) return Width(type) == 1 && (v < INT_MIN || v > INT_MAX) ? ftLargeint : ftUnknown;
  std::strtod(s.c_str(), &end);
  if (*end != 0) return ftString;
  return Width(type) < 3 ? ftFloat : ftUnknown;
}

class SqliteDriver;

class SqliteStatement : public SqlStatement {
 public:
  SqliteStatement(std::shared_ptr<SqliteDriver> driver, sqlite3_stmt* st, const String& text, TranslatedSql tr)
      : FDriver(std::move(driver)), FStmt(st), FTr(std::move(tr)) {
    FText = text;
  }
  ~SqliteStatement() override { sqlite3_finalize(FStmt); }
  void Query(const std::vector<Variant>& values, SqlResultSink& sink) override;
  int64_t Execute(const std::vector<Variant>& values) override;

 private:
  void Bind(const std::vector<Variant>& values);
  std::vector<SqlColumn> Describe(std::vector<bool>& unknown);
  // A value is never narrowed: where column i holds one its type cannot (a 64-bit integer in an integer column,
  // a REAL in an integer one, a text that is no number in a numeric one), `wider` is set to the type that holds
  // it and the caller runs the statement again with the column that wide.
  Variant Read(int i, const SqlColumn& c, int& wider);
  void Stream(const std::vector<Variant>& values, SqlCursorSink& sink);
  std::string_view ColumnView(int i) {
    const unsigned char* p = sqlite3_column_text(FStmt, i);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(FStmt, i)))
             : std::string_view();
  }
  // Read's conversions written straight into the cursor's current load row (column i of the result).
  void LoadKnown(TnClientDataSet* ds, int i, const SqlColumn& c, int& wider);
  // The type column i needs for its current value, or ftUnknown when its own holds it.
  int WiderType(int i, const SqlColumn& c);
  // Records that column i needs the type `wider` from now on, in every later run of the statement as well.
  void Widen(int i, int wider);
  // An expression column's value in the type its first values gave it; numLen: longest text made of a number.
  void LoadGuessed(TnClientDataSet* ds, int i, const SqlColumn& c, size_t& numLen);

  std::shared_ptr<SqliteDriver> FDriver;
  sqlite3_stmt* FStmt;
  TranslatedSql FTr;
  // Columns found in an earlier run holding values wider than their type: column -> the type that holds them.
  std::map<int, int> FWidened;
};

class SqliteDriver : public SqlDriver, public std::enable_shared_from_this<SqliteDriver> {
 public:
  explicit SqliteDriver(sqlite3* db) : FDb(db) {}
  ~SqliteDriver() override { sqlite3_close_v2(FDb); }
  int Kind() const override { return 1; }
  sqlite3* Db() const { return FDb; }

  std::unique_ptr<SqlStatement> Prepare(const String& sql) override {
    TranslatedSql tr = TranslateSql(sql, SqlEngine::SQLite, &Catalog());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(FDb, tr.Text.c_str(), static_cast<int>(tr.Text.size()), &st, nullptr) != SQLITE_OK)
      Fail(FDb, sql);
    if (!st) throw EDatabaseError("Comando SQL vazio");
    // The engine's own count of placeholders: one it found beyond ours would silently be bound to NULL.
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(tr.Params.size())) {
      sqlite3_finalize(st);
      throw EDatabaseError("Parâmetro não reconhecido no comando SQL\nSQL: " + sql);
    }
    return std::make_unique<SqliteStatement>(shared_from_this(), st, sql, std::move(tr));
  }

  void ExecScript(const String& sql) override {
    // One transaction for the whole script (one sync to disk instead of one per statement), all or nothing.
    bool own = !InTransaction();
    if (own) Run("BEGIN");
    for (const String& one : SplitSqlScript(sql)) {
      char* err = nullptr;
      if (sqlite3_exec(FDb, one.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        String msg = err ? err : sqlite3_errmsg(FDb);
        sqlite3_free(err);
        if (own) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        FCatalogRead = false;
        throw EDatabaseError(msg + "\nSQL: " + one);
      }
    }
    if (own) Run("COMMIT");
    FCatalogRead = false;
  }

  void Begin() override { Run("BEGIN"); }
  void Commit() override {
    FWriteLocked = false;
    if (InTransaction()) Run("COMMIT");
  }
  void Rollback() override {
    FWriteLocked = false;
    if (InTransaction()) Run("ROLLBACK");
  }
  bool InTransaction() const override { return sqlite3_get_autocommit(FDb) == 0; }

  void LockForWrite(int64_t /*key*/, int waitMs) override {
    if (FWriteLocked && InTransaction()) return;
    // A plain BEGIN would take the write lock only at its first write and could then not wait for it: another
    // writer holding it makes the upgrade fail at once. Whatever was read so far needs no transaction.
    if (InTransaction()) Run("COMMIT");
    sqlite3_busy_timeout(FDb, waitMs);
    struct RestoreTimeout {
      sqlite3* db;
      ~RestoreTimeout() { sqlite3_busy_timeout(db, kBusyTimeoutMs); }
    } restore{FDb};
    Run("BEGIN IMMEDIATE");
    FWriteLocked = true;
  }

  bool CanWrite(const String& /*table*/) override {
    if (sqlite3_db_readonly(FDb, "main") == 1) return false;
    // The rollback journal is created beside the file at the first write.
    const char* file = sqlite3_db_filename(FDb, "main");
    if (file && *file) {
      String dir = file;
      const size_t slash = dir.rfind('/');
      dir = slash == String::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
      if (access(dir.c_str(), W_OK) != 0) return false;
    }
    // The file may open read-write and still refuse the journal: only the write lock proves it.
    if (InTransaction()) return true;
    if (sqlite3_exec(FDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      const int rc = sqlite3_errcode(FDb) & 0xff;
      return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;  // another writer: writable, it will wait its turn
    }
    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
  }

  const SchemaCatalog& Catalog() override {
    if (!FCatalogRead) RefreshCatalog();
    return FCatalog;
  }

  void RefreshCatalog() override {
    FCatalog.Clear();
    std::vector<String> tables;
    sqlite3_stmt* st = nullptr;
    const char* q = "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'";
    if (sqlite3_prepare_v2(FDb, q, -1, &st, nullptr) != SQLITE_OK) Fail(FDb, q);
    while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(ColumnText(st, 0));
    sqlite3_finalize(st);
    for (const String& t : tables) {
      String pq = "PRAGMA table_info(\"" + StringReplace(t, "\"", "\"\"", rfReplaceAll) + "\")";
      if (sqlite3_prepare_v2(FDb, pq.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(FDb, pq);
      while (sqlite3_step(st) == SQLITE_ROW) FCatalog.AddColumn(t, ColumnText(st, 1), ColumnText(st, 2));
      sqlite3_finalize(st);
    }
    FCatalogRead = true;
  }

 private:
  void Run(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      String msg = err ? err : sqlite3_errmsg(FDb);
      sqlite3_free(err);
      throw EDatabaseError(msg);
    }
  }

  sqlite3* FDb;
  bool FWriteLocked = false;
  SchemaCatalog FCatalog;
  bool FCatalogRead = false;
};

void SqliteStatement::Bind(const std::vector<Variant>& values) {
  CheckSqlParamCount(FText, values.size(), FTr.Params.size());
  sqlite3_reset(FStmt);
  sqlite3_clear_bindings(FStmt);
  for (size_t i = 0; i < values.size(); ++i) {
    SqlBindValue b = ToBindValue(values[i]);
    int n = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    switch (b.Kind) {
      case SqlBindKind::Null:
        rc = sqlite3_bind_null(FStmt, n);
        break;
      case SqlBindKind::Integer:
        rc = sqlite3_bind_int64(FStmt, n, b.Int);
        break;
      case SqlBindKind::Float:
      case SqlBindKind::Currency:
        rc = sqlite3_bind_double(FStmt, n, b.Float);
        break;
      case SqlBindKind::Text:
      case SqlBindKind::Date:
      case SqlBindKind::DateTime:
        rc = sqlite3_bind_text(FStmt, n, b.Text.data(), static_cast<int>(b.Text.size()), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) Fail(sqlite3_db_handle(FStmt), FText);
  }
}

std::vector<SqlColumn> SqliteStatement::Describe(std::vector<bool>& unknown) {
  int n = sqlite3_column_count(FStmt);
  std::vector<SqlColumn> cols(static_cast<size_t>(n));
  unknown.assign(static_cast<size_t>(n), false);
  const SchemaCatalog& cat = FDriver->Catalog();
  for (int i = 0; i < n; ++i) {
    SqlColumn& c = cols[static_cast<size_t>(i)];
    const char* name = sqlite3_column_name(FStmt, i);
    c.Name = name ? name : "";
    const char* decl = sqlite3_column_decltype(FStmt, i);
    if (decl && SchemaCatalog::TypeFromDecl(decl, c)) continue;
    // An expression cast to text is text, named like a numeric column or not.
    if (!decl && std::find(FTr.TextCasts.begin(), FTr.TextCasts.end(), UpperCase(c.Name)) != FTr.TextCasts.end()) {
      c.Type = ftString;
      c.Size = 0;
      continue;
    }
    if (cat.ColumnType(c.Name, c)) {
      // An expression named like a table column takes its type, not its width: as on PostgreSQL, where an
      // expression has none, its text is never cut.
      if (c.Type == ftString) c.Size = 0;
      continue;
    }
    c.Type = ftUnknown;
    c.Size = 0;
    unknown[static_cast<size_t>(i)] = true;
  }
  for (const auto& [w, type] : FWidened) {
    if (w >= n) continue;
    SqlColumn& c = cols[static_cast<size_t>(w)];
    if (Width(c.Type) == 0 || Width(type) <= Width(c.Type)) continue;
    c.Type = type;
    c.Size = 0;
  }
  return cols;
}

void SqliteStatement::Widen(int i, int wider) {
  int& type = FWidened[i];
  if (Width(wider) > Width(type)) type = wider;
}

Variant SqliteStatement::Read(int i, const SqlColumn& c, int& wider) {
  int kind = sqlite3_column_type(FStmt, i);
  if (kind == SQLITE_NULL) return Null;
  switch (c.Type) {
    case ftString:
      return ColumnText(FStmt, i);
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint: {
      if (kind == SQLITE_FLOAT) {
        wider = ftFloat;
        return sqlite3_column_double(FStmt, i);
      }
      if (kind == SQLITE_TEXT) {
        String s = ColumnText(FStmt, i);
        wider = NumberTextType(s, c.Type);
        return s;
      }
      const int64_t v = sqlite3_column_int64(FStmt, i);
      if (c.Type == ftLargeint) return v;
      if (v < INT_MIN || v > INT_MAX) wider = ftLargeint;
      return static_cast<int>(v);
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      if (kind == SQLITE_TEXT) {
        String s = ColumnText(FStmt, i);
        wider = NumberTextType(s, c.Type);
        return wider == ftUnknown ? Variant(std::strtod(s.c_str(), nullptr)) : Variant(s);
      }
      return sqlite3_column_double(FStmt, i);
    case ftDate:
    case ftDateTime:
    case ftTime: {
      if (kind != SQLITE_TEXT) return TDateTime(sqlite3_column_double(FStmt, i));
      TDateTime d;
      if (TryISOToDateTime(ColumnText(FStmt, i), d)) return d;
      return Null;
    }
    case ftBoolean:
      if (kind == SQLITE_TEXT) {
        String s = UpperCase(Trim(ColumnText(FStmt, i)));
        return s == "1" || s == "T" || s == "S" || s == "TRUE";
      }
      return sqlite3_column_int64(FStmt, i) != 0;
    default:
      break;
  }
  switch (kind) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(FStmt, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(FStmt, i);
    default:
      return ColumnText(FStmt, i);
  }
}

void SqliteStatement::LoadKnown(TnClientDataSet* ds, int i, const SqlColumn& c, int& wider) {
  int kind = sqlite3_column_type(FStmt, i);
  if (kind == SQLITE_NULL) return;
  switch (c.Type) {
    case ftString:
      return ds->LoadText(i, ColumnView(i));
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint: {
      if (kind == SQLITE_FLOAT) {
        wider = ftFloat;
        return;
      }
      if (kind == SQLITE_TEXT) {
        const String s = ColumnText(FStmt, i);
        wider = NumberTextType(s, c.Type);
        if (wider == ftUnknown) ds->LoadText(i, s);
        return;
      }
      const int64_t v = sqlite3_column_int64(FStmt, i);
      if (c.Type != ftLargeint && (v < INT_MIN || v > INT_MAX)) wider = ftLargeint;
      return ds->LoadInt(i, v);
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      if (kind == SQLITE_TEXT) {
        const String s = ColumnText(FStmt, i);
        wider = NumberTextType(s, c.Type);
        if (wider == ftUnknown) ds->LoadFloat(i, std::strtod(s.c_str(), nullptr));
        return;
      }
      return ds->LoadFloat(i, sqlite3_column_double(FStmt, i));
    case ftDate:
    case ftDateTime:
    case ftTime: {
      if (kind != SQLITE_TEXT) return ds->LoadFloat(i, sqlite3_column_double(FStmt, i));
      TDateTime d;
      if (TryISOToDateTime(ColumnText(FStmt, i), d)) ds->LoadFloat(i, d.Value);
      return;
    }
    case ftBoolean:
      if (kind == SQLITE_TEXT) {
        String s = UpperCase(Trim(ColumnText(FStmt, i)));
        return ds->LoadInt(i, s == "1" || s == "T" || s == "S" || s == "TRUE" ? 1 : 0);
      }
      return ds->LoadInt(i, sqlite3_column_int64(FStmt, i) != 0 ? 1 : 0);
    default:
      break;
  }
  switch (kind) {
    case SQLITE_INTEGER:
      return ds->LoadInt(i, sqlite3_column_int64(FStmt, i));
    case SQLITE_FLOAT:
      return ds->LoadFloat(i, sqlite3_column_double(FStmt, i));
    default:
      return ds->LoadText(i, ColumnView(i));
  }
}

size_t CharCount(std::string_view s);

void SqliteStatement::LoadGuessed(TnClientDataSet* ds, int i, const SqlColumn& c, size_t& numLen) {
  int kind = sqlite3_column_type(FStmt, i);
  if (kind == SQLITE_NULL) return;
  switch (c.Type) {
    case ftDate:
    case ftDateTime: {
      TDateTime d;
      TryISOToDateTime(ColumnText(FStmt, i), d);
      return ds->LoadFloat(i, d.Value);
    }
    case ftString: {
      if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) return ds->LoadText(i, ColumnView(i));
      String t = kind == SQLITE_INTEGER ? IntToStr(static_cast<int64_t>(sqlite3_column_int64(FStmt, i)))
                                        : FloatToSqlText(sqlite3_column_double(FStmt, i));
      numLen = std::max(numLen, CharCount(t));
      return ds->LoadText(i, t);
    }
    case ftFloat:
      return ds->LoadFloat(i, kind == SQLITE_INTEGER ? static_cast<double>(sqlite3_column_int64(FStmt, i))
                                                     : sqlite3_column_double(FStmt, i));
    case ftInteger:
      return ds->LoadInt(i, static_cast<int>(sqlite3_column_int64(FStmt, i)));
    default:
      return ds->LoadInt(i, sqlite3_column_int64(FStmt, i));
  }
}

bool LooksLikeDate(const String& s, bool& withTime) {
  // 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS[.zzz]'
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
  TDateTime d;
  if (!TryISOToDateTime(s, d)) return false;
  withTime = s.size() > 10;
  return true;
}

size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// What the values of an expression column unknown to the catalog have shown: the column takes the widest
// type seen, integer < float < text, where texts that are all ISO dates make a date (or date-time) column.
struct ValueGuess {
  bool anyText = false, anyFloat = false, anyInt = false, allDates = true, anyTime = false, big = false;
  size_t maxLen = 0;

  bool Seen() const { return anyText || anyFloat || anyInt; }
  void AddInt(int64_t v) {
    anyInt = true;
    big = big || v < INT_MIN || v > INT_MAX;
    allDates = false;
  }
  void AddFloat() {
    anyFloat = true;
    allDates = false;
  }
  void AddText(std::string_view s) {
    anyText = true;
    maxLen = std::max(maxLen, CharCount(s));
    bool wt = false;
    if (allDates && LooksLikeDate(String(s), wt))
      anyTime = anyTime || wt;
    else
      allDates = false;
  }
  void Add(const Variant& v) {
    switch (v.VarType()) {
      case TVarType::varNull:
        return;
      case TVarType::varInt64:
        return AddInt(v.AsInt64());
      case TVarType::varDouble:
        return AddFloat();
      default:
        return AddText(v.AsString());
    }
  }
  void Describe(SqlColumn& col) const {
    col.Size = 0;
    if (anyText && !anyInt && !anyFloat && allDates) {
      col.Type = anyTime ? ftDateTime : ftDate;
    } else if (anyText) {
      col.Type = ftString;
      col.Size = static_cast<int>(maxLen);
    } else if (anyFloat) {
      col.Type = ftFloat;
    } else if (anyInt) {
      col.Type = big ? ftLargeint : ftInteger;
    } else {
      col.Type = ftString;
    }
  }
};

// A raw value of an expression column in its column's final type.
void Shape(Variant& v, const SqlColumn& col) {
  if (v.IsNull()) return;
  switch (col.Type) {
    case ftDate:
    case ftDateTime: {
      TDateTime d;
      TryISOToDateTime(v.AsString(), d);
      v = d;
      break;
    }
    case ftString:
      if (v.VarType() != TVarType::varString)
        v = v.VarType() == TVarType::varDouble ? Variant(FloatToSqlText(v.AsFloat())) : Variant(IntToStr(v.AsInt64()));
      break;
    case ftFloat:
      v = v.AsFloat();
      break;
    case ftInteger:
      v = static_cast<int>(v.AsInt64());
      break;
    default:
      break;
  }
}

void SqliteStatement::Query(const std::vector<Variant>& values, SqlResultSink& sink) {
  if (auto* cursor = dynamic_cast<SqlCursorSink*>(&sink)) return Stream(values, *cursor);
  sqlite3* db = sqlite3_db_handle(FStmt);
  for (;;) {
    Bind(values);
    std::vector<bool> unknown;
    std::vector<SqlColumn> cols = Describe(unknown);
    bool buffer = std::find(unknown.begin(), unknown.end(), true) != unknown.end();
    std::vector<std::vector<Variant>> rows;
    if (!buffer) sink.Columns(cols);
    bool overflow = false;  // a value wider than its column: run again with the column wide
    int rc;
    const int n = static_cast<int>(cols.size());
    while ((rc = sqlite3_step(FStmt)) == SQLITE_ROW) {
      std::vector<Variant> row;
      row.reserve(cols.size());
      for (int i = 0; i < n; ++i) {
        int wider = ftUnknown;
        row.push_back(Read(i, cols[static_cast<size_t>(i)], wider));
        if (wider != ftUnknown) {
          Widen(i, wider);
          overflow = true;
        }
      }
      if (overflow) break;
      if (buffer)
        rows.push_back(std::move(row));
      else
        sink.Row(std::move(row));
    }
    if (overflow) continue;
    if (rc != SQLITE_DONE) Fail(db, FText);
    sqlite3_reset(FStmt);
    if (!buffer) return;
    for (size_t c = 0; c < cols.size(); ++c) {
      if (!unknown[c]) continue;
      ValueGuess g;
      for (const auto& r : rows) g.Add(r[c]);
      g.Describe(cols[c]);
      for (auto& r : rows) Shape(r[c], cols[c]);
    }
    sink.Columns(cols);
    for (auto& r : rows) sink.Row(std::move(r));
    return;
  }
}

// Into a cursor, without holding the result: an expression column takes its type from the first rows that
// give it a value (those few rows are held), the rest stream into the cursor's typed cells. A later value
// that would have widened the column runs the query again, starting from what was seen.
void SqliteStatement::Stream(const std::vector<Variant>& values, SqlCursorSink& sink) {
  constexpr size_t kMaxHeld = 1024;
  sqlite3* db = sqlite3_db_handle(FStmt);
  std::vector<ValueGuess> seeds;
  bool seedsWhole = false;  // the seeds saw every row: text lengths are final
  for (;;) {
    Bind(values);
    std::vector<bool> unknown;
    std::vector<SqlColumn> cols = Describe(unknown);
    const int n = static_cast<int>(cols.size());
    seeds.resize(cols.size());
    std::vector<ValueGuess> g = seeds;
    std::vector<int> open;  // unknown columns
    for (int i = 0; i < n; ++i)
      if (unknown[static_cast<size_t>(i)]) open.push_back(i);
    auto restart = [&](bool whole) {
      seeds = g;
      seedsWhole = whole;
    };

    // The first rows, until every expression column has shown a value.
    std::vector<std::vector<Variant>> held;
    bool overflow = false;  // a value wider than its column: run again with the column wide
    bool more = true;
    int rc = SQLITE_DONE;
    auto allSeen = [&] {
      return std::all_of(open.begin(), open.end(), [&](int i) { return g[static_cast<size_t>(i)].Seen(); });
    };
    if (!open.empty() && !allSeen()) {
      while ((rc = sqlite3_step(FStmt)) == SQLITE_ROW) {
        std::vector<Variant> row;
        row.reserve(cols.size());
        for (int i = 0; i < n; ++i) {
          int wider = ftUnknown;
          row.push_back(Read(i, cols[static_cast<size_t>(i)], wider));
          if (wider != ftUnknown) {
            Widen(i, wider);
            overflow = true;
          }
        }
        if (overflow) break;
        for (int i : open) g[static_cast<size_t>(i)].Add(row[static_cast<size_t>(i)]);
        held.push_back(std::move(row));
        if (held.size() >= kMaxHeld || allSeen()) break;
      }
      if (overflow) {
        restart(false);
        continue;
      }
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db, FText);
      more = rc == SQLITE_ROW;
    }
    for (int i : open) {
      SqlColumn& col = cols[static_cast<size_t>(i)];
      g[static_cast<size_t>(i)].Describe(col);
      if (col.Type == ftString && !seedsWhole) col.Size = 0;  // set once every row was read
    }
    sink.Columns(cols);
    TnClientDataSet* ds = sink.Target();
    // Typed cells when the cursor has exactly these columns (a refresh keeps the cursor's own structure).
    bool direct = ds && ds->FieldCount() == n;
    for (int i = 0; direct && i < n; ++i)
      direct = ds->Fields(i)->DataType() == static_cast<TFieldType>(cols[static_cast<size_t>(i)].Type);
    // Texts made from numbers are cut at the final length like any other: longer ones need a second run.
    std::vector<size_t> numLen(cols.size(), 0);
    for (auto& row : held) {
      for (int i : open) {
        Variant& v = row[static_cast<size_t>(i)];
        Shape(v, cols[static_cast<size_t>(i)]);
        if (cols[static_cast<size_t>(i)].Type == ftString && !v.IsNull())
          numLen[static_cast<size_t>(i)] = std::max(numLen[static_cast<size_t>(i)], CharCount(v.AsString()));
      }
      sink.Row(std::move(row));
    }
    held.clear();

    bool widen = false;
    if (more) {
      while ((rc = sqlite3_step(FStmt)) == SQLITE_ROW) {
        for (int i : open) {
          ValueGuess& gi = g[static_cast<size_t>(i)];
          switch (sqlite3_column_type(FStmt, i)) {
            case SQLITE_NULL:
              continue;
            case SQLITE_INTEGER:
              gi.AddInt(sqlite3_column_int64(FStmt, i));
              break;
            case SQLITE_FLOAT:
              gi.AddFloat();
              break;
            default:
              gi.AddText(ColumnView(i));
          }
          SqlColumn now;
          gi.Describe(now);
          if (now.Type != cols[static_cast<size_t>(i)].Type) widen = true;
        }
        if (widen) break;
        if (direct) {
          ds->LoadNewRow();
          for (int i = 0; i < n; ++i) {
            const SqlColumn& col = cols[static_cast<size_t>(i)];
            int wider = ftUnknown;
            if (unknown[static_cast<size_t>(i)])
              LoadGuessed(ds, i, col, numLen[static_cast<size_t>(i)]);
            else
              LoadKnown(ds, i, col, wider);
            if (wider != ftUnknown) {
              Widen(i, wider);
              overflow = true;
            }
          }
          if (overflow) break;
          ds->LoadPost();
          sink.RowLoaded();
        } else {
          std::vector<Variant> row;
          row.reserve(cols.size());
          for (int i = 0; i < n; ++i) {
            const SqlColumn& col = cols[static_cast<size_t>(i)];
            int wider = ftUnknown;
            Variant v = Read(i, col, wider);
            if (wider != ftUnknown) {
              Widen(i, wider);
              overflow = true;
            }
            if (unknown[static_cast<size_t>(i)]) {
              Shape(v, col);
              if (col.Type == ftString && !v.IsNull())
                numLen[static_cast<size_t>(i)] = std::max(numLen[static_cast<size_t>(i)], CharCount(v.AsString()));
            }
            row.push_back(std::move(v));
          }
          if (overflow) break;
          sink.Row(std::move(row));
        }
      }
      if (overflow) {
        restart(false);
        continue;
      }
      if (widen) {
        restart(false);
        continue;
      }
      if (rc != SQLITE_DONE) Fail(db, FText);
    }
    sqlite3_reset(FStmt);
    for (int i : open) {
      const ValueGuess& gi = g[static_cast<size_t>(i)];
      SqlColumn& col = cols[static_cast<size_t>(i)];
      if (col.Type != ftString || static_cast<size_t>(col.Size) == gi.maxLen) continue;
      if (gi.maxLen > 0 && numLen[static_cast<size_t>(i)] > gi.maxLen) {
        widen = true;
        break;
      }
      col.Size = static_cast<int>(gi.maxLen);
      sink.ColumnSize(i, col.Size);
    }
    if (widen) {
      restart(true);
      continue;
    }
    return;
  }
}

int64_t SqliteStatement::Execute(const std::vector<Variant>& values) {
  Bind(values);
  sqlite3* db = sqlite3_db_handle(FStmt);
  int rc;
  while ((rc = sqlite3_step(FStmt)) == SQLITE_ROW) {
  }
  sqlite3_reset(FStmt);
  if (rc != SQLITE_DONE) Fail(db, FText);
  return sqlite3_changes64(db);
}

}  // namespace

bool SqlLikeMatch(const String& text, const String& pattern, const String& escape) {
  std::u32string s = ToU32(text), p = ToU32(pattern);
  char32_t esc = escape.empty() ? 0 : ToU32(escape)[0];
  // Pattern items: a literal, '_' (one character) or '%' (any run).
  struct Item {
    char kind;  // 'c', '_', '%'
    char32_t ch;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < p.size(); ++i) {
    if (esc && p[i] == esc && i + 1 < p.size()) {
      items.push_back({'c', p[++i]});
    } else if (p[i] == U'%') {
      if (items.empty() || items.back().kind != '%') items.push_back({'%', 0});
    } else if (p[i] == U'_') {
      items.push_back({'_', 0});
    } else {
      items.push_back({'c', p[i]});
    }
  }
  size_t si = 0, pi = 0, starP = SIZE_MAX, starS = 0;
  while (si < s.size()) {
    if (pi < items.size() && (items[pi].kind == '_' || (items[pi].kind == 'c' && items[pi].ch == s[si]))) {
      ++si;
      ++pi;
    } else if (pi < items.size() && items[pi].kind == '%') {
      starP = pi++;
      starS = si;
    } else if (starP != SIZE_MAX) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < items.size() && items[pi].kind == '%') ++pi;
  return pi == items.size();
}

std::shared_ptr<SqlDriver> OpenSqliteDriver(const String& path, bool create) {
  struct stat sb;
  if (!create && ::stat(path.c_str(), &sb) != 0) throw EDatabaseError("Banco de dados não encontrado: " + path);
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    String msg = db ? sqlite3_errmsg(db) : "sem memória";
    sqlite3_close_v2(db);
    throw EDatabaseError("Não foi possível abrir o banco de dados " + path + ": " + msg);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A long statement ends soon after the user's stop: SQLite asks every few thousand steps.
  sqlite3_progress_handler(
      db, 4000, [](void*) { return StopPending() ? 1 : 0; }, nullptr);
  // A file that is not a database fails here rather than at the first report query.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    String msg = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    throw EDatabaseError("Não foi possível abrir o banco de dados " + path + ": " + msg);
  }
  const int fl = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(db, "upper", 1, fl, nullptr, FnUpper, nullptr, nullptr);
  sqlite3_create_function(db, "lower", 1, fl, nullptr, FnLower, nullptr, nullptr);
  sqlite3_create_function(db, "like", 2, fl, nullptr, FnLike, nullptr, nullptr);
  sqlite3_create_function(db, "like", 3, fl, nullptr, FnLike, nullptr, nullptr);
  return std::make_shared<SqliteDriver>(db);
}
