// SQLite work tables, the work directory and the work-file copy.
#include "host/data/SqliteWorkTable.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/data/SchemaCatalog.h"

namespace fs = std::filesystem;

namespace {

// Tables move between memory cursors and SQLite files: WriteTable turns a cursor's rows into a
// table, and Open reads a table back and then lets go of the file. Names that end up in SQL text
// are checked first, because an identifier cannot be bound as a parameter. Paths come from
// WorkFiles, which keeps the current directory in process-wide state until Cleanup forgets it.
// CopiaLista joins these parts: new path, file copy, open, row count check, and removal in its
// destructor.
bool IsIdentifier(const String& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

String gWorkDir;
// Cleanup does not set this back, so a later work directory gets new file names too.
int gWorkCounter = 0;

// The declared type is what lets a date or a 64-bit key come back as such when the table is read.
// Text of size 20 becomes VARCHAR(20), text without a size TEXT.
String SqlType(const TField* f) {
  switch (f->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
      return "INTEGER";
    case ftLargeint:
      return "BIGINT";
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return "DOUBLE PRECISION";
    case ftDate:
      return "DATE";
    case ftDateTime:
    case ftTime:
      return "TIMESTAMP";
    default:
      return f->Size() > 0 ? "VARCHAR(" + std::to_string(f->Size()) + ")" : "TEXT";
  }
}

}  // namespace

TnFDTableSQLite::TnFDTableSQLite(TComponent* owner) : TnClientDataSet(owner) {}

// The new table is blank: connection path and table name are not carried over.
TnClientDataSet* TnFDTableSQLite::NewInstance() const { return new TnFDTableSQLite(nullptr); }

void TnFDTableSQLite::Open() {
  const String& path = FConnection.Params().Database();
  if (!IsIdentifier(FTableName)) throw EDatabaseError("Nome de tabela inválido: '" + FTableName + "'");
  auto conn = TnDMConexao::Open(path, false);
  if (!conn->Catalog().HasTable(FTableName))
    throw EDatabaseError("Tabela " + FTableName + " não encontrada em " + path);
  // Held in a local across the load and applied again to the loaded rows.
  String index = GetIndexFieldNames();
  Nutildb::AbrirSQL(this, "select * from " + FTableName, Null, conn.get());
  SetQuery(nullptr);  // the file may be removed; the rows stay
  if (!index.empty()) SetIndexFieldNames(index);
  First();
}

// Every name is checked before the file is opened, so a bad one creates nothing on disk. src is
// left past its last row.
void TnFDTableSQLite::WriteTable(TnClientDataSet* src, const String& path, const String& table) {
  if (!src) throw EDatabaseError("WriteTable: conjunto de dados nulo");
  if (!IsIdentifier(table)) throw EDatabaseError("Nome de tabela inválido: '" + table + "'");
  for (int i = 0; i < src->FieldCount(); ++i)
    if (!IsIdentifier(src->Fields(i)->FieldName()))
      throw EDatabaseError("Nome de coluna inválido para tabela de trabalho: '" + src->Fields(i)->FieldName() + "'");
  auto conn = TnDMConexao::Open(path, true);
  String ddl = "drop table if exists " + table + "; create table " + table + " (";
  String ins = "insert into " + table + " values (";
  // Fields CODIGO and NOME (size 20) give "CODIGO INTEGER, NOME VARCHAR(20)" and ":p0, :p1"; the
  // values below must follow the same field order.
  for (int i = 0; i < src->FieldCount(); ++i) {
    ddl += (i ? ", " : "") + src->Fields(i)->FieldName() + " " + SqlType(src->Fields(i));
    ins += (i ? ", :p" : ":p") + std::to_string(i);
  }
  conn->ExecScript(ddl + ")");
  ins += ")";
  // One transaction spans all the inserts: a failing row undoes those before it, and the error
  // goes on to the caller.
  conn->StartTransaction();
  try {
    for (src->First(); !src->Eof(); src->Next()) {
      std::vector<Variant> values;
      for (int i = 0; i < src->FieldCount(); ++i) {
        TField* f = src->Fields(i);
        values.push_back(f->IsNull() ? Null : f->AsVariant());
      }
      conn->ExecSQL(ins, VarArrayOf(values));
    }
    conn->CommitAll();
  } catch (...) {
    conn->RollBack();
    throw;
  }
}

namespace WorkFiles {

String Dir() {
  // If the remembered directory was deleted meanwhile, a new one is made.
  if (!gWorkDir.empty() && fs::is_directory(gWorkDir)) return gWorkDir;
  String base = "/tmp";
  // An empty TMPDIR counts as unset.
  if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
  if (LowerCase(base).find("temp") != String::npos) base = "/tmp";  // the copy rule needs a "temp"-free path
  // A folder this process creates itself: one left behind by a killed process of the same pid would otherwise
  // be taken over with its files.
  const String prefix = base + "/fisrep-work-" + std::to_string(::getpid()) + "-";
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    const String dir = prefix + std::to_string(n);
    // An existing directory gives false without an error, so the loop tries the next number: with
    // -0 and -1 taken, -2 is made.
    if (fs::create_directory(dir, ec)) {
      gWorkDir = dir;
      return gWorkDir;
    }
    if (ec) throw EDatabaseError("Não foi possível criar o diretório de trabalho " + dir + ": " + ec.message());
  }
  throw EDatabaseError("Não foi possível criar o diretório de trabalho " + prefix + "*: mil diretórios já existem");
}

String NewFile() {
  return Dir() + "/fis-temp-" + std::to_string(::getpid()) + "-" + std::to_string(++gWorkCounter) + ".sqlite";
}

void Cleanup() {
  if (gWorkDir.empty()) return;
  std::error_code ec;
  fs::remove_all(gWorkDir, ec);
  // The next Dir call starts over, even if the removal failed.
  gWorkDir.clear();
}

}  // namespace WorkFiles

namespace Nutilarquivo {

void CopyFile(const String& src, const String& dst, bool overwrite) {
  std::error_code ec;
  if (!fs::exists(src, ec)) throw Exception("Arquivo não encontrado: " + src);
  // Equal strings are caught first; equivalent then finds one file behind two spellings or links,
  // which needs dst to exist.
  if (src == dst || (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)))
    throw Exception("Cópia de um arquivo sobre ele mesmo recusada: " + src);
  // With none, an existing dst makes copy_file fail, and that raises below.
  auto opt = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  if (!fs::copy_file(src, dst, opt, ec) || ec)
    throw Exception("Não foi possível copiar " + src + " para " + dst + (ec ? ": " + ec.message() : ""));
}

}  // namespace Nutilarquivo

namespace Nutildb {
TnFDTableSQLite* FDTSQLite(TObject* c) { return As<TnFDTableSQLite>(c); }

CopiaLista::CopiaLista(TnClientDataSet* origem) {
  auto* tabela = dynamic_cast<TnFDTableSQLite*>(origem);
  // Without a database path there is no file to copy, so such a table is cloned like a memory
  // list.
  if (!tabela || tabela->Connection().Params().Database().empty()) {
    FTabela.reset(origem->CloneCursor(false));
    FTabela->SetIndexFieldNames(origem->GetIndexFieldNames());
    return;
  }
  // A new file of the work directory: emptying the copy can never reach the provider's rows.
  FArquivo = WorkFiles::NewFile();
  Nutilarquivo::CopyFile(tabela->Connection().Params().Database(), FArquivo, true);
  auto copia = std::make_unique<TnFDTableSQLite>();
  copia->Connection().Params().SetDatabase(FArquivo);
  copia->SetTableName(tabela->TableName());
  copia->SetIndexFieldNames(tabela->GetIndexFieldNames());
  copia->Open();
  FTabela = std::move(copia);
  // The file holds what the provider last wrote: rows it changed in memory since then would be lost here.
  std::unique_ptr<TnClientDataSet> todas(tabela->CloneCursor(true));
  // The file holds rows that a filter on the provider may hide: 3 rows filtered down to 1 must
  // still count as 3.
  todas->SetFiltered(false);
  if (FTabela->RecordCount() != todas->RecordCount())
    throw Exception("A cópia de trabalho da lista não confere com o original: " + FArquivo);
}

CopiaLista::~CopiaLista() {
  // The table goes before its file. The error_code overload below keeps a failed removal from
  // throwing out of the destructor.
  FTabela.reset();
  if (FArquivo.empty()) return;
  std::error_code ec;
  fs::remove(FArquivo, ec);
}
}  // namespace Nutildb
