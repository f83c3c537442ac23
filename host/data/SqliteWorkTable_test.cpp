// Work tables in SQLite files, the "temp" copy rule the reports apply, and the work directory clean-up.
#include "host/data/SqliteWorkTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/rtl/DateUtils.h"

namespace {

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
  EXPECT_EQ(LowerCase(file).find("temp"), LowerCase(file).rfind("temp"));  // exactly once
  auto rows = SampleRows();
  TnFDTableSQLite::WriteTable(rows.get(), file, "cdsImposto");

  // What the reports do: every "temp" of the path becomes "temp_<suffix>", copy, open on the copy.
  String copy = StringReplace(file, "temp", "temp_ImpICMS", rfReplaceAll);
  Nutilarquivo::CopyFile(file, copy, true);
  TnFDTableSQLite t;
  t.Connection().Params().SetDatabase(copy);
  t.SetTableName("cdsImposto");
  t.SetIndexFieldNames("CODIGO");
  t.Open();
  ASSERT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 1);
  EXPECT_EQ(t.FieldByName("DATA")->DataType(), ftDate);
  EXPECT_TRUE(t.FindKey({2}));
  EXPECT_TRUE(t.FieldByName("VALOR")->IsNull());
  t.Delete();  // the copy's rows, not the provider's
  EXPECT_EQ(t.RecordCount(), 2);
  TnFDTableSQLite again;
  again.Connection().Params().SetDatabase(file);
  again.SetTableName("CDSIMPOSTO");
  again.Open();
  EXPECT_EQ(again.RecordCount(), 3);
  EXPECT_EQ(Nutildb::FDTSQLite(&again), &again);
  EXPECT_THROW(Nutildb::FDTSQLite(rows.get()), EInvalidCast);

  WorkFiles::Cleanup();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(SqliteWorkTable, CopyOntoItselfIsRefused) {
  String file = WorkFiles::NewFile();
  auto rows = SampleRows();
  TnFDTableSQLite::WriteTable(rows.get(), file, "T");
  EXPECT_THROW(Nutilarquivo::CopyFile(file, file, true), Exception);
  // The same file through another spelling of its path.
  String other = WorkFiles::Dir() + "/./" + std::filesystem::path(file).filename().string();
  EXPECT_THROW(Nutilarquivo::CopyFile(file, other, true), Exception);
  String dst = WorkFiles::NewFile();
  Nutilarquivo::CopyFile(file, dst, true);
  EXPECT_THROW(Nutilarquivo::CopyFile(file, dst, false), Exception);
  Nutilarquivo::CopyFile(file, dst, true);
  EXPECT_THROW(Nutilarquivo::CopyFile(file + ".none", dst, true), Exception);
  WorkFiles::Cleanup();
}

TEST(SqliteWorkTable, BadNamesAndMissingTables) {
  String file = WorkFiles::NewFile();
  auto rows = SampleRows();
  EXPECT_THROW(TnFDTableSQLite::WriteTable(rows.get(), file, "T; drop table X"), EDatabaseError);
  TnFDTableSQLite::WriteTable(rows.get(), file, "T");
  TnFDTableSQLite t;
  t.Connection().Params().SetDatabase(file);
  t.SetTableName("NAOEXISTE");
  EXPECT_THROW(t.Open(), EDatabaseError);
  t.SetTableName("T where 1=1");
  EXPECT_THROW(t.Open(), EDatabaseError);
  t.Connection().Params().SetDatabase(file + ".none");
  t.SetTableName("T");
  EXPECT_THROW(t.Open(), EDatabaseError);
  WorkFiles::Cleanup();
}

}  // namespace
