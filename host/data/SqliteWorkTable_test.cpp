// Work tables in SQLite files, the "temp" copy rule the reports apply, and the work directory clean-up.
#include "host/data/SqliteWorkTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"

namespace {

// The tests write a small cursor to a work file, read it back or copy it, and check that changes
// on one side do not show on the other. SampleRows supplies codes in the order 3, 1, 2, with VALOR
// null for code 2, so index order can be told from written order and null from zero. The work
// directory is shared by the whole process: a test that calls Cleanup removes all that is in it,
// while the CopiaLista tests delete just their own provider file.
std::unique_ptr<TnClientDataSet> SampleRows() {
  auto ds = std::make_unique<TnClientDataSet>(nullptr);
  ds->FieldDefs().Add("CODIGO", ftInteger);
  ds->FieldDefs().Add("NOME", ftString, 20);
  ds->FieldDefs().Add("DATA", ftDate);
  ds->FieldDefs().Add("VALOR", ftFloat);
  ds->CreateDataSet();
  for (int i : {3, 1, 2}) {
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(i);
    ds->FieldByName("NOME")->SetAsString("Item " + std::to_string(i));
    ds->FieldByName("DATA")->SetAsDateTime(EncodeDate(2024, 1, i));
    if (i != 2) ds->FieldByName("VALOR")->SetAsFloat(i * 1.5);
    ds->Post();
  }
  return ds;
}

TEST(SqliteWorkTable, ProviderWritesReportCopiesAndReadsTheCopy) {
  String file = WorkFiles::NewFile();
  // A second "temp" in the path would be renamed as well by the replace-all below, and the copy
  // would point into a directory that does not exist.
  EXPECT_EQ(LowerCase(file).find("temp"), LowerCase(file).rfind("temp"));  // exactly once
  auto rows = SampleRows();
  TnFDTableSQLite::WriteTable(rows.get(), file, "cdsImposto");

  // What the reports do: every "temp" of the path becomes "temp_<suffix>", copy, open on the copy.
  String copy = StringReplace(file, "temp", "temp_ImpICMS", rfReplaceAll);
  // With pid 4711 and counter 1, fis-temp-4711-1.sqlite is copied to
  // fis-temp_ImpICMS-4711-1.sqlite in the same directory.
  Nutilarquivo::CopyFile(file, copy, true);
  TnFDTableSQLite t;
  t.Connection().Params().SetDatabase(copy);
  t.SetTableName("cdsImposto");
  t.SetIndexFieldNames("CODIGO");
  t.Open();
  ASSERT_EQ(t.RecordCount(), 3);
  // Open ends on the first row in index order; in written order this would be 3.
  EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 1);
  // The column was declared DATE by WriteTable, and that brings the field type back.
  EXPECT_EQ(t.FieldByName("DATA")->DataType(), ftDate);
  // FindKey moves to code 2, the row written without a VALOR; the null check and the Delete below
  // both act on it.
  EXPECT_TRUE(t.FindKey({2}));
  EXPECT_TRUE(t.FieldByName("VALOR")->IsNull());
  t.Delete();  // the copy's rows, not the provider's
  EXPECT_EQ(t.RecordCount(), 2);
  TnFDTableSQLite again;
  again.Connection().Params().SetDatabase(file);
  // Written as cdsImposto: the table is found whatever the case of its name.
  again.SetTableName("CDSIMPOSTO");
  again.Open();
  EXPECT_EQ(again.RecordCount(), 3);
  EXPECT_EQ(Nutildb::FDTSQLite(&again), &again);
  // rows is a plain client data set, so the cast raises instead of giving null.
  EXPECT_THROW(Nutildb::FDTSQLite(rows.get()), EInvalidCast);

  WorkFiles::Cleanup();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(SqliteWorkTable, AFolderLeftByAKilledProcessOfTheSamePidIsNotTakenOver) {
  namespace fs = std::filesystem;
  // Forgets any directory of an earlier test, so the next Dir call makes a new one.
  WorkFiles::Cleanup();
  const String left = WorkFiles::Dir();
  { std::ofstream(left + "/fis-temp-" + std::to_string(::getpid()) + "-1.sqlite") << "left behind"; }
  // As a killed process leaves it: the folder stays, this process no longer knows it.
  fs::rename(left, left + ".aside");
  // With the folder moved aside there is nothing to delete, so this just clears the remembered
  // path. Moving the folder back then leaves one that Dir does not know.
  WorkFiles::Cleanup();
  fs::rename(left + ".aside", left);
  // The number of left is taken, so Dir goes on to the next free one: after -0 comes -1.
  const String fresh = WorkFiles::Dir();
  EXPECT_NE(fresh, left);
  EXPECT_TRUE(fs::is_empty(fresh));
  WorkFiles::Cleanup();
  // Cleanup knew only fresh, so left has to be removed here.
  fs::remove_all(left);
}

TEST(SqliteWorkTable, CopyOntoItselfIsRefused) {
  String file = WorkFiles::NewFile();
  auto rows = SampleRows();
  TnFDTableSQLite::WriteTable(rows.get(), file, "T");
  EXPECT_THROW(Nutilarquivo::CopyFile(file, file, true), Exception);
  // The same file through another spelling of its path.
  String other = WorkFiles::Dir() + "/./" + std::filesystem::path(file).filename().string();
  // The two strings differ by "/./", so the string comparison misses them and the equivalent check
  // has to refuse the copy.
  EXPECT_THROW(Nutilarquivo::CopyFile(file, other, true), Exception);
  String dst = WorkFiles::NewFile();
  // This copy creates dst. The next one must fail because overwrite is off, and the one after it
  // must replace the file.
  Nutilarquivo::CopyFile(file, dst, true);
  EXPECT_THROW(Nutilarquivo::CopyFile(file, dst, false), Exception);
  Nutilarquivo::CopyFile(file, dst, true);
  EXPECT_THROW(Nutilarquivo::CopyFile(file + ".none", dst, true), Exception);
  WorkFiles::Cleanup();
}

TEST(SqliteWorkTable, BadNamesAndMissingTables) {
  String file = WorkFiles::NewFile();
  auto rows = SampleRows();
  // The name fails the identifier check before any SQL is built, and the file is not created yet.
  EXPECT_THROW(TnFDTableSQLite::WriteTable(rows.get(), file, "T; drop table X"), EDatabaseError);
  TnFDTableSQLite::WriteTable(rows.get(), file, "T");
  TnFDTableSQLite t;
  t.Connection().Params().SetDatabase(file);
  t.SetTableName("NAOEXISTE");
  // The file opens, but its catalog has no such table.
  EXPECT_THROW(t.Open(), EDatabaseError);
  // Pasted after "select * from " this would be valid SQL; the identifier check raises first.
  t.SetTableName("T where 1=1");
  EXPECT_THROW(t.Open(), EDatabaseError);
  // The table name is good again, so what raises now is the missing file, which Open does not
  // create.
  t.Connection().Params().SetDatabase(file + ".none");
  t.SetTableName("T");
  EXPECT_THROW(t.Open(), EDatabaseError);
  WorkFiles::Cleanup();
}

// A list with two rows, in memory or as a table of a work file the way the provider leaves it.
class CopiaLista : public testing::TestWithParam<bool> {
 protected:
  // The parameter picks the source: false leaves origem on memoria, true writes the same rows to a
  // file and opens them as tabela. The keys go in as 2, 1, so a first row of 1 proves the index.
  void SetUp() override {
    memoria.FieldDefs().Add("CHAVELCTOFIS", ftLargeint);
    memoria.FieldDefs().Add("VALORPIS", ftFloat);
    memoria.CreateDataSet();
    memoria.AppendRecord({2LL, 1.5});
    memoria.AppendRecord({1LL, 2.5});
    memoria.SetIndexFieldNames("CHAVELCTOFIS");
    origem = &memoria;
    if (!GetParam()) return;
    arquivo = WorkFiles::NewFile();
    TnFDTableSQLite::WriteTable(&memoria, arquivo, "cdsPisCofins");
    tabela.Connection().Params().SetDatabase(arquivo);
    tabela.SetTableName("cdsPisCofins");
    tabela.SetIndexFieldNames("CHAVELCTOFIS");
    tabela.Open();
    origem = &tabela;
  }
  // The copy's own file is already gone by now, deleted by its destructor; only the provider's is
  // left.
  void TearDown() override {
    if (!arquivo.empty()) std::filesystem::remove(arquivo);
  }
  TnClientDataSetMem memoria;
  TnFDTableSQLite tabela;
  // Not owned: points to memoria or tabela of this fixture.
  TnClientDataSet* origem = nullptr;
  String arquivo;
};

TEST_P(CopiaLista, TheCopyIsTheReportsOwn) {
  String copiaArquivo;
  {
    Nutildb::CopiaLista copia(origem);
    copiaArquivo = copia.Arquivo();
    EXPECT_EQ(copiaArquivo.empty(), !GetParam());
    if (GetParam()) {
      EXPECT_NE(copiaArquivo, arquivo);
      EXPECT_TRUE(std::filesystem::exists(copiaArquivo));
      EXPECT_NE(Nutildb::FDTSQLite(copia.get()), nullptr);
    }
    // The index must reach the copy on both paths, by clone and by file.
    EXPECT_EQ(copia->GetIndexFieldNames(), "CHAVELCTOFIS");
    copia->First();
    EXPECT_EQ(copia->FieldByName("CHAVELCTOFIS")->AsInteger(), 1);
    EXPECT_EQ(copia->RecordCount(), 2);
    // The copy goes from 2 rows to 0 and then to 1, while the source must stay at 2.
    copia->EmptyDataSet();
    copia->AppendRecord({7LL, 0.0});
    EXPECT_EQ(copia->RecordCount(), 1);
  }
  // The provider's rows stay, in its cursor and in its file.
  EXPECT_EQ(origem->RecordCount(), 2);
  // The copy went out of scope above, which deleted its file. Reading the provider's file anew
  // shows what is on disk, not what tabela holds in memory.
  if (GetParam()) {
    EXPECT_FALSE(std::filesystem::exists(copiaArquivo));
    TnFDTableSQLite relida;
    relida.Connection().Params().SetDatabase(arquivo);
    relida.SetTableName("cdsPisCofins");
    relida.Open();
    EXPECT_EQ(relida.RecordCount(), 2);
  }
}

// Each TEST_P of the fixture runs twice, with the suffix Memory for false and WorkFile for true.
INSTANTIATE_TEST_SUITE_P(Modes, CopiaLista, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "WorkFile" : "Memory"; });

// A provider's table that took rows in memory after its file was written cannot be copied as its file: the copy
// would print without them.
TEST(CopiaListaArquivo, RowsTheFileLacksAreRefused) {
  TnClientDataSetMem memoria;
  memoria.FieldDefs().Add("CHAVELCTOFIS", ftLargeint);
  memoria.CreateDataSet();
  memoria.AppendRecord({1LL});
  const String arquivo = WorkFiles::NewFile();
  TnFDTableSQLite::WriteTable(&memoria, arquivo, "cdsImposto");
  TnFDTableSQLite tabela;
  tabela.Connection().Params().SetDatabase(arquivo);
  tabela.SetTableName("cdsImposto");
  tabela.Open();
  // From here on the cursor has 2 rows and the file 1.
  tabela.AppendRecord({2LL});
  tabela.SetFilter("CHAVELCTOFIS = 1");
  // The filter hides key 2, so the visible count is 1, the same as in the file. The copy is
  // refused only because CopiaLista counts with the filter off: 1 against 2.
  tabela.SetFiltered(true);
  EXPECT_THROW(Nutildb::CopiaLista copia(&tabela), Exception);
  std::filesystem::remove(arquivo);
}

}  // namespace
