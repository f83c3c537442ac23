// TnDMConexao: opening a database by target text, statements, scripts and transactions.
#include "host/data/Connection.h"

#include <algorithm>
#include <cctype>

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

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "scheme://user:secret@host...": the password runs from the first ':' of the user information to the last
// '@' before a blank, since a password written with an unencoded '/' or '@' is a password all the same.
String MaskUriPasswords(const String& s) {
  String out;
  size_t from = 0;
  for (size_t at = s.find("://"); at != String::npos; at = s.find("://", from)) {
    size_t start = at + 3;
    size_t end = start;
    while (end < s.size() && !IsBlank(s[end])) ++end;
    const size_t last = s.rfind('@', end - 1);
    const size_t colon = s.find(':', start);
    out += s.substr(from, start - from);
    if (last != String::npos && last >= start && colon < last) {
      out += s.substr(start, colon + 1 - start) + "***";
      from = last;
    } else {
      from = start;
    }
  }
  return out + s.substr(from);
}

// "password=secret", "password = 'a \' b'", "&password=secret": the value up to a blank or '&', or the whole
// quoted value (libpq escapes a quote inside it with a backslash).
String MaskKeyPasswords(const String& s) {
  static const String kKey = "password";
  const String folded = LowerCase(s);
  String out;
  size_t from = 0;
  for (size_t k = folded.find(kKey); k != String::npos; k = folded.find(kKey, k + 1)) {
    if (k < from) continue;
    if (k > 0 && (std::isalnum(static_cast<unsigned char>(s[k - 1])) || s[k - 1] == '_')) continue;
    size_t p = k + kKey.size();
    while (p < s.size() && IsBlank(s[p])) ++p;
    if (p >= s.size() || s[p] != '=') continue;
    ++p;
    while (p < s.size() && IsBlank(s[p])) ++p;
    size_t v = p;
    if (p < s.size() && s[p] == '\'') {
      ++p;
      while (p < s.size() && s[p] != '\'') p += s[p] == '\\' ? 2 : 1;
      p = std::min(p + 1, s.size());
    } else {
      while (p < s.size() && !IsBlank(s[p]) && s[p] != '&') ++p;
    }
    if (p == v) continue;
    out += s.substr(from, v - from) + "***";
    from = p;
  }
  return out + s.substr(from);
}

}  // namespace

String MaskConnectionPasswords(const String& text) { return MaskKeyPasswords(MaskUriPasswords(text)); }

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
void TnDMConexao::LockForWrite(int64_t key, int waitMs) { FDriver->LockForWrite(key, waitMs); }
bool TnDMConexao::CanWrite(const String& table) { return FDriver->CanWrite(table); }

const SchemaCatalog& TnDMConexao::Catalog() const { return FDriver->Catalog(); }

namespace Ndmconexao_u {
int PegarTipoCon() {
  if (!nDMConexao) throw EDatabaseError("Nenhuma conexão com o banco de dados");
  return nDMConexao->TipoBanco();
}
}  // namespace Ndmconexao_u
