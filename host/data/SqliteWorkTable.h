// Work tables kept in local SQLite files (TnFDTableSQLite), the host's work directory for those files, and
// the file copy the reports make of them. Work files are named <workdir>/fis-temp-<pid>-<n>.sqlite with
// "temp" nowhere else in the path, so that a report's "temp" -> "temp_<suffix>" rename always gives a new
// file; the copy refuses a file onto itself.
#pragma once

#include <memory>

#include "host/data/ClientDataSet.h"

class FISHOST_API TnFDConnectionParams {
 public:
  const String& Database() const { return FDatabase; }
  void SetDatabase(const String& path) { FDatabase = path; }

 private:
  String FDatabase;
};

class FISHOST_API TnFDConnection {
 public:
  TnFDConnectionParams& Params() { return FParams; }
  const TnFDConnectionParams& Params() const { return FParams; }

 private:
  TnFDConnectionParams FParams;
};

// A table of a work file read into a cursor: every operation of TnClientDataSet (index, FindKey, ranges,
// filters, edits) works on the rows in memory; the file is read at Open.
class FISHOST_API TnFDTableSQLite : public TnClientDataSet {
 public:
  explicit TnFDTableSQLite(TComponent* owner = nullptr);
  TnFDConnection& Connection() { return FConnection; }
  const String& TableName() const { return FTableName; }
  void SetTableName(const String& name) { FTableName = name; }
  // Reads TableName from Connection().Params().Database(); the IndexFieldNames set before stays in force.
  void Open();
  void Close() { SetActive(false); }

  // For providers: writes the rows of src (as it walks them) to table in the SQLite file path, replacing a
  // table of that name.
  static void WriteTable(TnClientDataSet* src, const String& path, const String& table);

 protected:
  TnClientDataSet* NewInstance() const override;

 private:
  TnFDConnection FConnection;
  String FTableName;
};

namespace WorkFiles {
// The run's work directory (created on first use): under $TMPDIR or /tmp, never with "temp" in its path.
FISHOST_API String Dir();
// A new work file path <Dir()>/fis-temp-<pid>-<n>.sqlite (not created).
FISHOST_API String NewFile();
// Deletes every file of the work directory and the directory; the runner calls it at the end of a run.
FISHOST_API void Cleanup();
}  // namespace WorkFiles

namespace Nutilarquivo {
// Copies src to dst. overwrite True replaces an existing dst; False refuses it. dst naming the same file as
// src raises (a report would otherwise edit the provider's own rows). Every failure raises.
FISHOST_API void CopyFile(const String& src, const String& dst, bool overwrite = true);
}  // namespace Nutilarquivo

namespace Nutildb {
FISHOST_API TnFDTableSQLite* FDTSQLite(TObject* c);  // type-tested cast; nil gives nil

// A copy of a provider list that the report owns: its own rows (emptying or editing it leaves the provider's
// list as it was) with the source's index. A table of a work file is copied as a file: a new file of the run's
// work directory, never the provider's, deleted with the copy; a copy that does not hold the rows of the
// source's cursor raises.
class FISHOST_API CopiaLista {
 public:
  explicit CopiaLista(TnClientDataSet* origem);
  ~CopiaLista();
  CopiaLista(const CopiaLista&) = delete;
  CopiaLista& operator=(const CopiaLista&) = delete;
  TnClientDataSet* get() const { return FTabela.get(); }
  TnClientDataSet* operator->() const { return FTabela.get(); }
  // The work file of the copy; "" for a memory table.
  const String& Arquivo() const { return FArquivo; }

 private:
  std::unique_ptr<TnClientDataSet> FTabela;
  String FArquivo;
};
}  // namespace Nutildb
