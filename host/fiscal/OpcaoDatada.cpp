// The row of a dated option table in force at a reference date.
#include "host/fiscal/OpcaoDatada.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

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

void TnUtilOpcaoDatada::SetDataOpcao(TDateTime date) {
  FData = DateOf(date);
  Invalidate();
}

void TnUtilOpcaoDatada::LimparChave() {
  FCodigoEmpresa = FCodigoEstab = 0;
  FData = TDateTime();
  Invalidate();
}

TnClientDataSet* TnUtilOpcaoDatada::Row() {
  if (FRow) return FRow.get();
  // Table and column names are the class's own constants, never outside text.
  String sql = "select * from " + FTable + " where CODIGOEMPRESA = :pCodigoEmpresa";
  std::vector<Variant> values{FCodigoEmpresa};
  if (FWithEstab) {
    sql += " and CODIGOESTAB = :pCodigoEstab";
    values.emplace_back(FCodigoEstab);
  }
  sql += " and " + FDateColumn + " <= :pData order by " + FDateColumn + " desc";
  values.emplace_back(FData);
  FRow.reset(Nutildb::ExecutarSQL(sql, VarArrayOf(values)));
  FRow->First();
  return FRow.get();
}

bool TnUtilOpcaoDatada::ExisteOpcao() { return !Row()->IsEmpty(); }

Variant TnUtilOpcaoDatada::Valor(const String& column) {
  TnClientDataSet* r = Row();
  if (r->IsEmpty()) return Null;
  return r->FieldByName(column)->AsVariant();
}

int TnUtilOpcaoDatada::ValorInteiro(const String& column, int def) {
  return Xorbfuncoes_u::VarToIntDef(Valor(column), def);
}

bool TnUtilOpcaoDatada::ValorFlag(const String& column) {
  Variant v = Valor(column);
  if (v.IsNull()) return false;
  if (v.VarType() == TVarType::varBoolean) return v.AsBoolean();
  return Trim(v.AsString()) == "1";
}
