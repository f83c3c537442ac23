// TnDMSQLDataSet: look-ups of one value, one row or a count.
#include "host/data/SQLDataSet.h"

#include "host/data/Nutildb.h"

// Builds SELECT texts by plain concatenation, runs them through Nutildb::ExecutarSQL on the
// connection Conexao picks, and reads the answer from the first row. The value and count look-ups
// free their cursor on return; PegarRegistroSQL leaves its cursor with the caller.
TnDMSQLDataSet* nDMSQLDataSet = nullptr;

TnDMSQLDataSet::TnDMSQLDataSet(TComponent* owner, TnDMConexao* conn) : TComponent(owner), FConn(conn) {}

// Resolved at each query, so a shared connection set after construction is still found; throws
// when there is neither.
TnDMConexao* TnDMSQLDataSet::Conexao() const {
  if (FConn) return FConn;
  if (!nDMConexao) throw EDatabaseError("Nenhuma conexão com o banco de dados");
  return nDMConexao;
}

Variant TnDMSQLDataSet::PegarValorCampo(const String& table, const String& fields, const String& where) {
  // The where text may end in its own ORDER BY, so the row limit goes after it.
  String sql = "SELECT " + fields + " FROM " + table + (Trim(where).empty() ? "" : " WHERE " + where) + " LIMIT 1";
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", Conexao()));
  int n = ds->FieldCount();
  if (ds->IsEmpty()) return Null;
  // One result column gives a plain value even when the text has a comma, as in COALESCE(a, b).
  if (fields.find(',') == String::npos || n == 1) return ds->Fields(0)->Value();
  std::vector<Variant> out;
  for (int i = 0; i < n; ++i) out.push_back(ds->Fields(i)->Value());
  return VarArrayOf(out);
}

int TnDMSQLDataSet::PegarQtdRegistro(const String& table, const String& field, const String& where) {
  // A blank field counts rows; a named one skips its nulls.
  String f = Trim(field).empty() ? "*" : field;
  String sql = "SELECT COUNT(" + f + ") FROM " + table + (Trim(where).empty() ? "" : " WHERE " + where);
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", Conexao()));
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsInteger();
}

// The caller owns the new cursor even when the result is False.
bool TnDMSQLDataSet::PegarRegistroSQL(TnClientDataSet*& ds, const String& select) {
  Nutildb::DestruirSQL(ds);
  ds = Nutildb::ExecutarSQL(select, Null, true, true, -1, "", Conexao());
  return !ds->IsEmpty();
}
