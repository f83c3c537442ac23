// The row of a dated option table in force at a reference date.
#include "host/fiscal/OpcaoDatada.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// "1", 1 or true.
bool FlagSet(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return false;
  // Booleans are answered here because the text test below accepts nothing but "1".
  if (v.VarType() == TVarType::varBoolean) return v.AsBoolean();
  return Trim(v.AsString()) == "1";
}

}  // namespace

TnUtilOpcaoDatada::TnUtilOpcaoDatada(String table, String dateColumn, bool withEstab)
    : FTable(std::move(table)), FDateColumn(std::move(dateColumn)), FWithEstab(withEstab) {}

TnUtilOpcaoDatada::~TnUtilOpcaoDatada() = default;

void TnUtilOpcaoDatada::Invalidate() { FRow.reset(); }

void TnUtilOpcaoDatada::SetCodigoEmpresa(int code) {
  FCodigoEmpresa = code;
  Invalidate();
}

void TnUtilOpcaoDatada::SetCodigoEstab(int code) {
  FCodigoEstab = code;
  Invalidate();
}

// The time of day is cut, so options are compared by whole days.
void TnUtilOpcaoDatada::SetDataOpcao(TDateTime date) {
  FData = DateOf(date);
  Invalidate();
}

void TnUtilOpcaoDatada::LimparChave() {
  FCodigoEmpresa = FCodigoEstab = 0;
  FData = TDateTime();
  Invalidate();
}

// The caller owns the returned cursor; both users put it in a unique_ptr. Newest first means the
// first row is the one in force: with options of 1 January and 1 June, 15 March yields only
// January's row. The result may be empty.
TnClientDataSet* TnUtilOpcaoDatada::RowsUpTo(TDateTime date) {
  // Table and column names are the class's own constants, never outside text.
  String sql = "select * from " + FTable + " where CODIGOEMPRESA = :pCodigoEmpresa";
  std::vector<Variant> values{FCodigoEmpresa};
  if (FWithEstab) {
    sql += " and CODIGOESTAB = :pCodigoEstab";
    // Values are added in the order in which their parameters appear in the SQL: company,
    // establishment if used, date. Keep the two in step.
    values.emplace_back(FCodigoEstab);
  }
  sql += " and " + FDateColumn + " <= :pData order by " + FDateColumn + " desc";
  values.emplace_back(TDateTime(DateOf(date)));
  TnClientDataSet* rows = Nutildb::ExecutarSQL(sql, VarArrayOf(values));
  rows->First();
  return rows;
}

// Queries on first use and then keeps the result, even an empty one, so a company without options
// is not queried again. The pointer stays valid only until the next setter or LimparChave.
TnClientDataSet* TnUtilOpcaoDatada::Row() {
  if (!FRow) FRow.reset(RowsUpTo(FData));
  return FRow.get();
}

bool TnUtilOpcaoDatada::ExisteOpcao() { return !Row()->IsEmpty(); }

Variant TnUtilOpcaoDatada::Valor(const String& column) {
  TnClientDataSet* r = Row();
  if (r->IsEmpty()) return Null;
  return r->FieldByName(column)->AsVariant();
}

// Queries on every call and frees the cursor on return; for repeated reads at one date,
// SetDataOpcao with Valor costs a single query.
Variant TnUtilOpcaoDatada::ValorEm(const String& column, TDateTime date) {
  std::unique_ptr<TnClientDataSet> rows(RowsUpTo(date));
  if (rows->IsEmpty()) return Null;
  return rows->FieldByName(column)->AsVariant();
}

bool TnUtilOpcaoDatada::ValorFlagEm(const String& column, TDateTime date) { return FlagSet(ValorEm(column, date)); }

bool TnUtilOpcaoDatada::VigoraEntre(const String& flagColumn, TDateTime start, TDateTime end) {
  if (DateOf(end) < DateOf(start)) return false;
  // The row in force on the first day, then every row that starts later within the range.
  std::unique_ptr<TnClientDataSet> rows(RowsUpTo(end));
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (FlagSet(rows->FieldByName(flagColumn)->AsVariant())) return true;
    // Tested after the flag, so the row already in force on the first day still counts. Anything
    // older was replaced by then: for rows of 1 January (flag 1) and 1 March (flag 0) and a range
    // starting 10 March, the loop stops at March and answers false.
    if (DateOf(rows->FieldByName(FDateColumn)->AsDateTime()) <= DateOf(start)) break;
  }
  return false;
}

int TnUtilOpcaoDatada::ValorInteiro(const String& column, int def) {
  return Xorbfuncoes_u::VarToIntDef(Valor(column), def);
}

bool TnUtilOpcaoDatada::ValorFlag(const String& column) { return FlagSet(Valor(column)); }
