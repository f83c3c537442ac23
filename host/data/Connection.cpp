// TnDMConexao: opening a database by target text, statements, scripts and transactions.
#include "host/data/Connection.h"

#include "host/data/Binder.h"
#include "host/data/Nutildb.h"
#include "host/data/Postgres.h"
#include "host/data/SchemaCatalog.h"
#include "host/data/Sqlite.h"

TnDMConexao* nDMConexao = nullptr;

SqlStatement::~SqlStatement() = default;
SqlDriver::~SqlDriver() = default;

std::vector<Variant> SqlValuesOf(const Variant& values) {
  if (values.IsArray()) return values.Items();
  if (values.IsNull() || values.IsEmpty()) return {};
  return {values};
}

std::unique_ptr<TnDMConexao> TnDMConexao::Open(const String& target, bool create) {
  if (Trim(target).empty()) throw EDatabaseError("Banco de dados não informado");
  std::shared_ptr<SqlDriver> driver =
      IsPostgresTarget(target) ? OpenPostgresDriver(target) : OpenSqliteDriver(target, create);
  auto conn = std::make_unique<TnDMConexao>(std::move(driver));
  conn->FTarget = target;
  return conn;
}

TnDMConexao::TnDMConexao(std::shared_ptr<SqlDriver> driver, TComponent* owner)
    : TComponent(owner), FDriver(std::move(driver)) {
  if (!FDriver) throw EDatabaseError("Conexão sem driver");
}

TnDMConexao::~TnDMConexao() {
  if (nDMConexao == this) nDMConexao = nullptr;
}

int TnDMConexao::TipoBanco() const { return FDriver->Kind(); }

void TnDMConexao::ExecScript(const String& sql) {
  FExecCache.clear();  // DDL may change what the cached statements refer to
  FDriver->ExecScript(sql);
  FDriver->RefreshCatalog();
}

void TnDMConexao::ExecSQL(const String& sql, const Variant& values) { ExecSQLCount(sql, values); }

int64_t TnDMConexao::ExecSQLCount(const String& sql, const Variant& values) {
  auto it = FExecCache.find(sql);
  if (it == FExecCache.end()) {
    if (FExecCache.size() >= 64) FExecCache.clear();
    it = FExecCache.emplace(sql, FDriver->Prepare(sql)).first;
  }
  return it->second->Execute(SqlValuesOf(values));
}

TnClientDataSet* TnDMConexao::ExecuteQuery(const String& sql) {
  auto ds = std::make_unique<TnClientDataSet>(nullptr);
  Nutildb::AbrirSQL(ds.get(), sql, Null, this);
  return ds.release();
}

TnClientDataSet* TnDMConexao::ExecuteQueryView(const String& sql) { return ExecuteQuery(sql); }

void TnDMConexao::StartTransaction(int, bool, bool) {
  if (!FDriver->InTransaction()) FDriver->Begin();
}
void TnDMConexao::CommitAll(int) { FDriver->Commit(); }
void TnDMConexao::RollBack(int) { FDriver->Rollback(); }
void TnDMConexao::CommitRO(int) {}
void TnDMConexao::StartTransactionRO(int) {}
bool TnDMConexao::InTransaction() const { return FDriver->InTransaction(); }

const SchemaCatalog& TnDMConexao::Catalog() const { return FDriver->Catalog(); }

namespace Ndmconexao_u {
int PegarTipoCon() {
  if (!nDMConexao) throw EDatabaseError("Nenhuma conexão com o banco de dados");
  return nDMConexao->TipoBanco();
}
}  // namespace Ndmconexao_u
