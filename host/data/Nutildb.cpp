// ExecutarSQL and RefreshSQL: statements prepared once per cursor, results loaded into the cursor.
#include "host/data/Nutildb.h"

#include "host/data/CursorSink.h"
#include "host/data/Dialect.h"
#include "host/rtl/Stop.h"

namespace {

// Kept by the cursor (SetQuery) so that RefreshSQL re-runs the same prepared statement.
class SqlQueryState : public TObject {
 public:
  std::unique_ptr<SqlStatement> Stmt;
  std::shared_ptr<SqlDriver> Driver;  // keeps the engine alive as long as the statement
  std::vector<String> OrderBy;
};

class CursorSink : public SqlCursorSink {
 public:
  CursorSink(TnClientDataSet* ds, bool keepFields) : FDs(ds), FKeep(keepFields) {}

  void Columns(const std::vector<SqlColumn>& columns) override {
    // Called again when the driver restarts a fetch with wider types: the rows so far are dropped.
    if (FStarted) FDs->LoadEnd();
    FColumns = columns;
    if (!FKeep) {
      FDs->FieldDefs().Clear();
      std::vector<String> used;
      for (const SqlColumn& c : columns) {
        String name = c.Name;
        for (int k = 1; std::any_of(used.begin(), used.end(), [&](const String& u) { return SameName(u, name); }); ++k)
          name = c.Name + "_" + std::to_string(k);
        used.push_back(name);
        FDs->FieldDefs().Add(name, static_cast<TFieldType>(c.Type == ftUnknown ? ftString : c.Type), c.Size);
      }
    }
    FDs->LoadBegin(FKeep);
    FStarted = true;
  }

  void Row(std::vector<Variant>&& values) override { FDs->LoadRow(std::move(values)); }

  TnClientDataSet* Target() override { return FDs; }

  void ColumnSize(int column, int size) override {
    if (FKeep || column < 0 || column >= static_cast<int>(FColumns.size())) return;
    FColumns[static_cast<size_t>(column)].Size = size;
    FDs->LoadColumnSize(column, size);
  }

  bool Started() const { return FStarted; }

  void Finish() {
    if (!FStarted) Columns({});
    FDs->LoadEnd();
  }

  const std::vector<SqlColumn>& Cols() const { return FColumns; }

 private:
  TnClientDataSet* FDs;
  bool FKeep;
  bool FStarted = false;
  std::vector<SqlColumn> FColumns;
};

TnDMConexao* ConnOrShared(TnDMConexao* conn) {
  if (conn) return conn;
  if (!nDMConexao) throw EDatabaseError("Nenhuma conexão com o banco de dados");
  return nDMConexao;
}

void Load(TnClientDataSet* ds, SqlQueryState& q, const Variant& values, bool keepFields) {
  // Every query of a run starts here: a loop of queries (a month at a time) ends at the user's stop.
  CheckStop();
  CursorSink sink(ds, keepFields);
  try {
    q.Stmt->Query(SqlValuesOf(values), sink);
  } catch (...) {
    // The rows read before a failure midway are no result: none are left in the cursor.
    if (sink.Started()) {
      ds->LoadBegin(true);
      ds->LoadEnd();
    }
    throw;
  }
  sink.Finish();
  // The top-level ORDER BY columns are the cursor's natural order for FindKey and ranges without an index.
  std::vector<String> order;
  for (String item : q.OrderBy) {
    String name, desc;
    if (item.size() > 5 && item.compare(item.size() - 5, 5, " DESC") == 0) {
      desc = " DESC";
      item.resize(item.size() - 5);
    }
    if (!item.empty() && item[0] == '#') {
      int pos = StrToIntDef(item.substr(1), 0);
      if (pos < 1 || pos > ds->FieldCount()) break;
      name = ds->Fields(pos - 1)->FieldName();
    } else {
      TField* f = ds->FindField(item);
      if (!f) break;
      name = f->FieldName();
    }
    order.push_back(name + desc);
  }
  ds->SetNaturalOrder(order);
}

}  // namespace

namespace Nutildb {

void AbrirSQL(TnClientDataSet* ds, const String& sql, const Variant& values, TnDMConexao* conn) {
  if (!ds) throw EDatabaseError("AbrirSQL: conjunto de dados nulo");
  TnDMConexao* c = ConnOrShared(conn);
  auto q = std::make_unique<SqlQueryState>();
  q->Driver = c->Driver();
  q->Stmt = q->Driver->Prepare(sql);
  q->OrderBy = TranslateSql(sql, SqlEngine::SQLite).OrderBy;
  Load(ds, *q, values, false);
  ds->SetQuery(std::move(q));
}

TnClientDataSet* ExecutarSQL(const String& sql, const Variant& values, bool, bool, int, const String&,
                             TnDMConexao* conn, bool) {
  auto ds = std::make_unique<TnClientDataSet>(nullptr);
  AbrirSQL(ds.get(), sql, values, conn);
  return ds.release();
}

void ConsultarSQL(const String& sql, const Variant& values, SqlResultSink& sink, TnDMConexao* conn) {
  CheckStop();
  std::shared_ptr<SqlDriver> driver = ConnOrShared(conn)->Driver();
  driver->Prepare(sql)->Query(SqlValuesOf(values), sink);
}

TnClientDataSet* ExecutarSQLRO(const String& sql, const Variant& values, bool b1, bool b2, int n, const String& text,
                               TnDMConexao* conn, bool b3) {
  return ExecutarSQL(sql, values, b1, b2, n, text, conn, b3);
}

TnClientDataSetMem* ExecutarSQLMem(const String& sql, const Variant& values, TnDMConexao* conn) {
  auto ds = std::make_unique<TnClientDataSetMem>(nullptr);
  AbrirSQL(ds.get(), sql, values, conn);
  return ds.release();
}

void RefreshSQL(TnClientDataSet* ds, const Variant& values, bool) {
  if (!ds) throw EDatabaseError("RefreshSQL: conjunto de dados nulo");
  auto* q = dynamic_cast<SqlQueryState*>(ds->Query());
  if (!q) throw EDatabaseError("RefreshSQL: o conjunto de dados '" + ds->Name() + "' não veio de uma consulta SQL");
  Load(ds, *q, values, true);
}

void RefreshSQLMem(TnClientDataSetMem* ds, const Variant& values, bool b) { RefreshSQL(ds, values, b); }

TnClientDataSet* CloneCDS(const TnClientDataSet* ds, bool shared) { return ds ? ds->CloneCursor(shared) : nullptr; }
TnClientDataSetMem* CloneCDS(const TnClientDataSetMem* ds, bool shared) {
  return ds ? static_cast<TnClientDataSetMem*>(ds->CloneCursor(shared)) : nullptr;
}

void CopyDataCDS(TnClientDataSet* source, TnClientDataSet* target) {
  if (source && target) target->AppendRowsFrom(source);
}

TnClientDataSet* CDS(TObject* c) { return As<TnClientDataSet>(c); }
TnClientDataSetMem* CDSM(TObject* c) { return As<TnClientDataSetMem>(c); }

}  // namespace Nutildb
