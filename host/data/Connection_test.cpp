// The drivers through Nutildb, the same scenarios on SQLite and (when FISREP_TEST_PG names a server) on
// PostgreSQL: typing, binding, dialect rules executed, refresh, errors, look-ups and hostile input.
#include "host/data/Connection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/data/ConnectionTarget.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/Postgres.h"
#include "host/data/SQLDataSet.h"
#include "host/data/SchemaCatalog.h"
#include "host/rtl/DateUtils.h"
#include "host/rtl/Stop.h"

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

class EngineTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    saved = nDMConexao;
    name = "fisrep_sqltest_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    if (String(GetParam()) == "postgres") {
      const char* pg = std::getenv("FISREP_TEST_PG");
      if (!pg || !*pg) GTEST_SKIP() << "FISREP_TEST_PG not set";
      admin = TnDMConexao::Open(pg);
      // A UTF-8 character type, so that upper() and lower() fold accented letters as SQLite's do.
      admin->ExecScript("create database " + name +
                        " template template0 encoding 'UTF8' lc_ctype 'C.UTF-8' "
                        "lc_collate 'C.UTF-8'");
      conn = TnDMConexao::Open(String(pg) + " dbname=" + name);
    } else {
      path = std::filesystem::temp_directory_path() / (name + ".db");
      std::filesystem::remove(path);
      conn = TnDMConexao::Open(path.string(), true);
    }
    conn->ExecScript(kSchema);
    nDMConexao = conn.get();
  }
  void TearDown() override {
    nDMConexao = saved;
    conn.reset();
    if (admin) admin->ExecScript("drop database if exists " + name);
    if (!path.empty()) std::filesystem::remove(path);
  }
  bool Postgres() const { return String(GetParam()) == "postgres"; }
  std::unique_ptr<TnClientDataSet> Run(const String& sql, const Variant& values = Null) {
    return std::unique_ptr<TnClientDataSet>(Nutildb::ExecutarSQL(sql, values));
  }
  int Count(const String& sql, const Variant& values = Null) { return Run(sql, values)->RecordCount(); }

  static inline int counter = 0;
  String name;
  std::filesystem::path path;
  std::unique_ptr<TnDMConexao> admin, conn;
  TnDMConexao* saved = nullptr;
};

TEST_P(EngineTest, ResultTypesFromDeclarationsCatalogAndValues) {
  auto ds =
      Run("select L.CODIGOEMPRESA, L.CHAVELCTOFISENT, L.DATALCTOFIS, L.VALORCONTABIL, L.CODIGOCFOP, L.DATAHORA, "
          "max(L.DATALCTOFIS) as DATATOTAL, sum(L.VALORCONTABIL) as SOMA, count(*) as QTD, 'x' || L.CODIGOCFOP as TXT, "
          "min(L.DATALCTOFIS) as PRIMEIRA from LCTOFISENT L where L.CODIGOEMPRESA = 1 group by 1, 2, 3, 4, 5, 6 "
          "order by L.CHAVELCTOFISENT");
  struct Want {
    const char* name;
    TFieldType type;
    int size;
  };
  const Want want[] = {{"CODIGOEMPRESA", ftInteger, 0}, {"CHAVELCTOFISENT", ftLargeint, 0},
                       {"DATALCTOFIS", ftDate, 0},      {"VALORCONTABIL", ftFloat, 0},
                       {"CODIGOCFOP", ftString, 7},     {"DATAHORA", ftDateTime, 0},
                       {"DATATOTAL", ftDate, 0},        {"SOMA", ftFloat, 0},
                       {"QTD", ftInteger, 0},           {"TXT", ftString, 5},
                       {"PRIMEIRA", ftDate, 0}};
  ASSERT_EQ(ds->FieldCount(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_TRUE(SameName(ds->Fields(i)->FieldName(), want[i].name)) << i;
    EXPECT_EQ(ds->Fields(i)->DataType(), want[i].type) << want[i].name;
    // An expression's text length is known only from the values on SQLite; PostgreSQL says "text".
    if (want[i].size && !(Postgres() && String(want[i].name) == "TXT")) {
      EXPECT_EQ(ds->Fields(i)->Size(), want[i].size) << want[i].name;
    }
  }
  ASSERT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->FieldByName("DATALCTOFIS")->AsDateTime(), EncodeDate(2024, 1, 1));
  EXPECT_EQ(ds->FieldByName("DataHora")->AsDateTime(), EncodeDate(2024, 1, 1) + EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(ds->FieldByName("PRIMEIRA")->AsString(), "01/01/2024");
  ds->Last();
  EXPECT_EQ(ds->FieldByName("CHAVELCTOFISENT")->AsLargeInt(), 10000000001);
  EXPECT_EQ(ds->FieldByName("VALORCONTABIL")->AsString(), "50");
  EXPECT_EQ(ds->NaturalOrder(), (std::vector<String>{"CHAVELCTOFISENT"}));
}

// A sink taking the driver's rows as Variants, the way a cursor is loaded when cells cannot go straight in.
class VariantRowSink : public SqlResultSink {
 public:
  explicit VariantRowSink(TnClientDataSet& ds) : FDs(ds) {}
  void Columns(const std::vector<SqlColumn>& columns) override {
    FDs.FieldDefs().Clear();
    for (const SqlColumn& c : columns)
      FDs.FieldDefs().Add(c.Name, static_cast<TFieldType>(c.Type == ftUnknown ? ftString : c.Type), c.Size);
    FDs.LoadBegin(false);
  }
  void Row(std::vector<Variant>&& values) override { FDs.LoadRow(std::move(values)); }

 private:
  TnClientDataSet& FDs;
};

// Typed cells written straight by the driver hold what Variant rows would have left in the same cursor.
TEST_P(EngineTest, TypedLoadMatchesVariantRows) {
  conn->ExecScript(
      "create table NFE (CHAVE VARCHAR(44), SERIE CHAR(3), ATIVA BOOLEAN, HORA TIME);"
      "insert into NFE values ('35240112345678000190550010000012341000012345', '1', true, '08:30:00');"
      "insert into NFE values ('35240112345678000190550010000012341000012346', null, false, null);");
  const char* queries[] = {
      "select * from LCTOFISENT order by CHAVELCTOFISENT",
      "select E.*, T.VALOR, T.DATATOTAL from ESTAB E, TOTAL T order by 1, 2",
      "select CHAVE, SERIE, ATIVA, HORA, CHAVE || '' as CHAVETXT from NFE order by CHAVE",
  };
  for (const char* sql : queries) {
    auto typed = Run(sql);
    TnClientDataSet variants;
    VariantRowSink sink(variants);
    Nutildb::ConsultarSQL(sql, Null, sink);
    variants.LoadEnd();
    ASSERT_EQ(typed->FieldCount(), variants.FieldCount()) << sql;
    ASSERT_EQ(typed->RecordCount(), variants.RecordCount()) << sql;
    for (typed->First(), variants.First(); !typed->Eof(); typed->Next(), variants.Next())
      for (int i = 0; i < typed->FieldCount(); ++i) {
        TField* a = typed->Fields(i);
        TField* b = variants.Fields(i);
        EXPECT_EQ(a->DataType(), b->DataType()) << sql << " " << a->FieldName();
        EXPECT_EQ(a->IsNull(), b->IsNull()) << sql << " " << a->FieldName();
        EXPECT_EQ(a->AsString(), b->AsString()) << sql << " " << a->FieldName();
      }
  }
  auto keys = Run("select CHAVE, SERIE from NFE order by CHAVE");
  EXPECT_EQ(keys->FieldByName("CHAVE")->AsString(), "35240112345678000190550010000012341000012345");
  EXPECT_EQ(keys->FieldByName("SERIE")->AsString(), "1");  // a padded CHAR comes back without its blanks
  keys->Next();
  EXPECT_EQ(keys->FieldByName("CHAVE")->AsString(), "35240112345678000190550010000012341000012346");
  EXPECT_TRUE(keys->FieldByName("SERIE")->IsNull());
}

// An access key in a list of unknown type reaches the engine as text and picks out its own invoice only.
TEST_P(EngineTest, AccessKeyListsSelectTheirOwnRow) {
  conn->ExecScript(
      "create table NFE (CHAVE VARCHAR(44), NUMERO INTEGER);"
      "insert into NFE values ('35240112345678000190550010000012341000012345', 1);"
      "insert into NFE values ('35240112345678000190550010000012341000012346', 2);");
  for (int type : {0, -1}) {
    String where = Nutilinclusao::FilterInterval(
        std::vector<String>{"CHAVE"}, "35240112345678000190550010000012341000012346", {1}, false, type);
    auto ds = Run("select NUMERO from NFE where " + where);
    ASSERT_EQ(ds->RecordCount(), 1) << where;
    EXPECT_EQ(ds->FieldByName("NUMERO")->AsInteger(), 2);
  }
}

// An expression named like a narrower table column (CODIGOCFOP is 7 wide) keeps its whole text.
TEST_P(EngineTest, ExpressionNamedLikeATableColumnIsNotCut) {
  const String longo = "Texto de uma operação bem mais longo do que a coluna";
  auto ds = Run("select '" + longo + "' as CODIGOCFOP, L.CODIGOCFOP as CFOP from LCTOFISENT L where L.CODIGOEMPRESA = 1");
  ASSERT_GT(ds->RecordCount(), 0);
  EXPECT_EQ(ds->FieldByName("CODIGOCFOP")->AsString(), longo);
  const int size = ds->FieldByName("CODIGOCFOP")->Size();
  EXPECT_TRUE(size == 0 || size >= Length(longo)) << size;
}

TEST_P(EngineTest, RepeatedNamesBindOneValuePerDistinctName) {
  // 8 occurrences, case differing, 3 distinct names; the sub-select in the select list comes first.
  const String sql =
      "select (select count(*) from ESTAB E where E.CODIGOEMPRESA = :pCodigoEmpresa) as QTDESTAB, L.CHAVELCTOFISENT "
      "from LCTOFISENT L where L.CODIGOEMPRESA = :PCODIGOEMPRESA and L.DATALCTOFIS between :pDataInicial and "
      ":pDataFinal union all select 0, S.CHAVELCTOFISENT from LCTOFISENT S where S.CODIGOEMPRESA = :pcodigoempresa "
      "and S.DATALCTOFIS between :PDATAINICIAL and :pDATAFINAL and S.CODIGOCFOP = '2102' order by 2";
  auto ds = Run(sql, VarArrayOf({1, EncodeDate(2024, 1, 1), EndOfTheMonth(EncodeDate(2024, 2, 1))}));
  ASSERT_EQ(ds->RecordCount(), 4);
  EXPECT_EQ(ds->FieldByName("QTDESTAB")->AsInteger(), 2);
  EXPECT_THROW(Run(sql, VarArrayOf({1, EncodeDate(2024, 1, 1)})), EDatabaseError);
  try {
    Run(sql, VarArrayOf({1, 2, 3, 4, 5, 6}));
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Quantidade de parâmetros incompatível (6 valores para 3 nomes)\nSQL: " + sql);
  }
}

TEST_P(EngineTest, MonthEndDateTimesCompareWithDates) {
  TDateTime monthEnd = EndOfTheMonth(EncodeDate(2024, 1, 10));
  EXPECT_EQ(Count("select * from LCTOFISENT where DATALCTOFIS <= :d", VarArrayOf({monthEnd})), 2);
  EXPECT_EQ(Count("select * from LCTOFISENT where DATALCTOFIS between :a and :b",
                  VarArrayOf({EncodeDate(2024, 1, 1), monthEnd})),
            2);
  EXPECT_EQ(Count("select * from LCTOFISENT where DATALCTOFIS < :d", VarArrayOf({EncodeDate(2024, 1, 31)})), 1);
  EXPECT_EQ(Count("select * from LCTOFISENT where DATAHORA <= :d", VarArrayOf({monthEnd})), 2);
}

TEST_P(EngineTest, ValueKindsBind) {
  EXPECT_EQ(Count("select * from ESTAB where PRODUTRURAL = :p", VarArrayOf({String("1")})), 1);
  EXPECT_EQ(Count("select * from ESTAB where CODIGOESTAB = :p", VarArrayOf({true})), 2);
  EXPECT_EQ(Count("select * from LCTOFISENT where VALORCONTABIL > :v", VarArrayOf({100.4})), 2);
  EXPECT_EQ(Count("select * from LCTOFISENT where VALORCONTABIL = :v", VarArrayOf({Currency::FromDouble(200.25)})), 1);
  // A parameter whose type nothing in the text tells (":v is null").
  EXPECT_EQ(Count("select * from LCTOFISENT where (OBS = :v or :v is null) and CODIGOEMPRESA = 2", VarArrayOf({Null})),
            1);
  EXPECT_EQ(Count("select :d as D, :n as N, :t as T from ESTAB", VarArrayOf({EncodeDate(2024, 1, 1), 5, String("x")})),
            3);
  EXPECT_EQ(Count("select * from LCTOFISENT where CODIGOEMPRESA = :v", 2), 1);  // a single value, no array
}

TEST_P(EngineTest, DialectRulesRun) {
  auto ds =
      Run("select EXTRACT(MONTH FROM DATALCTOFIS) as MES, extract(year from DATALCTOFIS) as ANO, "
          "SUBSTRING(OBS FROM 1 FOR 3) as INI, STRLEN(OBS) as TAM, {CHARACTER_LENGTH(CODIGOCFOP)} as T2 "
          "from LCTOFISENT where CHAVELCTOFISENT = 1;");
  EXPECT_EQ(ds->FieldByName("MES")->AsString(), "1");
  EXPECT_EQ(ds->FieldByName("ANO")->AsInteger(), 2024);
  EXPECT_EQ(ds->FieldByName("INI")->AsString(), "pri");
  EXPECT_EQ(ds->FieldByName("TAM")->AsInteger(), 8);
  EXPECT_EQ(ds->FieldByName("T2")->AsInteger(), 4);
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB containing 'são'"), 1);
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB not containing 'SÃO'"), 2);
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB starting with 'Fil'"), 1);
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB like {CONCAT('Fil', '%')}"), 1);
  // Each side of STARTING WITH and CONTAINING whole, a parameter in the right one written twice; an escape's
  // minus kept apart from the one before it.
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB starting with 'Fil' || :p", VarArrayOf({String("ial C")})), 1);
  EXPECT_EQ(Count("select * from ESTAB where :p || NOMEESTAB containing 'xfilial'", VarArrayOf({String("x")})), 1);
  EXPECT_EQ(Run("select 5 -{-1} as X, ':p' as Y from ESTAB where CODIGOEMPRESA = 2")->FieldByName("X")->AsInteger(), 6);
  auto r = Run("select cast(VALOR as numeric(15,2)) as V, cast(2.675 as numeric(15,2)) as W from TOTAL");
  EXPECT_DOUBLE_EQ(r->FieldByName("V")->AsFloat(), 12.35);
  EXPECT_DOUBLE_EQ(r->FieldByName("W")->AsFloat(), 2.68);
  // Unicode case folding, and LIKE case-sensitive as on PostgreSQL.
  EXPECT_EQ(Count("select * from ESTAB where upper(NOMEESTAB) like upper('%ótica é%')"), 1);
  EXPECT_EQ(Run("select lower(NOMEESTAB) as N from ESTAB where CODIGOEMPRESA = 2")->FieldByName("N")->AsString(),
            "ótica élan");
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB like 'matriz%'"), 0);
  EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB like 'Matriz S_o%'"), 1);
  EXPECT_EQ(Count("select * from ESTAB where PRODUTRURAL = 1"), 1);
}

TEST_P(EngineTest, RefreshReusesTheCursorAndItsFields) {
  auto ds =
      Run("select CODIGOESTAB, NOMEESTAB from ESTAB where CODIGOEMPRESA = :e order by CODIGOESTAB", VarArrayOf({1}));
  TField* nome = ds->FieldByName("NOMEESTAB");
  ds->SetIndexFieldNames("NOMEESTAB");
  ds->First();
  ASSERT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(nome->AsString(), "Filial Curitiba");
  Nutildb::RefreshSQL(ds.get(), VarArrayOf({2}));
  EXPECT_EQ(ds->FieldByName("NOMEESTAB"), nome);
  EXPECT_EQ(ds->GetIndexFieldNames(), "NOMEESTAB");
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(nome->AsString(), "Ótica Élan");
  EXPECT_THROW(Nutildb::RefreshSQL(ds.get(), VarArrayOf({1, 2})), EDatabaseError);
  TnClientDataSet plain;
  EXPECT_THROW(Nutildb::RefreshSQL(&plain, Null), EDatabaseError);
}

// Nulls meet values in the same order on every engine: first ascending, last descending, in the query's ORDER BY
// and in a window's.
TEST_P(EngineTest, NullsSortTheSameOnEveryEngine) {
  auto order = [&](const String& sql) {
    String out;
    auto ds = Run(sql);
    for (ds->First(); !ds->Eof(); ds->Next())
      out += (out.empty() ? "" : " ") + ds->Fields(0)->AsString() +
             (ds->FieldCount() > 1 ? ":" + ds->Fields(1)->AsString() : "");
    return out;
  };
  EXPECT_EQ(order("select CHAVELCTOFISENT, row_number() over (order by DATAHORA desc, CHAVELCTOFISENT) as N from "
                  "LCTOFISENT order by OBS, CHAVELCTOFISENT"),
            "2:2 10000000001:1 3:4 1:3");
  EXPECT_EQ(order("select CHAVELCTOFISENT from LCTOFISENT order by OBS desc"), "1 3 10000000001 2");
  EXPECT_EQ(order("select CHAVELCTOFISENT from LCTOFISENT order by DATAHORA desc nulls first, 1"), "3 10000000001 2 1");
}

// Results are streamed: an integer column whose 64-bit value comes late still ends up wide, and a failure
// midway (abs() of the smallest integer, at row :n) is an error that leaves no rows of that run behind and
// the connection ready for the next statement.
TEST_P(EngineTest, StreamedResultsWidenLateAndFailMidway) {
  const String rows = "with recursive T(G) as (select 1 union all select G + 1 from T where G < 5000) ";
  auto big = Run(rows + "select G, cast(G as bigint) * case when G = 4000 then 10000000000 else 1 end as BIG, "
                        "count(*) over () as QTD from T order by G");
  ASSERT_EQ(big->RecordCount(), 5000);
  EXPECT_EQ(big->FieldByName("BIG")->DataType(), ftLargeint);
  EXPECT_EQ(big->FieldByName("QTD")->DataType(), ftInteger);
  big->Locate("G", {4000});
  EXPECT_EQ(big->FieldByName("BIG")->AsLargeInt(), 40000000000000);

  auto ds = Run(rows + "select G, case when G = :n then abs(G * 0 - 9223372036854775807 - 1) else G end as V "
                       "from T",
                VarArrayOf({0}));
  ASSERT_EQ(ds->RecordCount(), 5000);
  EXPECT_THROW(Nutildb::RefreshSQL(ds.get(), VarArrayOf({4000})), EDatabaseError);
  EXPECT_EQ(ds->RecordCount(), 0);
  EXPECT_THROW(Run(rows + "select G, abs(G * 0 - 9223372036854775807 - 1) as V from T where G > 4990"),
               EDatabaseError);
  EXPECT_EQ(Count("select * from ESTAB"), 3);
  Nutildb::RefreshSQL(ds.get(), VarArrayOf({0}));
  EXPECT_EQ(ds->RecordCount(), 5000);
}

// Long results come in batches on a server: a wide value or a failure far into the rows, outside and inside the
// caller's transaction, and the transaction as each read leaves it.
TEST_P(EngineTest, LongReadsLeaveTheTransactionAsTheyFoundIt) {
  const String rows = "with recursive T(G) as (select 1 union all select G + 1 from T where G < 10000) ";
  auto big = Run(rows + "select G, cast(G as bigint) * case when G = 9000 then 10000000000 else 1 end as BIG "
                        "from T order by G");
  ASSERT_EQ(big->RecordCount(), 10000);
  EXPECT_EQ(big->FieldByName("BIG")->DataType(), ftLargeint);
  EXPECT_FALSE(conn->InTransaction());

  const String failing = rows + "select G, case when G = :n then abs(G * 0 - 9223372036854775807 - 1) else G end "
                                "as V from T order by G";
  struct Case {
    int failAt;
    bool inTransaction;
  };
  for (Case c : {Case{10, false}, Case{9000, false}, Case{9000, true}}) {
    SCOPED_TRACE(std::to_string(c.failAt) + (c.inTransaction ? " in a transaction" : ""));
    if (c.inTransaction) conn->StartTransaction();
    EXPECT_THROW(Run(failing, VarArrayOf({c.failAt})), EDatabaseError);
    EXPECT_EQ(conn->InTransaction(), c.inTransaction);
    if (c.inTransaction) conn->RollBack();
    EXPECT_EQ(Count("select * from ESTAB"), 3);
    EXPECT_FALSE(conn->InTransaction());
  }

  // A read inside the caller's transaction sees its rows and leaves it open.
  conn->StartTransaction();
  conn->ExecSQL("insert into ESTAB values (3, 1, 'Nova', 'MG', null, '0')");
  EXPECT_EQ(Count(rows + "select G from T, ESTAB where G <= 2000"), 8000);
  EXPECT_TRUE(conn->InTransaction());
  conn->RollBack();
  EXPECT_EQ(Count("select * from ESTAB"), 3);
}

// Rows queued by the PostgreSQL writer (COPY text, or a multi-row INSERT where a date meets a text column) are
// stored exactly as one INSERT per row stores them: escapes, empty text against null, numbers, dates, order.
TEST_P(EngineTest, QueuedInsertsStoreWhatSingleInsertsStore) {
  if (!Postgres()) GTEST_SKIP() << "the queue is PostgreSQL's";
  conn->ExecScript(
      "create table W1 (ID INTEGER, TXT VARCHAR(40), NUM NUMERIC(15,2), DBL DOUBLE PRECISION, BIG BIGINT, D DATE, "
      "TS TIMESTAMP, LIVRE VARCHAR(30));"
      "create table W2 (ID INTEGER, TXT VARCHAR(40), NUM NUMERIC(15,2), DBL DOUBLE PRECISION, BIG BIGINT, D DATE, "
      "TS TIMESTAMP, LIVRE VARCHAR(30))");
  const TDateTime day = EncodeDate(2026, 3, 31), moment = EncodeDate(2026, 3, 31) + EncodeTime(23, 59, 58, 999);
  const std::vector<std::vector<Variant>> rows = {
      {1, "tab\there", 12.345, 0.1 + 0.2, int64_t{9007199254740993}, day, moment, "plain"},
      {2, "line\nbreak\r\nend", -0.005, 1e-7, int64_t{-9223372036854775807 - 1}, moment, day, Null},
      {3, "back\\slash \\N \\. \\t", 1e12, -0.0, int64_t{0}, Null, Null, ""},
      {4, "", 0, 1e300, Null, day, moment, "quote ' and \" ; -- x"},
      {5, Null, Null, Null, int64_t{INT64_MAX}, day, day, "acentuação Ótica Élan çÇ"},
      {6, "date below", 1, 2, 3, day, moment, day},  // a date into a text column: by INSERT, in its place
      {7, "after", true, false, 7, moment, moment, moment},
      {8, "last", 99.995, 1.5, 8, day, moment, "\t"},
  };
  const String cols = " (ID, TXT, NUM, DBL, BIG, D, TS, LIVRE) VALUES (:id, :t, :n, :d, :b, :dd, :ts, :l)";
  auto one = conn->Driver()->Prepare("INSERT INTO W1" + cols);
  auto queued = conn->Driver()->Prepare("INSERT INTO W2" + cols);
  conn->StartTransaction(1, true, false);
  for (const auto& r : rows) {
    one->Execute(r);
    ASSERT_TRUE(DeferPostgresInsert(*queued, r));
  }
  // A read sees the queued rows.
  EXPECT_EQ(Count("select * from W2"), static_cast<int>(rows.size()));
  conn->CommitAll(1);
  auto text = [&](const char* table) {
    std::vector<String> out;
    auto ds = Run(String("select cast(W as text) as R from ") + table + " W order by ID");
    for (ds->First(); !ds->Eof(); ds->Next()) out.push_back(ds->Fields(0)->AsString());
    return out;
  };
  const std::vector<String> single = text("W1"), many = text("W2");
  ASSERT_EQ(single.size(), rows.size());
  for (size_t i = 0; i < single.size(); ++i) EXPECT_EQ(many[i], single[i]) << "row " << i + 1;
  EXPECT_EQ(Count("select * from W2 where TXT = '' and LIVRE like 'quote%'"), 1);
  EXPECT_EQ(Count("select * from W2 where TXT is null"), 1);
  EXPECT_EQ(Count("select * from W2 where LIVRE = ''"), 1);
  EXPECT_EQ(Count("select * from W2 where TXT = :t", VarArrayOf({"back\\slash \\N \\. \\t"})), 1);
}

// A queued row the server refuses fails the next command with the server's message; the transaction rolls
// back whole and the connection takes the next statements.
TEST_P(EngineTest, QueuedInsertThatFailsSurfacesBeforeTheCommit) {
  if (!Postgres()) GTEST_SKIP() << "the queue is PostgreSQL's";
  auto ins = conn->Driver()->Prepare("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, SIGLAESTADO) VALUES (:e, :c, :u)");
  conn->StartTransaction(1, true, false);
  ASSERT_TRUE(DeferPostgresInsert(*ins, {7, 1, "SP"}));
  ASSERT_TRUE(DeferPostgresInsert(*ins, {7, 2, "longer than two"}));
  try {
    Run("select * from ESTAB");
    ADD_FAILURE() << "the refused row went unnoticed";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find("INSERT INTO ESTAB"), String::npos) << e.Message();
  }
  conn->RollBack(1);
  EXPECT_EQ(Count("select * from ESTAB"), 3);
  EXPECT_EQ(Count("select * from ESTAB where CODIGOEMPRESA = 7"), 0);

  // Batches big enough to go while more rows are queued: the refusal still comes before the commit.
  auto nome = conn->Driver()->Prepare("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) VALUES (:e, :c, :n)");
  conn->StartTransaction(1, true, false);
  bool refused = false;
  try {
    for (int i = 1; i <= 40000; ++i)
      DeferPostgresInsert(*nome, {8, i, i == 10 ? String(70, 'x') : "Filial " + String(50, 'y')});
    Run("select * from ESTAB");
  } catch (const EDatabaseError& e) {
    refused = true;
    EXPECT_NE(e.Message().find("INSERT INTO ESTAB"), String::npos) << e.Message();
  }
  EXPECT_TRUE(refused);
  conn->RollBack(1);
  EXPECT_EQ(Count("select * from ESTAB"), 3);
}

TEST_P(EngineTest, ErrorsCarryEngineMessageAndSql) {
  try {
    Run("select NAOEXISTE from ESTAB");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_NE(FoldCase(e.Message()).find("naoexiste"), String::npos) << e.Message();
    EXPECT_NE(e.Message().find("select NAOEXISTE from ESTAB"), String::npos);
  }
  TnClientDataSet* ds = nullptr;
  Nutildb::DestruirSQL(ds);
  EXPECT_EQ(ds, nullptr);
}

TEST_P(EngineTest, PlaceholdersTheBinderDidNotCountNeverReachTheEngine) {
  for (const char* sql : {"select CODIGOESTAB from ESTAB where :{x} = 1 or CODIGOESTAB = :p",
                          "select CODIGOESTAB from ESTAB where CODIGOESTAB = :p or ? is null"})
    EXPECT_THROW(Run(sql, VarArrayOf({1})), EDatabaseError) << sql;
}

TEST_P(EngineTest, LookUps) {
  TnDMSQLDataSet sq(nullptr);
  EXPECT_EQ(sq.PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 1 and CODIGOESTAB = 2").AsString(),
            "Filial Curitiba");
  Variant two =
      sq.PegarValorCampo("ESTAB EH", "EH.SIGLAESTADO, EH.CODIGOESTAB", "EH.CODIGOEMPRESA = 1 order by 2 desc");
  ASSERT_TRUE(two.IsArray());
  EXPECT_EQ(two[0].AsString(), "PR");
  EXPECT_EQ(two[1].AsInteger(), 2);
  EXPECT_TRUE(sq.PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 99").IsNull());
  EXPECT_TRUE(sq.PegarValorCampo("ESTAB", "NOMEESTAB, SIGLAESTADO", "CODIGOEMPRESA = 99").IsNull());
  EXPECT_DOUBLE_EQ(sq.PegarValorCampo("LCTOFISENT", "sum(VALORCONTABIL)", "CODIGOEMPRESA = 1").AsFloat(), 350.75);
  EXPECT_EQ(
      sq.PegarValorCampo("ESTAB", "coalesce(PRODUTRURAL, '0')", "CODIGOESTAB = 1 and CODIGOEMPRESA = 1").AsString(),
      "1");
  EXPECT_EQ(sq.PegarQtdRegistro("LCTOFISENT", "OBS", "CODIGOEMPRESA = 1"), 2);
  EXPECT_EQ(sq.PegarQtdRegistro("LCTOFISENT", "*", "CODIGOEMPRESA = 7"), 0);
  TnClientDataSet* row = nullptr;
  EXPECT_TRUE(sq.PegarRegistroSQL(row, "select * from ESTAB"));
  EXPECT_FALSE(sq.PegarRegistroSQL(row, "select * from ESTAB where 0 = 1"));
  Nutildb::DestruirSQL(row);
}

TEST_P(EngineTest, MemCursorsAndCasts) {
  std::unique_ptr<TnClientDataSetMem> m(Nutildb::ExecutarSQLMem("select * from ESTAB", Null));
  EXPECT_EQ(m->RecordCount(), 3);
  EXPECT_EQ(Nutildb::CDSM(m.get()), m.get());
  EXPECT_EQ(Nutildb::CDS(m.get()), m.get());
  EXPECT_EQ(Nutildb::CDS(nullptr), nullptr);
  TComponent other;
  EXPECT_THROW(Nutildb::CDS(&other), EInvalidCast);
  auto plain = Run("select * from ESTAB");
  EXPECT_THROW(Nutildb::CDSM(plain.get()), EInvalidCast);
}

TEST_P(EngineTest, TransactionsAndWrites) {
  conn->StartTransaction(1, true, false);
  conn->ExecSQL("insert into TOTAL values (:d, :v)", VarArrayOf({EncodeDate(2024, 2, 29), 1.5}));
  EXPECT_EQ(Count("select * from TOTAL"), 2);
  conn->RollBack(1);
  EXPECT_EQ(Count("select * from TOTAL"), 1);
  conn->CommitRO(1);  // harmless without a transaction
  conn->StartTransactionRO(1);
  conn->StartTransaction();
  conn->ExecSQL("insert into TOTAL values (:d, :v)", VarArrayOf({EncodeDate(2024, 2, 29), 1.5}));
  conn->CommitAll();
  auto ds = Run("select * from TOTAL order by DATATOTAL");
  ds->Last();
  EXPECT_EQ(ds->FieldByName("DATATOTAL")->AsDateTime(), EncodeDate(2024, 2, 29));
}

TEST_P(EngineTest, HostileListsLeaveTheDatabaseUnchanged) {
  const char* hostile[] = {"1; delete from ESTAB", "1) or (1=1", "1 or 1=1", "1'--", "1/*", "0x1"};
  for (const char* h : hostile) {
    EXPECT_THROW(Nutilinclusao::FilterInterval(std::vector<String>{"CODIGOESTAB"}, h, {1}, true, 3), Exception);
  }
  // Text values are data, whatever they hold.
  for (const char* h : {"'; delete from ESTAB; --", "x' or '1'='1", "São Paulo;", "--", "/* */"}) {
    String where = "NOMEESTAB =" + Nutil::ValorParaSQL(String(h), ftString);
    EXPECT_EQ(Count("select * from ESTAB where " + where), 0) << h;
    EXPECT_EQ(Count("select * from ESTAB where NOMEESTAB = :n", VarArrayOf({String(h)})), 0) << h;
  }
  String cond = Nutilinclusao::FilterInterval(std::vector<String>{"CODIGOESTAB"}, "1, 3-9", {1}, true, 3);
  EXPECT_EQ(Count("select * from ESTAB where CODIGOEMPRESA = 1" + cond), 1);
  EXPECT_EQ(Count("select * from ESTAB"), 3);
}

// The longest list a panel takes (a thousand items) runs on both engines whatever its items become: prefixes and
// ranges each a condition of their own, plain values one "in".
TEST_P(EngineTest, AThousandItemListRuns) {
  String prefixes, ranges, values;
  for (int i = 0; i < 1000; ++i) {
    prefixes += (i ? ";" : "Filial;") + IntToStr(100 + i);
    ranges += (i ? "," : "") + IntToStr(i + 1) + "-" + IntToStr(i + 1);
    values += (i ? "," : "") + IntToStr(i + 1);
  }
  const struct {
    String Column, Text;
    int Kind, Type;
    int Rows;
  } cases[] = {
      {"NOMEESTAB", prefixes, Nutilinclusao::tiPrefixo, ftString, 1},
      {"CODIGOESTAB", ranges, Nutilinclusao::tiExato, ftInteger, 2},
      {"CODIGOESTAB", values, Nutilinclusao::tiExato, ftInteger, 2},
  };
  for (const auto& c : cases) {
    const String cond = Nutilinclusao::FilterInterval(std::vector<String>{c.Column}, c.Text, {c.Kind}, true, c.Type);
    EXPECT_EQ(Count("select * from ESTAB where CODIGOEMPRESA = 1" + cond), c.Rows) << c.Column;
  }
}

// The user's stop ends a query that would run for minutes within moments: SQLite interrupts it, the server
// cancels it; the stop is raised once, and the connection serves the next query.
TEST_P(EngineTest, AStopEndsALongQuery) {
  const String longQuery =
      "with recursive N(I) as (select 1 union all select I + 1 from N where I < 2000000000) select count(*) from N";
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RequestStop();
  });
  const auto start = std::chrono::steady_clock::now();
  bool stopped = false;
  try {
    Run(longQuery);
  } catch (const EStopped&) {
    stopped = true;
  } catch (const EDatabaseError&) {
    stopped = Postgres() && StopRequested();  // the server's words for its cancel
  }
  stopper.join();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(stopped);
  EXPECT_LT(ms, 1500);
  EXPECT_FALSE(StopPending());
  ClearStop();
  EXPECT_EQ(Count("select * from ESTAB"), 3);
}

TEST_P(EngineTest, FieldFormOfTheLiterals) {
  auto ds = Run("select CODIGOESTAB, NOMEESTAB, DATAENCERATIV from ESTAB where CODIGOEMPRESA = 2");
  EXPECT_EQ(Nutil::ValorParaSQL(ds->FieldByName("CODIGOESTAB"), "=", true), "CODIGOESTAB = 1 ");
  EXPECT_EQ(Nutil::ValorParaFiltro(ds->FieldByName("NOMEESTAB"), "<>", true), "NOMEESTAB <> 'Ótica Élan' ");
  EXPECT_EQ(Nutil::ValorParaSQL(ds->FieldByName("DATAENCERATIV"), ">=", true), "DATAENCERATIV >= '2023-06-30' ");
}

TEST(ConnectionText, PasswordsAreMasked) {
  struct Case {
    const char *in, *want;
  };
  const Case cases[] = {
      {"postgresql://pwuser:errada@localhost:5432/fis", "postgresql://pwuser:***@localhost:5432/fis"},
      {"postgres://u:p%40ss@h/db?sslmode=require", "postgres://u:***@h/db?sslmode=require"},
      {"postgresql://:so@h", "postgresql://:***@h"},
      {"postgresql://pwuser@localhost/fis", "postgresql://pwuser@localhost/fis"},
      {"postgresql://localhost:5432/fis", "postgresql://localhost:5432/fis"},
      {"postgresql://h/db?user=u&password=errada&sslmode=disable",
       "postgresql://h/db?user=u&password=***&sslmode=disable"},
      {"host=h dbname=fis user=u password=errada connect_timeout=2",
       "host=h dbname=fis user=u password=*** connect_timeout=2"},
      {"host=h PASSWORD = 'a b\\' c' user=u", "host=h PASSWORD = *** user=u"},
      {"password=", "password="},
      {"mypassword=x oldpassword=y", "mypassword=x oldpassword=y"},
      {"cannot open the database host=h password=x: fe_sendauth",
       "cannot open the database host=h password=*** fe_sendauth"},
      {"a postgresql://u:1@h and b postgresql://v:2@k", "a postgresql://u:***@h and b postgresql://v:***@k"},
      {"postgresql://u:se/cr@et@h/db", "postgresql://u:***@h/db"},  // unencoded '/' and '@'
      {"/tmp/demo.db", "/tmp/demo.db"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskConnectionPasswords(c.in), c.want) << c.in;
}

// No piece of the password (three characters in a row) in the text.
void ExpectNoPieceOf(const String& password, const String& text, const String& target) {
  for (size_t i = 0; i + 3 <= password.size(); ++i)
    EXPECT_EQ(text.find(password.substr(i, 3)), String::npos) << target << "\n" << text;
}

// Connection texts gone wrong around the password: whatever libpq makes of them, neither the description of
// the target nor the error of opening it shows a piece of the password.
TEST(ConnectionText, HostileTextsNeverShowThePassword) {
  const String kv = "host=127.0.0.1 port=1 dbname=fis user=u ";
  const String described = "PostgreSQL host 127.0.0.1, port 1, database fis, user u";
  struct Case {
    String target, password, described;
  } cases[] = {
      {"postgresql://u:Qz9%ZZWk7@127.0.0.1:1/fis", "Qz9%ZZWk7", described},  // a bad percent-encoding
      {"postgresql://u:Qz9/Wk7@127.0.0.1:1/fis", "Qz9/Wk7", described},      // libpq reads the port "Qz9"
      {"postgresql://u:Qz9@Wk7@127.0.0.1:1/fis", "Qz9@Wk7", described},
      {"postgresql://u:Qz9?Wk7@127.0.0.1:1/fis?connect_timeout=2", "Qz9?Wk7", described},
      {"postgresql://u:Qz9Wk7@[::1:1/fis", "Qz9Wk7", "PostgreSQL host [::1:1, database fis, user u"},
      {"postgresql://u@127.0.0.1:1/fis?password=Qz9&Wk7&connect_timeout=2", "Qz9&Wk7", described},
      {"postgresql://u@127.0.0.1:1/fis?pasword=Qz9Wk7", "Qz9Wk7", described},
      {kv + "password=Qz9 Wk7", "Qz9 Wk7", described},  // libpq: missing "=" after "Wk7"
      {kv + "password=Qz9 Wk7=x", "Qz9 Wk7=x", described},
      {kv + "pasword=Qz9Wk7", "Qz9Wk7", described},  // a misspelt key
      {kv + "Qz9Wk7", "Qz9Wk7", described},          // a word without "="
      {kv + "password='Qz9 Wk7", "Qz9 Wk7", described},
      {"user=u password=Qz9Wk7 host=127.0.0.1 port=1 dbname=fis connect_timeout=2", "Qz9Wk7", described},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeTarget(c.target), c.described) << c.target;
    try {
      TnDMConexao::Open(c.target);
      ADD_FAILURE() << "opened " << c.target;
    } catch (const Exception& e) {
      ExpectNoPieceOf(c.password, e.Message(), c.target);
      EXPECT_EQ(e.Message().find('\n'), String::npos) << e.Message();
    }
  }
  // What the scrubbing keeps: the parts of a message that name no part of a password.
  EXPECT_EQ(ScrubTargetSecrets("invalid connection option \"pasword\"", kv + "pasword=Qz9Wk7"),
            "invalid connection option \"pasword\"");
  EXPECT_EQ(
      ScrubTargetSecrets("invalid integer value \"Qz9\" for connection option \"port\"", "postgresql://u:Qz9/Wk7@h/db"),
      "invalid integer value \"***\" for connection option \"port\"");
  EXPECT_EQ(DescribeTarget("/tmp/demo\x1B[2J.db"), "/tmp/demo\\x1B[2J.db");
  EXPECT_EQ(DescribeTarget("postgresql://fiscal@[::1]:5433,db2/escrit%C3%B3rio?host=h3"),
            "PostgreSQL host h3, port 5433, database escritório, user fiscal");
  EXPECT_EQ(DescribeTarget("password=Qz9Wk7"), "PostgreSQL (the client library's defaults)");
}

TEST(PostgresOpen, TargetsAndOneLineFailures) {
  EXPECT_TRUE(IsPostgresTarget("postgresql://fiscal@dbhost/escritorio"));
  EXPECT_TRUE(IsPostgresTarget("host=127.0.0.1 port=5432 dbname=x"));
  EXPECT_FALSE(IsPostgresTarget("demo.db"));
  EXPECT_FALSE(IsPostgresTarget("/var/lib/fiscal/escritorio.sqlite"));
  EXPECT_TRUE(IsPostgresTarget("service=escritorio"));
  EXPECT_TRUE(IsPostgresTarget("user = u password=x"));
  EXPECT_FALSE(IsPostgresTarget("relatorios/2026=jan.db"));
  std::vector<String> targets = {"host=127.0.0.1 port=1 dbname=x user=u password=segredo connect_timeout=2"};
  if (const char* pg = std::getenv("FISREP_TEST_PG"); pg && *pg)
    targets.push_back(String(pg) + " user=naoexiste password=segredo");
  for (const String& t : targets) {
    try {
      TnDMConexao::Open(t);
      ADD_FAILURE() << t;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().rfind("Não foi possível conectar ao PostgreSQL: ", 0), 0u) << e.Message();
      EXPECT_EQ(e.Message().find('\n'), String::npos) << e.Message();
      EXPECT_EQ(e.Message().find("segredo"), String::npos) << e.Message();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return String(info.param); });

}  // namespace
