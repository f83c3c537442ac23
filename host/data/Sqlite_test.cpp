// What only the SQLite driver does: opening files, 64-bit values in INTEGER columns, its LIKE.
#include "host/data/Sqlite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/data/SchemaCatalog.h"
#include "host/rtl/DateUtils.h"

namespace {

const char* kSchema = R"(
create table ESTAB (CODIGOEMPRESA INTEGER, CODIGOESTAB INTEGER, NOMEESTAB VARCHAR(60), SIGLAESTADO VARCHAR(2),
  DATAENCERATIV DATE, PRODUTRURAL VARCHAR(1));
create table LCTOFISENT (CODIGOEMPRESA INTEGER, CHAVELCTOFISENT BIGINT, DATALCTOFIS DATE, VALORCONTABIL DOUBLE PRECISION,
  CODIGOCFOP VARCHAR(7), DATAHORA TIMESTAMP, OBS VARCHAR(100));
create table TOTAL (DATATOTAL DATE, VALOR NUMERIC(15,2));
insert into ESTAB values (1, 1, 'Matriz São Paulo', 'SP', '2100-12-31', '1');
insert into ESTAB values (1, 2, 'Filial Curitiba', 'PR', '2100-12-31', '0');
insert into ESTAB values (2, 1, 'Ótica Élan', 'RJ', '2023-06-30', '0');
insert into LCTOFISENT values (1, 1, '2024-01-01', 100.5, '1102', '2024-01-01 08:00:00.000', 'primeira');
insert into LCTOFISENT values (1, 2, '2024-01-31', 200.25, '1102', '2024-01-31 23:59:59.000', null);
insert into LCTOFISENT values (1, 10000000001, '2024-02-01', 50, '2102', '2024-02-01 00:00:00.000', 'grande');
insert into LCTOFISENT values (2, 3, '2024-03-15', 10, '1102', null, 'outra');
insert into TOTAL values ('2024-01-31', 12.345);
)";

class SqliteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path = std::filesystem::temp_directory_path() /
           ("sql-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path);
    conn = TnDMConexao::Open(path.string(), true);
    conn->ExecScript(kSchema);
    saved = nDMConexao;
    nDMConexao = conn.get();
  }
  void TearDown() override {
    nDMConexao = saved;
    conn.reset();
    std::filesystem::remove(path);
  }
  std::unique_ptr<TnClientDataSet> Run(const String& sql, const Variant& values = Null) {
    return std::unique_ptr<TnClientDataSet>(Nutildb::ExecutarSQL(sql, values));
  }
  int Count(const String& sql, const Variant& values = Null) { return Run(sql, values)->RecordCount(); }

  std::filesystem::path path;
  std::unique_ptr<TnDMConexao> conn;
  TnDMConexao* saved = nullptr;
};

TEST_F(SqliteFixture, OpenRules) {
  EXPECT_EQ(conn->TipoBanco(), 1);
  EXPECT_THROW(TnDMConexao::Open(path.string() + ".missing"), EDatabaseError);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".missing"));
  auto notDb = path.string() + ".txt";
  {
    FILE* f = fopen(notDb.c_str(), "w");
    fputs("this is not a database, just some text padding it out", f);
    fclose(f);
  }
  EXPECT_THROW(TnDMConexao::Open(notDb), EDatabaseError);
  std::filesystem::remove(notDb);
  EXPECT_TRUE(conn->Catalog().HasTable("lctofisent"));
}

TEST_F(SqliteFixture, IntegerColumnWithSixtyFourBitValuesWidens) {
  conn->ExecScript("create table K (ID INTEGER); insert into K values (1); insert into K values (10000000001);");
  auto ds = Run("select ID from K order by ID");
  EXPECT_EQ(ds->FieldByName("ID")->DataType(), ftLargeint);
  ds->Last();
  EXPECT_EQ(ds->FieldByName("ID")->AsLargeInt(), 10000000001);
  EXPECT_EQ(ds->RecordCount(), 2);
}

// Expression columns take the widest type of all their values, though the driver decides from the first
// ones: a late value of a wider type, a late first value, or texts longer than the first all count.
TEST_F(SqliteFixture, ExpressionColumnsTypedByAllTheirValues) {
  conn->ExecScript(
      "create table SEQ (N INTEGER);"
      "insert into SEQ with recursive R(N) as (select 1 union all select N + 1 from R where N < 3000) select N from "
      "R;");
  struct Case {
    const char* expr;
    TFieldType type;
    int size;
    int row;  // 1-based row to read
    const char* text;
  };
  const Case cases[] = {
      {"N * 2", ftInteger, 0, 3000, "6000"},
      {"case when N = 2500 then N + 0.5 else N end", ftFloat, 0, 2500, "2500,5"},
      // the length is the texts' own: numbers made text are cut to it
      {"case when N = 2500 then 'x' else N end", ftString, 1, 2500, "x"},
      {"case when N = 2500 then 'x' else N end", ftString, 1, 1234, "1"},
      {"case when N = 1 then 'ab' else N end", ftString, 2, 2999, "29"},
      {"case when N = 2999 then 'longer text' else 'a' end", ftString, 11, 2999, "longer text"},
      {"'2024-01-0' || (N % 9 + 1)", ftDate, 0, 1, "02/01/2024"},
      {"case when N = 2000 then '2024-01-02 10:30:00' else '2024-01-01' end", ftDateTime, 0, 2000,
       "02/01/2024 10:30:00"},
      {"case when N = 2000 then 'nota' else '2024-01-01' end", ftString, 10, 1, "2024-01-01"},
      {"null", ftString, 0, 1, ""},
      {"case when N = 2990 then 7 end", ftInteger, 0, 2990, "7"},
      {"case when N = 2990 then 'late' end", ftString, 4, 2990, "late"},
      {"case when N = 2990 then 10000000001 else N end", ftLargeint, 0, 2990, "10000000001"},
  };
  for (const Case& c : cases) {
    auto ds = Run(String("select N, ") + c.expr + " as EXPR from SEQ order by N");
    SCOPED_TRACE(c.expr);
    ASSERT_EQ(ds->RecordCount(), 3000);
    TField* f = ds->FieldByName("EXPR");
    EXPECT_EQ(f->DataType(), c.type);
    EXPECT_EQ(f->Size(), c.size);
    ds->SetRecNo(c.row);
    EXPECT_EQ(f->AsString(), c.text);
    EXPECT_EQ(ds->FieldByName("N")->AsInteger(), c.row);
  }
}

// An expression cast to text stays text though its name is an integer column's; other expressions named like a
// column keep that column's type, unless their values need a wider one (an amount, as on PostgreSQL).
TEST_F(SqliteFixture, TextCastNamedLikeANumericColumn) {
  auto ds =
      Run("select cast('IRRF' as varchar(10)) CODIGOESTAB, VALORCONTABIL * 2 as CODIGOEMPRESA from LCTOFISENT where "
          "CHAVELCTOFISENT = 1 union select cast('PIS' as varchar(10)) CODIGOESTAB, 3 from LCTOFISENT where "
          "CHAVELCTOFISENT = 2");
  EXPECT_EQ(ds->FieldByName("CODIGOESTAB")->DataType(), ftString);
  EXPECT_EQ(ds->FieldByName("CODIGOEMPRESA")->DataType(), ftFloat);
  auto codes = Run("select CODIGOESTAB * 2 as CODIGOEMPRESA from ESTAB");
  EXPECT_EQ(codes->FieldByName("CODIGOEMPRESA")->DataType(), ftInteger);
  std::vector<String> textos;
  for (ds->First(); !ds->Eof(); ds->Next()) textos.push_back(ds->FieldByName("CODIGOESTAB")->AsString());
  std::sort(textos.begin(), textos.end());
  EXPECT_EQ(textos, (std::vector<String>{"IRRF", "PIS"}));
}

// A value is never narrowed to the type an expression's name gives it: an amount named like an integer column
// (IMPOSTO), in the first row or far into the result, reads with its cents, in every run of the statement; a text
// that is no number makes the column text. The whole-number values around it read as they are.
TEST_F(SqliteFixture, ExpressionNamedLikeAnIntegerColumnKeepsItsCents) {
  conn->ExecScript(
      "create table CREDITO (IMPOSTO INTEGER, CODIGO INTEGER);"
      "create table SEQ (N INTEGER);"
      "insert into SEQ with recursive R(N) as (select 1 union all select N + 1 from R where N < 3000) select N from "
      "R;"
      "create table ICMS (CFOP VARCHAR(5), UF VARCHAR(2), VALORIMPOSTO DOUBLE PRECISION);"
      "insert into ICMS values ('2.101', 'PR', 9051.20), ('2.101', 'PR', 2000.19), ('2.101', 'SC', 4441.95);");
  auto soma = Run("select CFOP, UF, sum(VALORIMPOSTO) as IMPOSTO from ICMS group by CFOP, UF order by UF");
  EXPECT_EQ(soma->FieldByName("IMPOSTO")->DataType(), ftFloat);
  EXPECT_EQ(FormatFloat("#,##0.00", soma->FieldByName("IMPOSTO")->AsFloat()), "11.051,39");
  soma->Next();
  EXPECT_EQ(FormatFloat("#,##0.00", soma->FieldByName("IMPOSTO")->AsFloat()), "4.441,95");

  struct Case {
    const char* expr;
    TFieldType type;
    int row;  // 1-based row to read
    const char* text;
  };
  const Case cases[] = {
      {"case when N = 2 then 11051.39 else N end", ftFloat, 2, "11051,39"},
      {"case when N = 2990 then 11051.39 else N end", ftFloat, 2990, "11051,39"},
      {"case when N = 2990 then 11051.39 else N end", ftFloat, 7, "7"},
      {"case when N = 2990 then '11051.39' else N end", ftFloat, 2990, "11051,39"},
      {"case when N = 2990 then 'isento' else N end", ftString, 2990, "isento"},
      {"case when N = 2990 then 'isento' else N end", ftString, 12, "12"},
      {"case when N = 2990 then '12' else N end", ftInteger, 2990, "12"},
      {"case when N = 2990 then 10000000001 else N end", ftLargeint, 2990, "10000000001"},
      {"N", ftInteger, 3000, "3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    auto ds = Run(String("select N, ") + c.expr + " as IMPOSTO from SEQ where N >= :n order by N", VarArrayOf({1}));
    ASSERT_EQ(ds->RecordCount(), 3000);
    EXPECT_EQ(ds->FieldByName("IMPOSTO")->DataType(), c.type);
    ds->SetRecNo(c.row);
    EXPECT_EQ(ds->FieldByName("IMPOSTO")->AsString(), c.text);
    // The same statement again, on rows without the wide value: the column stays as wide as it was found.
    Nutildb::RefreshSQL(ds.get(), VarArrayOf({2995}));
    EXPECT_EQ(ds->FieldByName("IMPOSTO")->DataType(), c.type);
    EXPECT_EQ(ds->RecordCount(), 6);
  }

  // The same through a sink that is no cursor.
  struct Rows : SqlResultSink {
    std::vector<SqlColumn> cols;
    std::vector<std::vector<Variant>> rows;
    void Columns(const std::vector<SqlColumn>& c) override {
      cols = c;
      rows.clear();
    }
    void Row(std::vector<Variant>&& r) override { rows.push_back(std::move(r)); }
  } rows;
  conn->Driver()->Prepare("select UF, sum(VALORIMPOSTO) as IMPOSTO from ICMS group by UF order by UF")->Query({}, rows);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.cols[1].Type, ftFloat);
  EXPECT_DOUBLE_EQ(rows.rows[0][1].AsFloat(), 11051.39);
}

TEST_F(SqliteFixture, LikeMatcher) {
  struct Case {
    const char *text, *pattern, *esc;
    bool match;
  };
  const Case cases[] = {{"abc", "a%", "", true},       {"abc", "%c", "", true},   {"abc", "a_c", "", true},
                        {"ábc", "_bc", "", true},      {"abc", "A%", "", false},  {"a%c", "a\\%c", "\\", true},
                        {"abc", "a\\%c", "\\", false}, {"", "%", "", true},       {"abc", "%b%b%", "", false},
                        {"aXbXc", "%X%X%", "", true},  {"abc", "abcd", "", false}};
  for (const Case& c : cases) EXPECT_EQ(SqlLikeMatch(c.text, c.pattern, c.esc), c.match) << c.text << " " << c.pattern;
}

}  // namespace
