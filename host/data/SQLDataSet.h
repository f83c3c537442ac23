// TnDMSQLDataSet: single-value look-ups spliced from table, field list and condition texts.
#pragma once

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"

class FISHOST_API TnDMSQLDataSet : public TComponent {
 public:
  explicit TnDMSQLDataSet(TComponent* owner = nullptr, TnDMConexao* conn = nullptr);
  // SELECT <fields> FROM <table> WHERE <where>, first row: the value, a Variant array when fields holds
  // commas, or Null when no row matches. The three texts are spliced verbatim (report-built SQL).
  Variant PegarValorCampo(const String& table, const String& fields, const String& where);
  // SELECT COUNT(<field>) FROM <table> WHERE <where>.
  int PegarQtdRegistro(const String& table, const String& field, const String& where);
  // Runs select into a new caller-owned cursor (the old one in ds is freed); True when it has a row.
  bool PegarRegistroSQL(TnClientDataSet*& ds, const String& select);

  TnDMConexao* Conexao() const;  // the given connection or else the shared one

 private:
  TnDMConexao* FConn = nullptr;
};

FISHOST_API extern TnDMSQLDataSet* nDMSQLDataSet;  // set with nDMConexao by the runner
