// The database connection the reports read through (TnDMConexao) and the driver interface behind it:
// one SQLite file or one PostgreSQL database, the report SQL translated per engine and bound by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/rtl/Classes.h"
#include "host/rtl/Variant.h"

class TnClientDataSet;
class SchemaCatalog;

// Column description of a result, as the driver types it.
struct SqlColumn {
  String Name;
  int Type = 1;  // TFieldType ordinal
  int Size = 0;  // strings: declared length, 0 when unknown
};

// Receives a result: the columns once, then each row. Values are already converted to the column
// types (dates as TDateTime, integers as int/int64, amounts as double, texts as String, Null).
class SqlResultSink {
 public:
  virtual ~SqlResultSink() = default;
  virtual void Columns(const std::vector<SqlColumn>& columns) = 0;
  virtual void Row(std::vector<Variant>&& values) = 0;
};

// A prepared statement of one driver. Values are given per distinct parameter name (the binder's order).
class FISHOST_API SqlStatement {
 public:
  virtual ~SqlStatement();
  const String& Text() const { return FText; }
  virtual void Query(const std::vector<Variant>& values, SqlResultSink& sink) = 0;
  virtual int64_t Execute(const std::vector<Variant>& values) = 0;  // rows changed

 protected:
  String FText;  // the SQL as the report gave it
};

class FISHOST_API SqlDriver {
 public:
  virtual ~SqlDriver();
  virtual int Kind() const = 0;  // 1 SQLite, 3 PostgreSQL
  virtual std::unique_ptr<SqlStatement> Prepare(const String& sql) = 0;
  virtual void ExecScript(const String& sql) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;
  // Opens a write transaction (or keeps the one open) that no other writer of the same key can enter until it
  // ends: SQLite takes its write lock on the whole file, waiting up to waitMs for it; PostgreSQL takes a
  // transaction-scoped advisory lock on the key only, waiting as long as the server lets it.
  virtual void LockForWrite(int64_t key, int waitMs) = 0;
  // Whether this connection may change the table (the file is writable; the role has the rights).
  virtual bool CanWrite(const String& table) = 0;
  virtual const SchemaCatalog& Catalog() = 0;
  virtual void RefreshCatalog() = 0;
};

class FISHOST_API TnDMConexao : public TComponent {
 public:
  // target: an SQLite file path, "postgresql://user@host/db" or a libpq "host=... dbname=..." string.
  // An SQLite file that does not exist is an error unless create is true (init-demo, schema).
  static std::unique_ptr<TnDMConexao> Open(const String& target, bool create = false);
  explicit TnDMConexao(std::shared_ptr<SqlDriver> driver, TComponent* owner = nullptr);
  ~TnDMConexao() override;

  int TipoBanco() const;               // 1 SQLite, 3 PostgreSQL
  void ExecScript(const String& sql);  // several ';'-separated statements, no parameters (DDL)
  void ExecSQL(const String& sql, const Variant& values = Null);   // one statement, bound by the distinct-name rule
  int64_t ExecSQLCount(const String& sql, const Variant& values);  // as ExecSQL, returns the rows changed
  // Raw text, no parameters; caller owns the cursor.
  TnClientDataSet* ExecuteQuery(const String& sql);
  TnClientDataSet* ExecuteQueryView(const String& sql);

  void StartTransaction(int id = 1, bool rw = true, bool b = false);
  void CommitAll(int id = 1);
  void RollBack(int id = 1);
  // Reads run in autocommit, so they always see committed data: the read-only transaction calls are harmless.
  void CommitRO(int id = 1);
  void StartTransactionRO(int id = 1);
  bool InTransaction() const;
  void LockForWrite(int64_t key, int waitMs);
  bool CanWrite(const String& table);

  // The schema as the driver read it; re-read after DDL through ExecScript.
  const SchemaCatalog& Catalog() const;
  const std::shared_ptr<SqlDriver>& Driver() const { return FDriver; }
  const String& Target() const { return FTarget; }

 private:
  std::shared_ptr<SqlDriver> FDriver;
  String FTarget;
  // Prepared statements of ExecSQL by text: loaders run the same insert thousands of times.
  std::map<String, std::unique_ptr<SqlStatement>> FExecCache;
};

FISHOST_API extern TnDMConexao* nDMConexao;  // the shared connection the reports read through; set by the runner

namespace Ndmconexao_u {
FISHOST_API int PegarTipoCon();  // TipoBanco of the shared connection
}

// The text with every database password replaced by "***": the password of a URI's user information
// ("postgresql://user:secret@host" -> "postgresql://user:***@host") and the value of a password key
// ("password=secret", "password = 'a b'", "?password=secret&..."). For any text that may quote a target.
FISHOST_API String MaskConnectionPasswords(const String& text);

// Values of a call (VarArrayOf(...), a single value, Null or Unassigned) as the list the binder takes.
FISHOST_API std::vector<Variant> SqlValuesOf(const Variant& values);
