// PostgreSQL driver on libpq: prepared statements with text parameters, results typed by column OID.
#include "host/data/Postgres.h"

#include <libpq-fe.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <future>
#include <optional>
#include <set>

#include "host/data/Binder.h"
#include "host/data/ConnectionTarget.h"
#include "host/data/CursorSink.h"
#include "host/data/Dialect.h"
#include "host/data/Field.h"
#include "host/data/SchemaCatalog.h"

namespace {

// Type OIDs of the built-in types we read or bind.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700;

String FirstLine(const char* msg) {
  String s = msg ? msg : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

class PgResult {
 public:
  explicit PgResult(PGresult* r) : FRes(r) {}
  ~PgResult() { PQclear(FRes); }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PGresult* get() const { return FRes; }
  bool Ok() const {
    auto st = PQresultStatus(FRes);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
  }
  String SqlState() const {
    const char* s = PQresultErrorField(FRes, PG_DIAG_SQLSTATE);
    return s ? s : "";
  }

 private:
  PGresult* FRes;
};

[[noreturn]] void Fail(PGconn* c, const PgResult* r, const String& sql) {
  String msg;
  if (r && r->get()) msg = FirstLine(PQresultErrorField(r->get(), PG_DIAG_MESSAGE_PRIMARY));
  if (msg.empty()) msg = FirstLine(PQerrorMessage(c));
  throw EDatabaseError(msg + (sql.empty() ? "" : "\nSQL: " + sql));
}

class PgDriver;

class PgStatement : public SqlStatement {
 public:
  PgStatement(std::shared_ptr<PgDriver> driver, const String& text, TranslatedSql tr);
  ~PgStatement() override;
  void Query(const std::vector<Variant>& values, SqlResultSink& sink) override;
  int64_t Execute(const std::vector<Variant>& values) override;

 private:
  std::unique_ptr<PgResult> Run(const std::vector<Variant>& values);
  void Send(const std::vector<Variant>& values);

 public:
  // False when the statement is no plain INSERT ... VALUES of its parameters.
  bool Defer(const std::vector<Variant>& values);

 private:
  bool Stream(const std::vector<Variant>& values, SqlResultSink& sink, const SchemaCatalog& cat,
              std::set<int>& widened);
  void PrepareWith(const std::vector<SqlBindValue>& values, bool typed);

  std::shared_ptr<PgDriver> FDriver;
  TranslatedSql FTr;
  String FName;                        // server-side statement name, empty until prepared
  std::map<String, String> FSpelling;  // folded identifier -> as written in the text
};

// Rows of one INSERT ... VALUES statement held back to go to the server many at a time: as COPY text while
// every value reaches its column as the INSERT would have put it, else as the cells of a multi-row INSERT.
struct DeferredRows {
  String Head;  // the statement up to and including VALUES
  String Text;  // the statement as written, for errors
  size_t Columns = 0;
  std::vector<Oid> Types;                   // per column: dates keep their type, the rest take the column's
  std::vector<std::optional<String>> Cells;  // row after row
  String Copy;                              // COPY text rows
  size_t CopyRows = 0;
};

// How the rows of an INSERT head go by COPY: its COPY command and, per column, whether it is a date or a
// timestamp (a date value goes into any other column the way a typed parameter would be cast, which COPY
// does not do, so such a row goes by INSERT).
struct CopyTarget {
  String Sql;
  std::vector<bool> DateColumn;
  bool Usable = false;
};

// A value in COPY's text format: backslash, tab, newline and carriage return escaped; null is \N.
void AppendCopyField(String& out, const SqlBindValue& b) {
  switch (b.Kind) {
    case SqlBindKind::Null:
      out += "\\N";
      return;
    case SqlBindKind::Integer: {
      char buf[24];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, b.Int);
      out.append(buf, end);
      return;
    }
    default:
      break;
  }
  for (char c : b.Text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

class PgDriver : public SqlDriver, public std::enable_shared_from_this<PgDriver> {
 public:
  explicit PgDriver(PGconn* c) : FConn(c) {}
  ~PgDriver() override {
    // Rows queued outside a transaction were as good as written; inside one they go with it.
    try {
      if (!InTransaction()) FlushDeferred();
      Settle();
    } catch (const std::exception&) {
    }
    PQfinish(FConn);
  }
  int Kind() const override { return 3; }
  PGconn* Conn() const { return FConn; }
  String NextName() { return "fisrep_" + std::to_string(++FCounter); }

  std::unique_ptr<SqlStatement> Prepare(const String& sql) override {
    TranslatedSql tr = TranslateSql(sql, SqlEngine::PostgreSQL, &Catalog());
    return std::make_unique<PgStatement>(shared_from_this(), sql, std::move(tr));
  }

  void ExecScript(const String& sql) override {
    for (const String& one : SplitSqlScript(sql)) Exec(one);
    FCatalogRead = false;
    FCopyTargets.clear();
  }

  void Begin() override { Exec("BEGIN"); }

  // Queues one row of an INSERT; it reaches the server with the next batch of its statement or before any
  // other command, so that reads see it and its errors surface before a commit. Statements written in turns
  // (a document, its lines, its items) each fill a batch of their own.
  void Defer(const String& head, const String& text, const std::vector<SqlBindValue>& bound) {
    const CopyTarget& target = CopyTargetOf(head, bound.size());
    auto [it, added] = FDeferred.try_emplace(head);
    DeferredRows& d = it->second;
    if (added || d.Columns != bound.size()) {
      if (!d.Cells.empty() || d.CopyRows) SendDeferred(d);
      d = {head, text, bound.size(), std::vector<Oid>(bound.size(), 0), {}, {}, 0};
    }
    bool copy = target.Usable;
    for (size_t i = 0; copy && i < bound.size(); ++i)
      if ((bound[i].Kind == SqlBindKind::Date || bound[i].Kind == SqlBindKind::DateTime) && !target.DateColumn[i])
        copy = false;
    if (copy) {
      // Rows keep their order: any held by INSERT go first.
      if (!d.Cells.empty()) SendDeferred(d);
      for (size_t i = 0; i < bound.size(); ++i) {
        if (i) d.Copy += '\t';
        AppendCopyField(d.Copy, bound[i]);
      }
      d.Copy += '\n';
      ++d.CopyRows;
      if (d.Copy.size() >= kCopyBatchBytes) SendDeferred(d);
      return;
    }
    if (d.CopyRows) SendDeferred(d);
    for (size_t i = 0; i < bound.size(); ++i) {
      const SqlBindValue& b = bound[i];
      Oid want = b.Kind == SqlBindKind::Date ? kDate : b.Kind == SqlBindKind::DateTime ? kTimestamp : 0;
      if (!want || d.Types[i] == want) continue;
      // A column changing its kind of date: what is held goes first.
      if (!d.Cells.empty()) SendDeferred(d);
      if (d.Types[i] != 0) std::fill(d.Types.begin(), d.Types.end(), 0);
      d.Types[i] = want;
    }
    for (const SqlBindValue& b : bound) {
      if (b.Kind == SqlBindKind::Null)
        d.Cells.emplace_back();
      else
        d.Cells.emplace_back(b.Kind == SqlBindKind::Integer ? std::to_string(b.Int) : b.Text);
    }
    const size_t maxRows = std::max<size_t>(1, std::min<size_t>(1000, 65535 / std::max<size_t>(1, d.Columns)));
    if (d.Cells.size() >= maxRows * d.Columns) SendDeferred(d);
  }

  // Sends every queued row and waits for the server's answer: after it the connection is free.
  void FlushDeferred() {
    for (auto& [head, d] : FDeferred)
      if (!d.Cells.empty() || d.CopyRows) SendDeferred(d);
    FDeferred.clear();
    Settle();
  }

  // The outcome of the COPY still running, if any; its failure is this command's.
  void Settle() {
    if (!FCopyRunning.valid()) return;
    String error = FCopyRunning.get();
    if (error.empty()) return;
    FDeferred.clear();
    throw EDatabaseError(error + "\nSQL: " + FCopyText);
  }

  void SendDeferred(DeferredRows& d) {
    if (d.CopyRows) {
      SendCopy(d);
      return;
    }
    Settle();
    const size_t rows = d.Cells.size() / d.Columns;
    String sql = d.Head;
    std::vector<Oid> types;
    std::vector<const char*> ptrs;
    types.reserve(d.Cells.size());
    ptrs.reserve(d.Cells.size());
    size_t n = 0;
    for (size_t r = 0; r < rows; ++r) {
      sql += r ? ", (" : " (";
      for (size_t c = 0; c < d.Columns; ++c) {
        sql += (c ? ", $" : "$") + std::to_string(++n);
        const auto& cell = d.Cells[r * d.Columns + c];
        ptrs.push_back(cell ? cell->c_str() : nullptr);
        types.push_back(d.Types[c]);
      }
      sql += ")";
    }
    PgResult res(PQexecParams(FConn, sql.c_str(), static_cast<int>(ptrs.size()), types.data(), ptrs.data(), nullptr,
                              nullptr, 0));
    d.Cells.clear();
    if (!res.Ok()) {
      String text = d.Text;
      FDeferred.clear();
      Fail(FConn, &res, text);
    }
  }

  // One COPY of the rows held as text, run by a thread of its own while the caller goes on queueing rows: the
  // connection is the thread's until Settle, which every other use of it calls first. A failure leaves the
  // connection ready for the next command (the transaction aborted as the INSERT's failure would have left it).
  void SendCopy(DeferredRows& d) {
    Settle();
    String data = std::move(d.Copy);
    d.Copy.clear();
    d.CopyRows = 0;
    FCopyText = d.Text;
    FCopyRunning = std::async(std::launch::async, [conn = FConn, sql = FCopyTargets[d.Head].Sql,
                                                   data = std::move(data)]() -> String {
      auto message = [conn](PGresult* r) {
        String msg = r ? FirstLine(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : String();
        if (msg.empty()) msg = FirstLine(PQerrorMessage(conn));
        return msg.empty() ? String("COPY failed") : msg;
      };
      auto drain = [conn] {
        while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
      };
      {
        PgResult start(PQexec(conn, sql.c_str()));
        if (PQresultStatus(start.get()) != PGRES_COPY_IN) {
          String msg = message(start.get());
          drain();
          return msg;
        }
      }
      if (PQputCopyData(conn, data.data(), static_cast<int>(data.size())) != 1 || PQputCopyEnd(conn, nullptr) != 1) {
        String msg = message(nullptr);
        drain();
        return msg;
      }
      std::unique_ptr<PgResult> last;
      while (PGresult* r = PQgetResult(conn)) last = std::make_unique<PgResult>(r);
      if (!last || !last->Ok()) return message(last ? last->get() : nullptr);
      return String();
    });
  }

  // Read once per INSERT head: the table's date and timestamp columns among those the head names.
  const CopyTarget& CopyTargetOf(const String& head, size_t columns) {
    auto [it, added] = FCopyTargets.try_emplace(head);
    CopyTarget& t = it->second;
    if (!added) return t;
    // "INSERT INTO T (A, B) VALUES": T and its column list as written.
    const size_t open = head.find('('), close = head.rfind(')');
    if (open == String::npos || close == String::npos || close < open) return t;
    const String table = Trim(head.substr(12, open - 12));
    std::vector<String> names;
    for (const SqlToken& tok : TokenizeSql(head.substr(open + 1, close - open - 1)))
      if (tok.Kind == SqlTokenKind::Word) names.push_back(FoldCase(tok.Text));
    if (names.size() != columns) return t;
    // Plain names only: a quoted one would need its spelling kept in the lookup below.
    if (head.find('"') != String::npos) return t;
    Settle();
    const char* params[1] = {table.c_str()};
    PgResult r(PQexecParams(FConn,
                            "select lower(a.attname), format_type(a.atttypid, null) from pg_attribute a "
                            "where a.attrelid = to_regclass(lower($1)) and a.attnum > 0 and not a.attisdropped",
                            1, nullptr, params, nullptr, nullptr, 0));
    if (!r.Ok()) return t;
    std::map<String, String> types;
    for (int i = 0; i < PQntuples(r.get()); ++i) types[PQgetvalue(r.get(), i, 0)] = PQgetvalue(r.get(), i, 1);
    t.DateColumn.assign(columns, false);
    for (size_t i = 0; i < columns; ++i) {
      auto ty = types.find(LowerCase(names[i]));
      if (ty == types.end()) return t;
      t.DateColumn[i] = ty->second == "date" || ty->second == "timestamp without time zone";
    }
    t.Sql = "COPY " + head.substr(12, close + 1 - 12) + " FROM STDIN";
    t.Usable = true;
    return t;
  }

  void Commit() override {
    FlushDeferred();
    FLockedKeys.clear();
    if (InTransaction()) Exec("COMMIT");
  }
  void Rollback() override {
    FLockedKeys.clear();
    FDeferred.clear();
    try {
      Settle();
    } catch (const EDatabaseError&) {
      // what goes back needs no word on why it failed
    }
    if (InTransaction()) Exec("ROLLBACK");
  }
  bool InTransaction() const override {
    if (FCopyRunning.valid()) FCopyRunning.wait();
    return PQtransactionStatus(FConn) != PQTRANS_IDLE;
  }

  void LockForWrite(int64_t key, int /*waitMs*/) override {
    if (!InTransaction()) Exec("BEGIN");
    if (FLockedKeys.count(key)) return;
    // Held to the end of the transaction; a lock already held by this session is taken again at no cost.
    Exec("select pg_advisory_xact_lock(" + std::to_string(key) + ")");
    FLockedKeys.insert(key);
  }

  bool CanWrite(const String& table) override {
    FlushDeferred();
    const char* params[1] = {table.c_str()};
    PgResult r(PQexecParams(FConn,
                            "select has_table_privilege(c.oid, 'INSERT') and has_table_privilege(c.oid, 'UPDATE') "
                            "and not pg_is_in_recovery() and current_setting('transaction_read_only') = 'off' "
                            "from pg_class c where c.oid = to_regclass(lower($1))",
                            1, nullptr, params, nullptr, nullptr, 0));
    if (!r.Ok() || PQntuples(r.get()) == 0) return false;
    return String(PQgetvalue(r.get(), 0, 0)) == "t";
  }

  const SchemaCatalog& Catalog() override {
    if (!FCatalogRead) RefreshCatalog();
    return FCatalog;
  }

  void RefreshCatalog() override {
    FlushDeferred();
    FCatalog.Clear();
    const char* q =
        "select table_name, column_name, data_type, character_maximum_length from information_schema.columns "
        "where table_schema = current_schema() order by table_name, ordinal_position";
    PgResult r(PQexec(FConn, q));
    if (!r.Ok()) Fail(FConn, &r, q);
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      String decl = PQgetvalue(r.get(), i, 2);
      if (!PQgetisnull(r.get(), i, 3)) decl.append("(").append(PQgetvalue(r.get(), i, 3)).append(")");
      FCatalog.AddColumn(PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), decl);
    }
    FCatalogRead = true;
  }

  void Exec(const String& sql) {
    FlushDeferred();
    PgResult r(PQexec(FConn, sql.c_str()));
    if (!r.Ok()) Fail(FConn, &r, sql);
  }

 private:
  PGconn* FConn;
  std::set<int64_t> FLockedKeys;  // advisory locks of the open transaction
  std::map<String, DeferredRows> FDeferred;  // by statement head
  std::map<String, CopyTarget> FCopyTargets;  // by statement head
  std::future<String> FCopyRunning;           // the COPY being sent: its error, empty when it went in
  String FCopyText;                           // the statement of its rows, for its error
  static constexpr size_t kCopyBatchBytes = 1 << 20;
  SchemaCatalog FCatalog;
  bool FCatalogRead = false;
  int FCounter = 0;
};

PgStatement::PgStatement(std::shared_ptr<PgDriver> driver, const String& text, TranslatedSql tr)
    : FDriver(std::move(driver)), FTr(std::move(tr)) {
  FText = text;
  // PostgreSQL folds unquoted names to lower case; result columns take the spelling of the text.
  for (const SqlToken& t : TokenizeSql(text))
    if (t.Kind == SqlTokenKind::Word) FSpelling.emplace(FoldCase(t.Text), t.Text);
}

PgStatement::~PgStatement() {
  if (FName.empty() || FDriver->InTransaction()) return;  // an aborted transaction refuses even this
  PQclear(PQexec(FDriver->Conn(), ("DEALLOCATE " + FName).c_str()));
}

void PgStatement::PrepareWith(const std::vector<SqlBindValue>& values, bool typed) {
  // Untyped parameters let the server take each type from its context (a code bound as text against an
  // integer column, a number against a text one); dates stay dates so that a date column compares with a
  // month-end timestamp. Where the context says nothing (":p is null", a bare select item), all are typed.
  std::vector<Oid> types(values.size(), 0);
  for (size_t i = 0; i < values.size(); ++i) {
    switch (values[i].Kind) {
      case SqlBindKind::Date:
        types[i] = kDate;
        break;
      case SqlBindKind::DateTime:
        types[i] = kTimestamp;
        break;
      case SqlBindKind::Integer:
        types[i] = typed ? kInt8 : 0;
        break;
      case SqlBindKind::Float:
        types[i] = typed ? kFloat8 : 0;
        break;
      case SqlBindKind::Currency:
        types[i] = typed ? kNumeric : 0;
        break;
      case SqlBindKind::Text:
      case SqlBindKind::Null:
        types[i] = typed ? kText : 0;
        break;
    }
  }
  String name = FDriver->NextName();
  PgResult r(PQprepare(FDriver->Conn(), name.c_str(), FTr.Text.c_str(), static_cast<int>(types.size()),
                       types.empty() ? nullptr : types.data()));
  if (!r.Ok()) {
    String state = r.SqlState();
    if (!typed && (state == "42P18" || state == "42725" || state == "42883") && !FDriver->InTransaction()) {
      PrepareWith(values, true);
      return;
    }
    Fail(FDriver->Conn(), &r, FText);
  }
  FName = name;
}

bool PgStatement::Defer(const std::vector<Variant>& values) {
  // "INSERT INTO T (A, B) VALUES ($1, $2)": the head up to VALUES takes a list of rows.
  const String& t = FTr.Text;
  String up = UpperCase(t);
  auto v = up.rfind(" VALUES ");
  if (up.rfind("INSERT INTO ", 0) != 0 || v == String::npos) return false;
  String list;
  for (size_t i = 1; i <= values.size(); ++i) list += (i > 1 ? ", $" : "$") + std::to_string(i);
  if (Trim(t.substr(v + 8)) != "(" + list + ")") return false;
  CheckSqlParamCount(FText, values.size(), FTr.Params.size());
  std::vector<SqlBindValue> bound;
  bound.reserve(values.size());
  for (const Variant& x : values) bound.push_back(ToBindValue(x));
  FDriver->Defer(t.substr(0, v + 7), FText, bound);
  return true;
}

// Binds the values and sends the prepared statement without waiting for its result.
void PgStatement::Send(const std::vector<Variant>& values) {
  FDriver->FlushDeferred();
  CheckSqlParamCount(FText, values.size(), FTr.Params.size());
  std::vector<SqlBindValue> bound;
  bound.reserve(values.size());
  for (const Variant& v : values) bound.push_back(ToBindValue(v));
  if (FName.empty()) PrepareWith(bound, false);
  std::vector<String> texts(bound.size());
  std::vector<const char*> ptrs(bound.size(), nullptr);
  for (size_t i = 0; i < bound.size(); ++i) {
    const SqlBindValue& b = bound[i];
    if (b.Kind == SqlBindKind::Null) continue;
    texts[i] = b.Kind == SqlBindKind::Integer ? std::to_string(b.Int) : b.Text;
    ptrs[i] = texts[i].c_str();
  }
  if (!PQsendQueryPrepared(FDriver->Conn(), FName.c_str(), static_cast<int>(ptrs.size()),
                           ptrs.empty() ? nullptr : ptrs.data(), nullptr, nullptr, 0))
    Fail(FDriver->Conn(), nullptr, FText);
}

std::unique_ptr<PgResult> PgStatement::Run(const std::vector<Variant>& values) {
  Send(values);
  std::unique_ptr<PgResult> last;
  // The last result holds the outcome; any before it (none for one statement) are dropped.
  while (PGresult* r = PQgetResult(FDriver->Conn())) last = std::make_unique<PgResult>(r);
  if (!last) Fail(FDriver->Conn(), nullptr, FText);
  if (!last->Ok()) Fail(FDriver->Conn(), last.get(), FText);
  return last;
}

// Text of a date, time or timestamp value in the form TryISOToDateTime reads.
bool ParseDateValue(const char* s, int len, Oid oid, TDateTime& d) {
  String v(s, static_cast<size_t>(len));
  if (oid == kTimestampTz) {
    // "2024-01-31 23:59:59.999+00": the offset goes, the wall-clock time stays.
    auto plus = v.find_last_of("+-");
    if (plus != String::npos && plus > 10) v.resize(plus);
  }
  if (oid == kTime) v = "1899-12-30 " + v;
  return TryISOToDateTime(v, d);
}

Variant ParseValue(const char* s, int len, int type, Oid oid) {
  switch (type) {
    case ftString: {
      String v(s, static_cast<size_t>(len));
      if (oid == kBpchar)
        while (!v.empty() && v.back() == ' ') v.pop_back();
      return v;
    }
    case ftSmallint:
    case ftInteger:
      return static_cast<int>(std::strtol(s, nullptr, 10));
    case ftLargeint:
      return static_cast<int64_t>(std::strtoll(s, nullptr, 10));
    case ftFloat:
      return std::strtod(s, nullptr);
    case ftBoolean:
      return s[0] == 't';
    case ftDate:
    case ftDateTime:
    case ftTime: {
      TDateTime d;
      if (ParseDateValue(s, len, oid, d)) return d;
      return Null;
    }
    default:
      return String(s, static_cast<size_t>(len));
  }
}

// One non-null value straight into the load row of a cursor whose column has exactly this type: the cell
// LoadRow would have written from ParseValue's Variant, without the Variant.
void LoadValue(TnClientDataSet* ds, int c, const char* s, int len, int type, Oid oid) {
  switch (type) {
    case ftString: {
      std::string_view v(s, static_cast<size_t>(len));
      if (oid == kBpchar)
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
      return ds->LoadText(c, v);
    }
    case ftSmallint:
    case ftInteger:
      return ds->LoadInt(c, static_cast<int>(std::strtol(s, nullptr, 10)));
    case ftLargeint:
      return ds->LoadInt(c, static_cast<int64_t>(std::strtoll(s, nullptr, 10)));
    case ftFloat: {
      // from_chars rounds as strtod does, several times faster; the spellings it refuses go to strtod.
      double d = 0;
      auto [end, ec] = std::from_chars(s, s + len, d);
      if (ec != std::errc() || end != s + len) d = std::strtod(s, nullptr);
      return ds->LoadFloat(c, d);
    }
    case ftBoolean:
      return ds->LoadInt(c, s[0] == 't' ? 1 : 0);
    case ftDate:
    case ftDateTime:
    case ftTime: {
      TDateTime d;
      if (ParseDateValue(s, len, oid, d)) ds->LoadFloat(c, d.Value);
      return;
    }
    default:
      return ds->LoadText(c, std::string_view(s, static_cast<size_t>(len)));
  }
}

// Reads a streamed result to its end, so that the connection takes the next command, and keeps the first
// failure (the server gone, the statement cancelled) for the caller.
class PendingRows {
 public:
  explicit PendingRows(PGconn* c) : FConn(c) {}
  ~PendingRows() { Drain(); }
  PendingRows(const PendingRows&) = delete;
  PendingRows& operator=(const PendingRows&) = delete;
  // The next piece of the result: one row, then the empty closing result; null at the end.
  std::unique_ptr<PgResult> Next() {
    PGresult* r = FDone ? nullptr : PQgetResult(FConn);
    if (!r) FDone = true;
    return r ? std::make_unique<PgResult>(r) : nullptr;
  }
  void Drain() {
    while (auto r = Next()) {
    }
  }

 private:
  PGconn* FConn;
  bool FDone = false;
};

void PgStatement::Query(const std::vector<Variant>& values, SqlResultSink& sink) {
  // Read before the connection is busy with the rows.
  const SchemaCatalog& cat = FDriver->Catalog();
  std::set<int> widened;  // bigint columns seen holding values past 32 bits
  while (!Stream(values, sink, cat, widened)) {
  }
}

// One run of the statement, its rows handed over as they arrive (single-row mode) so that no result is held
// whole. False when a bigint column loaded as integer met a wider value: the caller runs it again with that
// column wide, which is the type the column would have had from a look at every row first.
bool PgStatement::Stream(const std::vector<Variant>& values, SqlResultSink& sink, const SchemaCatalog& cat,
                         std::set<int>& widened) {
  PGconn* conn = FDriver->Conn();
  Send(values);
  PendingRows rows(conn);
  if (!PQsetSingleRowMode(conn)) Fail(conn, nullptr, FText);
  auto first = rows.Next();
  if (!first) Fail(conn, nullptr, FText);
  auto failed = [&](std::unique_ptr<PgResult> r) {
    auto st = PQresultStatus(r->get());
    if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) return;
    String msg = FirstLine(PQresultErrorField(r->get(), PG_DIAG_MESSAGE_PRIMARY));
    if (msg.empty()) msg = FirstLine(PQerrorMessage(conn));
    rows.Drain();
    throw EDatabaseError(msg + "\nSQL: " + FText);
  };
  {
    auto st = PQresultStatus(first->get());
    if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) failed(std::move(first));
  }
  PGresult* res = first->get();
  const int ncol = PQnfields(res);
  std::vector<SqlColumn> cols(static_cast<size_t>(ncol));
  std::vector<Oid> oids(static_cast<size_t>(ncol));
  std::vector<int> narrowed;  // bigint columns loaded as integer
  for (int c = 0; c < ncol; ++c) {
    SqlColumn& col = cols[static_cast<size_t>(c)];
    String name = PQfname(res, c);
    auto sp = FSpelling.find(FoldCase(name));
    col.Name = sp != FSpelling.end() ? sp->second : name;
    Oid oid = oids[static_cast<size_t>(c)] = PQftype(res, c);
    int mod = PQfmod(res, c);
    switch (oid) {
      case kBool:
        col.Type = ftBoolean;
        break;
      case kInt2:
        col.Type = ftSmallint;
        break;
      case kInt4:
      case kOid:
        col.Type = ftInteger;
        break;
      case kInt8: {
        // count() and sum() of integers are bigint here and integer on SQLite: keep the narrow type while
        // every value fits, unless the schema declares the column wide.
        SqlColumn known;
        bool wide = widened.count(c) || (cat.ColumnType(col.Name, known) && known.Type == ftLargeint);
        col.Type = wide ? ftLargeint : ftInteger;
        if (!wide) narrowed.push_back(c);
        break;
      }
      case kFloat4:
      case kFloat8:
      case kNumeric:
        col.Type = ftFloat;
        break;
      case kDate:
        col.Type = ftDate;
        break;
      case kTimestamp:
      case kTimestampTz:
        col.Type = ftDateTime;
        break;
      case kTime:
        col.Type = ftTime;
        break;
      case kVarchar:
      case kBpchar:
        col.Type = ftString;
        col.Size = mod > 4 ? mod - 4 : 0;
        break;
      default:
        col.Type = ftString;
        break;
    }
  }
  sink.Columns(cols);
  // Into a cursor with exactly these columns the text values go straight into its typed cells.
  auto* cursor = dynamic_cast<SqlCursorSink*>(&sink);
  TnClientDataSet* ds = cursor ? cursor->Target() : nullptr;
  bool direct = ds && ds->FieldCount() == ncol;
  for (int c = 0; direct && c < ncol; ++c)
    direct = ds->Fields(c)->DataType() == static_cast<TFieldType>(cols[static_cast<size_t>(c)].Type);
  std::vector<int> types(static_cast<size_t>(ncol));
  for (int c = 0; c < ncol; ++c) types[static_cast<size_t>(c)] = cols[static_cast<size_t>(c)].Type;
  for (auto r = std::move(first); r; r = rows.Next()) {
    res = r->get();
    if (PQresultStatus(res) != PGRES_SINGLE_TUPLE) {
      failed(std::move(r));
      continue;  // the empty result that closes the rows
    }
    for (int c : narrowed) {
      if (PQgetisnull(res, 0, c)) continue;
      long long v = std::strtoll(PQgetvalue(res, 0, c), nullptr, 10);
      if (v >= INT_MIN && v <= INT_MAX) continue;
      widened.insert(c);
      rows.Drain();
      return false;
    }
    if (direct) {
      ds->LoadNewRow();
      for (int c = 0; c < ncol; ++c) {
        if (PQgetisnull(res, 0, c)) continue;
        LoadValue(ds, c, PQgetvalue(res, 0, c), PQgetlength(res, 0, c), types[static_cast<size_t>(c)],
                  oids[static_cast<size_t>(c)]);
      }
      ds->LoadPost();
      cursor->RowLoaded();
      continue;
    }
    std::vector<Variant> row;
    row.reserve(static_cast<size_t>(ncol));
    for (int c = 0; c < ncol; ++c) {
      if (PQgetisnull(res, 0, c)) {
        row.push_back(Null);
        continue;
      }
      row.push_back(ParseValue(PQgetvalue(res, 0, c), PQgetlength(res, 0, c), types[static_cast<size_t>(c)],
                               oids[static_cast<size_t>(c)]));
    }
    sink.Row(std::move(row));
  }
  return true;
}

int64_t PgStatement::Execute(const std::vector<Variant>& values) {
  auto r = Run(values);
  const char* n = PQcmdTuples(r->get());
  return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

bool DeferPostgresInsert(SqlStatement& statement, const std::vector<Variant>& values) {
  auto* pg = dynamic_cast<PgStatement*>(&statement);
  return pg && pg->Defer(values);
}

bool IsPostgresTarget(const String& target) {
  String t = LowerCase(Trim(target));
  if (t.rfind("postgresql://", 0) == 0 || t.rfind("postgres://", 0) == 0 || t.find("dbname=") != String::npos ||
      t.find("host=") != String::npos)
    return true;
  // A key/value text begins with a key and "=" ("user=...", "service=..."); a file name seldom does.
  size_t i = 0;
  while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_')) ++i;
  while (i > 0 && i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  return i > 0 && i < t.size() && t[i] == '=';
}

std::shared_ptr<SqlDriver> OpenPostgresDriver(const String& conninfo) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (!c) throw EDatabaseError("Não foi possível conectar ao PostgreSQL: sem memória");
  if (PQstatus(c) != CONNECTION_OK) {
    String msg = FirstLine(PQerrorMessage(c));
    PQfinish(c);
    // libpq quotes pieces of a connection text it cannot read, a misread password among them.
    auto nl = msg.find('\n');
    if (nl != String::npos) msg = Trim(msg.substr(0, nl));
    throw EDatabaseError("Não foi possível conectar ao PostgreSQL: " + ScrubTargetSecrets(msg, conninfo));
  }
  PQsetNoticeProcessor(c, IgnoreNotice, nullptr);
  PQsetClientEncoding(c, "UTF8");
  auto driver = std::make_shared<PgDriver>(c);
  driver->Exec("SET DateStyle = 'ISO, YMD'");
  driver->Exec("SET IntervalStyle = 'iso_8601'");
  driver->Exec("SET extra_float_digits = 1");
  return driver;
}
