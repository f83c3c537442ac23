// PostgreSQL driver on libpq: prepared statements with text parameters, results typed by column OID.
#include "host/data/Postgres.h"

#include <libpq-fe.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <climits>
#include <future>
#include <map>
#include <optional>
#include <set>

#include "host/data/Binder.h"
#include "host/data/ConnectionTarget.h"
#include "host/data/CursorSink.h"
#include "host/data/Dialect.h"
#include "host/data/Field.h"
#include "host/data/SchemaCatalog.h"
#include "host/rtl/Stop.h"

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
  // A statement the user's stop cancelled.
  CheckStop();
  throw EDatabaseError(msg + (sql.empty() ? "" : "\nSQL: " + sql));
}

class PgDriver;

// The server's cancel of the query under way, for the user's stop: PQcancel may be called from a signal handler.
std::atomic<PGcancel*> runningCancel{nullptr};
void CancelOnStop() {
  if (PGcancel* c = runningCancel.load()) {
    char error[256];
    PQcancel(c, error, sizeof error);
  }
}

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
  bool Fetch(const std::vector<Variant>& values, SqlResultSink& sink, const SchemaCatalog& cat,
             std::set<int>& widened);
  void PrepareWith(const std::vector<SqlBindValue>& values, bool typed);

  std::shared_ptr<PgDriver> FDriver;
  TranslatedSql FTr;
  String FName;                        // server-side statement name, empty until prepared
  std::map<String, String> FSpelling;  // folded identifier -> as written in the text
  bool FCursorRead = false;            // a query read through a server-side cursor
  bool FTypedParams = false;           // the cursor's parameters need their types given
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
  explicit PgDriver(PGconn* c) : FConn(c), FCancel(PQgetCancel(c)) {
    runningCancel.store(FCancel);
    SetStopHook(CancelOnStop);
  }
  ~PgDriver() override {
    PGcancel* mine = FCancel;
    runningCancel.compare_exchange_strong(mine, nullptr);
    // Rows queued outside a transaction were as good as written; inside one they go with it.
    try {
      if (!InTransaction()) FlushDeferred();
      Settle();
    } catch (const std::exception&) {
    }
    PQfinish(FConn);
    if (FCancel) PQfreeCancel(FCancel);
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
    // The columns of information_schema.columns with the same type names and lengths, read from the system
    // tables: the view costs 40-100 ms of every run that opens a connection.
    const char* q =
        "select c.relname as table_name, a.attname as column_name, case when t.typtype = 'd' then case when "
        "bt.typelem <> 0 and bt.typlen = -1 then 'ARRAY' when bt.typnamespace = 'pg_catalog'::regnamespace then "
        "format_type(t.typbasetype, null) else 'USER-DEFINED' end when t.typelem <> 0 and t.typlen = -1 then "
        "'ARRAY' when t.typnamespace = 'pg_catalog'::regnamespace then format_type(a.atttypid, null) else "
        "'USER-DEFINED' end as data_type, information_schema._pg_char_max_length("
        "information_schema._pg_truetypid(a.*, t.*), information_schema._pg_truetypmod(a.*, t.*)) as "
        "character_maximum_length from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_type t on "
        "t.oid = a.atttypid left join pg_type bt on t.typtype = 'd' and bt.oid = t.typbasetype where "
        "c.relnamespace = current_schema()::regnamespace and c.relkind in ('r', 'v', 'f', 'p') and a.attnum > 0 "
        "and not a.attisdropped order by c.relname, a.attnum";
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
  PGcancel* FCancel;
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
  // A query (SELECT, or WITH without data-modifying parts) is read through a cursor in batches.
  bool first = true, with = false, writes = false;
  for (const SqlToken& t : TokenizeSql(text)) {
    if (t.Blank() || (first && t.Is("("))) continue;
    if (t.Kind == SqlTokenKind::Word) {
      FSpelling.emplace(FoldCase(t.Text), t.Text);
      if (first) FCursorRead = t.Is("select") || (with = t.Is("with"));
      writes = writes || t.Is("insert") || t.Is("update") || t.Is("delete") || t.Is("merge") || t.Is("into");
    }
    first = false;
  }
  if (writes && (with || FCursorRead)) FCursorRead = false;
}

PgStatement::~PgStatement() {
  if (FName.empty() || FDriver->InTransaction()) return;  // an aborted transaction refuses even this
  PQclear(PQexec(FDriver->Conn(), ("DEALLOCATE " + FName).c_str()));
}

// Untyped parameters let the server take each type from its context (a code bound as text against an integer
// column, a number against a text one); dates stay dates so that a date column compares with a month-end
// timestamp. Where the context says nothing (":p is null", a bare select item), all are typed.
std::vector<Oid> ParamTypes(const std::vector<SqlBindValue>& values, bool typed) {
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
  return types;
}

// The server's answer to untyped parameters it could not type from their context.
bool NeedsTypedParams(const String& sqlState) {
  return sqlState == "42P18" || sqlState == "42725" || sqlState == "42883";
}

// Parameter values as libpq takes them: texts, null for NULL.
struct BoundParams {
  std::vector<SqlBindValue> Values;
  std::vector<String> Texts;
  std::vector<const char*> Ptrs;
  explicit BoundParams(const std::vector<Variant>& values) {
    Values.reserve(values.size());
    for (const Variant& v : values) Values.push_back(ToBindValue(v));
    Texts.resize(Values.size());
    Ptrs.assign(Values.size(), nullptr);
    for (size_t i = 0; i < Values.size(); ++i) {
      const SqlBindValue& b = Values[i];
      if (b.Kind == SqlBindKind::Null) continue;
      Texts[i] = b.Kind == SqlBindKind::Integer ? std::to_string(b.Int) : b.Text;
      Ptrs[i] = Texts[i].c_str();
    }
  }
  int Count() const { return static_cast<int>(Ptrs.size()); }
  const char* const* Data() const { return Ptrs.empty() ? nullptr : Ptrs.data(); }
};

void PgStatement::PrepareWith(const std::vector<SqlBindValue>& values, bool typed) {
  std::vector<Oid> types = ParamTypes(values, typed);
  String name = FDriver->NextName();
  PgResult r(PQprepare(FDriver->Conn(), name.c_str(), FTr.Text.c_str(), static_cast<int>(types.size()),
                       types.empty() ? nullptr : types.data()));
  if (!r.Ok()) {
    if (!typed && NeedsTypedParams(r.SqlState()) && !FDriver->InTransaction()) {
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
  BoundParams b(values);
  if (FName.empty()) PrepareWith(b.Values, false);
  if (!PQsendQueryPrepared(FDriver->Conn(), FName.c_str(), b.Count(), b.Data(), nullptr, nullptr, 0))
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

// Types a result's columns for the sink and loads its rows: into a cursor with exactly these columns the text
// values go straight into its typed cells, into other sinks as Variants.
class RowLoader {
 public:
  RowLoader(SqlResultSink& sink, const std::map<String, String>& spelling, const SchemaCatalog& cat,
            std::set<int>& widened)
      : FSink(sink), FSpelling(spelling), FCat(cat), FWidened(widened) {}

  // The columns, from the first result of the run (a row, or the empty result that ends the rows).
  void Describe(const PGresult* res) {
    FCols = PQnfields(res);
    std::vector<SqlColumn> cols(static_cast<size_t>(FCols));
    FOids.assign(static_cast<size_t>(FCols), 0);
    FTypes.assign(static_cast<size_t>(FCols), 0);
    for (int c = 0; c < FCols; ++c) {
      SqlColumn& col = cols[static_cast<size_t>(c)];
      String name = PQfname(res, c);
      auto sp = FSpelling.find(FoldCase(name));
      col.Name = sp != FSpelling.end() ? sp->second : name;
      Oid oid = FOids[static_cast<size_t>(c)] = PQftype(res, c);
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
          bool wide = FWidened.count(c) || (FCat.ColumnType(col.Name, known) && known.Type == ftLargeint);
          col.Type = wide ? ftLargeint : ftInteger;
          if (!wide) FNarrowed.push_back(c);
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
      FTypes[static_cast<size_t>(c)] = col.Type;
    }
    FSink.Columns(cols);
    FCursor = dynamic_cast<SqlCursorSink*>(&FSink);
    FDs = FCursor ? FCursor->Target() : nullptr;
    bool direct = FDs && FDs->FieldCount() == FCols;
    for (int c = 0; direct && c < FCols; ++c)
      direct = FDs->Fields(c)->DataType() == static_cast<TFieldType>(cols[static_cast<size_t>(c)].Type);
    if (!direct) FDs = nullptr;
  }

  // Row i of res to the sink. False, loading nothing, when a bigint column loaded as integer meets a wider
  // value: the caller runs the statement again with that column wide, which is the type the column would
  // have had from a look at every row first.
  bool Load(const PGresult* res, int i) {
    for (int c : FNarrowed) {
      if (PQgetisnull(res, i, c)) continue;
      long long v = std::strtoll(PQgetvalue(res, i, c), nullptr, 10);
      if (v >= INT_MIN && v <= INT_MAX) continue;
      FWidened.insert(c);
      return false;
    }
    if (FDs) {
      FDs->LoadNewRow();
      for (int c = 0; c < FCols; ++c) {
        if (PQgetisnull(res, i, c)) continue;
        LoadValue(FDs, c, PQgetvalue(res, i, c), PQgetlength(res, i, c), FTypes[static_cast<size_t>(c)],
                  FOids[static_cast<size_t>(c)]);
      }
      FDs->LoadPost();
      FCursor->RowLoaded();
      return true;
    }
    std::vector<Variant> row;
    row.reserve(static_cast<size_t>(FCols));
    for (int c = 0; c < FCols; ++c) {
      if (PQgetisnull(res, i, c)) {
        row.push_back(Null);
        continue;
      }
      row.push_back(ParseValue(PQgetvalue(res, i, c), PQgetlength(res, i, c), FTypes[static_cast<size_t>(c)],
                               FOids[static_cast<size_t>(c)]));
    }
    FSink.Row(std::move(row));
    return true;
  }

 private:
  SqlResultSink& FSink;
  const std::map<String, String>& FSpelling;
  const SchemaCatalog& FCat;
  std::set<int>& FWidened;
  int FCols = 0;
  std::vector<Oid> FOids;
  std::vector<int> FTypes;
  std::vector<int> FNarrowed;  // bigint columns loaded as integer
  SqlCursorSink* FCursor = nullptr;
  TnClientDataSet* FDs = nullptr;  // the cursor loaded cell by cell, when its columns are these
};

void PgStatement::Query(const std::vector<Variant>& values, SqlResultSink& sink) {
  // Read before the connection is busy with the rows.
  const SchemaCatalog& cat = FDriver->Catalog();
  std::set<int> widened;  // bigint columns seen holding values past 32 bits
  if (FCursorRead) {
    while (!Fetch(values, sink, cat, widened)) {
    }
    return;
  }
  while (!Stream(values, sink, cat, widened)) {
  }
}

// One run of the statement, its rows handed over as they arrive (single-row mode) so that no result is held
// whole. False when a column has to be read wide (RowLoader::Load).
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
    CheckStop();
    throw EDatabaseError(msg + "\nSQL: " + FText);
  };
  {
    auto st = PQresultStatus(first->get());
    if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) failed(std::move(first));
  }
  RowLoader loader(sink, FSpelling, cat, widened);
  loader.Describe(first->get());
  for (auto r = std::move(first); r; r = rows.Next()) {
    if (PQresultStatus(r->get()) != PGRES_SINGLE_TUPLE) {
      failed(std::move(r));
      continue;  // the empty result that closes the rows
    }
    if (!loader.Load(r->get(), 0)) {
      rows.Drain();
      return false;
    }
  }
  return true;
}

// Rows a cursor hands over per round trip: about a hundred kilobytes of the register's lines, a round trip
// per thousand rows costing less than a percent of reading them.
constexpr int kFetchRows = 1000;

// One run of the statement through a server-side cursor inside a transaction (the caller's, or one of its own
// for the read), its rows fetched in batches: the client holds one batch, not the result. The transaction, the
// cursor and its first batch go to the server in one round trip; a result that fits in a batch costs no more.
// False when a column has to be read wide (RowLoader::Load) or the parameters need their types given.
bool PgStatement::Fetch(const std::vector<Variant>& values, SqlResultSink& sink, const SchemaCatalog& cat,
                        std::set<int>& widened) {
  PGconn* conn = FDriver->Conn();
  FDriver->FlushDeferred();
  CheckSqlParamCount(FText, values.size(), FTr.Params.size());
  BoundParams b(values);
  const std::vector<Oid> types = ParamTypes(b.Values, FTypedParams);
  const bool own = !FDriver->InTransaction();
  const String cursor = FDriver->NextName();
  const String declare = "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + FTr.Text;
  const String fetch = "FETCH " + std::to_string(kFetchRows) + " FROM " + cursor;

  std::unique_ptr<PgResult> error, batch;
  if (!PQenterPipelineMode(conn)) Fail(conn, nullptr, FText);
  const int sent = (own ? PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) : 1) &&
                   PQsendQueryParams(conn, declare.c_str(), b.Count(), types.empty() ? nullptr : types.data(),
                                     b.Data(), nullptr, nullptr, 0) &&
                   PQsendQueryParams(conn, fetch.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  PQpipelineSync(conn);
  // Each command's results end with a null; the sync's result closes the round. Two nulls in a row: the
  // connection is gone.
  for (int nulls = 0; nulls < 2;) {
    PGresult* r = PQgetResult(conn);
    if (!r) {
      if (PQstatus(conn) == CONNECTION_BAD) break;
      ++nulls;
      continue;
    }
    nulls = 0;
    auto res = std::make_unique<PgResult>(r);
    auto st = PQresultStatus(r);
    if (st == PGRES_PIPELINE_SYNC) break;
    if (st == PGRES_TUPLES_OK && !error)
      batch = std::move(res);
    else if (st == PGRES_FATAL_ERROR && !error)
      error = std::move(res);
  }
  PQexitPipelineMode(conn);
  if (!sent || (!batch && !error)) {
    String msg = FirstLine(PQerrorMessage(conn));
    if (own && FDriver->InTransaction()) PQclear(PQexec(conn, "ROLLBACK"));
    CheckStop();
    throw EDatabaseError(msg + "\nSQL: " + FText);
  }
  if (error) {
    if (own) PQclear(PQexec(conn, "ROLLBACK"));
    if (own && !FTypedParams && NeedsTypedParams(error->SqlState())) {
      FTypedParams = true;
      return false;
    }
    Fail(conn, error.get(), FText);
  }

  // From here on the cursor is open: a failure, the sink's included, closes it (and the read's own transaction)
  // so that the connection takes the next command as it was.
  struct Closer {
    PGconn* Conn;
    bool Own;
    String Close;
    bool Done = false;
    ~Closer() {
      if (!Done && PQstatus(Conn) == CONNECTION_OK)
        PQclear(PQexec(Conn, Own ? "ROLLBACK" : Close.c_str()));
    }
  } closer{conn, own, "CLOSE " + cursor};
  auto finish = [&] {
    closer.Done = true;
    PgResult r(PQexec(conn, own ? "COMMIT" : closer.Close.c_str()));
    if (!r.Ok()) Fail(conn, &r, FText);
  };

  RowLoader loader(sink, FSpelling, cat, widened);
  loader.Describe(batch->get());
  for (;;) {
    const PGresult* res = batch->get();
    const int n = PQntuples(res);
    for (int i = 0; i < n; ++i) {
      if (!loader.Load(res, i)) {
        finish();
        return false;
      }
    }
    if (n < kFetchRows) break;
    batch = std::make_unique<PgResult>(PQexec(conn, fetch.c_str()));
    if (PQresultStatus(batch->get()) != PGRES_TUPLES_OK) Fail(conn, batch.get(), FText);
  }
  finish();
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
  // Queries are read through cursors: planned for all their rows, as the statement alone would be.
  driver->Exec("SET cursor_tuple_fraction = 1");
  // A report's queries run for a second at most: compiling one to machine code (where the server can) costs
  // more than it saves, a second of the register's lines query at scale 30.
  driver->Exec("SET jit = off");
  return driver;
}
