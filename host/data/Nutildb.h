// Running report SQL into cursors: ExecutarSQL and its variants, RefreshSQL on the same cursor,
// DestruirSQL and the type-tested casts of module components.
#pragma once

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"

class TnFDTableSQLite;
class TnDMClientDataSet;

namespace Nutildb {

// A new caller-owned cursor with every row, on the first row. values: VarArrayOf(...) or Null. The flags and
// n are accepted and ignored (every combination gives the same result). conn nil = the shared connection.
FISHOST_API TnClientDataSet* ExecutarSQL(const String& sql, const Variant& values, bool b1 = true, bool b2 = true,
                                         int n = -1, const String& text = "", TnDMConexao* conn = nullptr,
                                         bool b3 = true);
FISHOST_API TnClientDataSetMem* ExecutarSQLMem(const String& sql, const Variant& values, TnDMConexao* conn = nullptr);
FISHOST_API TnClientDataSet* ExecutarSQLRO(const String& sql, const Variant& values, bool b1 = true, bool b2 = true,
                                           int n = -1, const String& text = "", TnDMConexao* conn = nullptr,
                                           bool b3 = true);
// Runs sql with its values into a caller's sink (a SqlCursorSink gets typed cells where the driver can).
FISHOST_API void ConsultarSQL(const String& sql, const Variant& values, SqlResultSink& sink,
                              TnDMConexao* conn = nullptr);
// Re-runs the cursor's own text with new values on the same object: fields, index and filter stay.
FISHOST_API void RefreshSQL(TnClientDataSet* ds, const Variant& values, bool b = true);
FISHOST_API void RefreshSQLMem(TnClientDataSetMem* ds, const Variant& values, bool b = true);
// Runs sql into an existing cursor, replacing its fields and rows (the main data set, work cursors).
FISHOST_API void AbrirSQL(TnClientDataSet* ds, const String& sql, const Variant& values, TnDMConexao* conn = nullptr);

// Frees and sets nil; nil accepted. A module's component leaves its module.
template <class T>
void DestruirSQL(T*& ds) {
  FreeAndNil(ds);
}

// A caller-owned copy of the cursor (nil gives nil), of its dynamic class and with its index. shared: a second
// cursor on the same rows, moved, ranged and filtered on its own. Otherwise a deep copy whose rows are its own: it
// outlives the source and the module that owns it, and a re-run of that module leaves it as it was.
FISHOST_API TnClientDataSet* CloneCDS(const TnClientDataSet* ds, bool shared = true);
FISHOST_API TnClientDataSetMem* CloneCDS(const TnClientDataSetMem* ds, bool shared = true);

// Appends copies of every row of source (as it walks them) to target, columns matched by name.
FISHOST_API void CopyDataCDS(TnClientDataSet* source, TnClientDataSet* target);

// Type-tested casts; nil gives nil, another class raises EInvalidCast.
FISHOST_API TnClientDataSet* CDS(TObject* c);
FISHOST_API TnClientDataSetMem* CDSM(TObject* c);

// Host data modules (host/data/DMClientDataSet.h): the run's one module of that registered class, created on
// first use and owned by the host, so that the producers and the reports share its data set. The texts and
// flags are accepted and ignored. Unknown name: Exception "Módulo não registrado: <name>".
FISHOST_API TnDMClientDataSet* PrepararDM(const String& className, const String& text = "", bool b1 = false,
                                          bool b2 = true, const String& text2 = "");

}  // namespace Nutildb
