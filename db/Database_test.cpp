// The schema and the demo office on SQLite (always) and on PostgreSQL (when FISREP_TEST_PG names a server):
// the tables exist, the demo covers every establishment and month, and the lines add up to their documents.
#include "db/Database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/data/Nutildb.h"
#include "host/rtl/SysUtils.h"

namespace {

using Cursor = std::unique_ptr<TnClientDataSet>;

// Takes ownership of the cursor that ExecutarSQL returns, so it is freed when the caller's
// variable goes out of scope. Statements without parameters leave values at Null.
Cursor Query(TnDMConexao& conn, const String& sql, const Variant& values = Null) {
  return Cursor(Nutildb::ExecutarSQL(sql, values, true, true, -1, "", &conn));
}

// An empty result and a null first field both read as 0, which lets a sum over no rows be compared
// like any other. It also means that 0 does not prove that rows were looked at, which is why
// several tests first check that there are some.
double Scalar(TnDMConexao& conn, const String& sql, const Variant& values = Null) {
  Cursor c = Query(conn, sql, values);
  return c->IsEmpty() || c->Fields(0)->IsNull() ? 0 : c->Fields(0)->AsFloat();
}

// The process id keeps parallel runs apart and the clock keeps calls within one run apart; the
// remainder holds the last part to nine digits at most. The result has the form
// fisdb_4242_123456789, plain enough to serve as a file name and as an unquoted PostgreSQL name.
String UniqueName(const char* stem) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return String(stem) + "_" + std::to_string(getpid()) + "_" + std::to_string(ticks % 1000000000);
}

// A database for one engine, created empty and thrown away at the end.
class Engine {
 public:
  // Needed because engines are deleted through std::unique_ptr<Engine>.
  virtual ~Engine() = default;
  // The caller owns the connection, while the engine remembers only the latest database it made.
  // Call Drop before a second Create, or the first database can no longer be found for dropping.
  virtual std::unique_ptr<TnDMConexao> Create() = 0;
  // Close the connection from Create before calling this: PostgreSQL refuses to drop a database
  // that still has sessions.
  virtual void Drop() = 0;
};

class SqliteEngine : public Engine {
 public:
  // The path is stored before the file is opened, so Drop can remove the file even when Open
  // throws.
  std::unique_ptr<TnDMConexao> Create() override {
    FPath = (std::filesystem::temp_directory_path() / (UniqueName("fisdb") + ".db")).string();
    return TnDMConexao::Open(FPath, true);
  }
  // The result of remove is ignored: a file that was not created is no failure.
  void Drop() override { std::remove(FPath.c_str()); }

 private:
  String FPath;
};

// FISREP_TEST_PG: a libpq connection string or URI of a database in which the test may create databases.
class PostgresEngine : public Engine {
 public:
  explicit PostgresEngine(String admin) : FAdmin(std::move(admin)) {}
  // The new database is made through a short-lived connection to the administrative one, closed at
  // the end of that statement. FName is set after CREATE DATABASE succeeds, so a failed creation
  // leaves nothing for Drop to do.
  std::unique_ptr<TnDMConexao> Create() override {
    const String name = UniqueName("fisdb_test");
    TnDMConexao::Open(FAdmin)->ExecScript("CREATE DATABASE " + name);
    FName = name;
    return TnDMConexao::Open(Target());
  }
  // An empty FName means that no database stands, so a call before Create, or a second call, does
  // nothing. If the DROP throws, the name is kept.
  void Drop() override {
    if (FName.empty()) return;
    TnDMConexao::Open(FAdmin)->ExecScript("DROP DATABASE IF EXISTS " + FName);
    FName.clear();
  }

 private:
  // Turns the administrative connection text into one for the new database, keeping server, user
  // and options. A URI has its path replaced: host/adm?x=1 becomes host/NAME?x=1. A conninfo
  // string gets one more setting at its end.
  String Target() const {
    if (FAdmin.rfind("postgresql://", 0) == 0 || FAdmin.rfind("postgres://", 0) == 0) {
      // The search starts after the scheme, so that the slashes of "://" are not taken for the one
      // before the database name.
      const auto hostStart = FAdmin.find("://") + 3;
      const auto slash = FAdmin.find('/', hostStart);
      const auto query = FAdmin.find('?', hostStart);
      // Keeps what precedes the database name: up to the slash when there is one, otherwise up to
      // the options, otherwise the whole text.
      const String base =
          FAdmin.substr(0, slash == String::npos ? (query == String::npos ? FAdmin.size() : query) : slash);
      // The options, with their question mark, go back after the new name; dropping them would
      // lose settings such as the SSL mode.
      return base + "/" + FName + (query == String::npos ? "" : FAdmin.substr(query));
    }
    return FAdmin + " dbname=" + FName;  // the last dbname of a conninfo string wins
  }
  // FAdmin stays as given, since creating and dropping both connect through it. FName is the test
  // database, empty while there is none.
  String FAdmin, FName;
};

// A kind other than "sqlite" is taken as PostgreSQL. Null means that FISREP_TEST_PG is unset or
// empty; SetUp turns that into a skipped test.
std::unique_ptr<Engine> MakeEngine(const String& kind) {
  if (kind == "sqlite") return std::make_unique<SqliteEngine>();
  const char* pg = std::getenv("FISREP_TEST_PG");
  if (pg == nullptr || *pg == 0) return nullptr;
  return std::make_unique<PostgresEngine>(pg);
}

// The demo is written once per engine and shared by the tests of that engine.
class DemoTest : public ::testing::TestWithParam<String> {
 protected:
  // Empty because GetParam() has a value only while a test runs, not at suite level. The databases
  // are therefore made by the first SetUp that needs them.
  static void SetUpTestSuite() {}
  // Runs once, after the tests of both engines. An exception from one database is recorded as a
  // failure and the loop goes on, so the other database is still dropped.
  static void TearDownTestSuite() {
    for (auto& [kind, db] : Databases()) {
      // The connection is closed before the database behind it is dropped.
      db.Conn.reset();
      try {
        // Owner is null for an engine that was skipped.
        if (db.Owner) db.Owner->Drop();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "dropping the " << kind << " test database: " << e.what();
      }
    }
    // Forgets the entries, Tried included, so that a repeated run in the same process builds its
    // databases afresh.
    Databases().clear();
  }
  // The first test of an engine creates its database, schema and demo; later ones find the
  // connection and go straight to the end. The outcome is one of three: skipped when there is no
  // engine, failed when creation threw, or conn set. After a skip or a fatal failure here
  // GoogleTest does not run the test body, so bodies use conn without checking it.
  void SetUp() override {
    auto& db = Databases()[GetParam()];
    // Tried stops a failed creation from being repeated for each test: the later ones report the
    // stored error at once.
    if (!db.Conn && !db.Tried) {
      db.Tried = true;
      db.Owner = MakeEngine(GetParam());
      if (db.Owner) {
        try {
          db.Conn = db.Owner->Create();
          fisdb::CreateSchema(*db.Conn);
          // The clock starts after the schema is made, so Seconds covers CreateDemo alone.
          const auto start = std::chrono::steady_clock::now();
          fisdb::CreateDemo(*db.Conn);
          db.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } catch (const std::exception& e) {
          // Creation may fail after the connection opened, for example within CreateDemo.
          // Resetting it makes the check below report the failure, while Owner stays so that the
          // teardown can still drop the database.
          db.Conn.reset();
          db.Error = e.what();
        }
      }
    }
    if (!db.Owner) GTEST_SKIP() << "FISREP_TEST_PG is not set";
    if (!db.Conn) FAIL() << "creating the demo on " << GetParam() << ": " << db.Error;
    // Borrowed: the entry in Databases() owns the connection until the suite's teardown. Tests
    // share it, so a row changed by one would be seen by those after it; tests that need to write
    // make a database of their own.
    conn = db.Conn.get();
  }
  static double DemoSeconds(const String& kind) { return Databases()[kind].Seconds; }

  TnDMConexao* conn = nullptr;

 private:
  // What is kept for one engine between tests. Conn is declared after Owner and so is destroyed
  // before it.
  struct Db {
    std::unique_ptr<Engine> Owner;
    std::unique_ptr<TnDMConexao> Conn;
    bool Tried = false;
    String Error;
    double Seconds = 0;
  };
  // A static inside the function is built on first use and outlives the fixture object, which
  // GoogleTest makes anew for each test. References into a std::map stay valid when the other
  // engine's entry is added.
  static std::map<String, Db>& Databases() {
    static std::map<String, Db> dbs;
    return dbs;
  }
};

TEST_P(DemoTest, ReferenceTablesHoldTheOffice) {
  struct Case {
    const char* Sql;
    double Expected;
  };
  // Exact counts, so a new establishment or state in the demo has to be reflected here, often in
  // several rows. The figures hang together: 37 establishments, of which 36 have the open end date
  // because Pelotas closes, and the same 37 in the view of current history.
  const Case cases[] = {
      {"select count(*) from ESTADO where ESTADOBRASIL = '1'", 27},
      {"select count(*) from EMPRESA", 6},  // company 6, the Simples Federal company, has no establishment
      {"select count(*) from ESTAB", 37},
      // SP, RS, SC, GO, AL, DF, PB, RN, CE, BA, TO, MT, MA, ES, PE, PR, AP, PA, RJ, RO, MG, MS, AM
      {"select count(distinct SIGLAESTADO) from ESTAB", 23},
      {"select count(*) from ESTAB where DATAENCERATIV is null or DATAINICIOATIV is null", 0},
      {"select count(*) from ESTAB where DATAENCERATIV = '2100-12-31'", 36},  // all but Pelotas
      {"select count(*) from VESTABHISTORICOATUAL", 37},
      {"select count(*) from CFGEMPRESAGEM", 5},
      {"select count(*) from CONTROLELIVRO where TIPOLIVRO = 1 and ANEXO = 0", 30},
      // The issuers list (annex 1 of the entries book) is set up at the headquarters only.
      {"select count(*) from CONTROLELIVRO where TIPOLIVRO = 1 and ANEXO = 1", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Scalar(*conn, c.Sql), c.Expected) << c.Sql;
  // Lower bounds, unlike the counts above: parties may be added to the demo without touching the
  // test.
  EXPECT_GE(Scalar(*conn, "select count(*) from PESSOA"), 40);
  EXPECT_GE(Scalar(*conn, "select count(distinct SIGLAESTADO) from PESSOA"), 10);
}

// Takes each establishment's activity dates from the database and compares them with the twelve
// months of the demo year. A month outside the activity must have no documents, a month partly
// inside at least one entry and one exit, and a whole month between 20 and 60 entries. For an
// activity ending on 15 June, June is partial and July must be empty.
TEST_P(DemoTest, EveryEstablishmentBooksEveryMonthOfItsActivity) {
  // The services office (company 3) books its service exits of the first quarter only, checked by the
  // declarations' tests; company 4's branch in MG (4/2) only its revenue by annex (the federal statements).
  Cursor estabs = Query(*conn,
                        "select CODIGOEMPRESA, CODIGOESTAB, DATAINICIOATIV, DATAENCERATIV from ESTAB where "
                        "CODIGOEMPRESA <> 3 and not (CODIGOEMPRESA = 4 and CODIGOESTAB = 2)");
  for (estabs->First(); !estabs->Eof(); estabs->Next()) {
    const int company = estabs->FieldByName("CODIGOEMPRESA")->AsInteger();
    const int estab = estabs->FieldByName("CODIGOESTAB")->AsInteger();
    const TDateTime start = estabs->FieldByName("DATAINICIOATIV")->AsDateTime();
    const TDateTime end = estabs->FieldByName("DATAENCERATIV")->AsDateTime();
    for (int month = 1; month <= 12; ++month) {
      const TDateTime first = EncodeDate(fisdb::kDemoYear, month, 1);
      // The last day is the day before the next month's first, which gives 28 February in 2026
      // without a table of lengths. December is written out because month 13 is not a date.
      const TDateTime last = month == 12 ? EncodeDate(fisdb::kDemoYear, 12, 31)
                                         : TDateTime(EncodeDate(fisdb::kDemoYear, month + 1, 1) - 1);
      // The values stand in the order in which the parameters appear in the two statements below;
      // both use the same array.
      const auto values = VarArrayOf({company, estab, first, last});
      const double entries = Scalar(*conn,
                                    "select count(*) from LCTOFISENT where CODIGOEMPRESA = :e and CODIGOESTAB = :s "
                                    "and DATALCTOFIS between :d1 and :d2",
                                    values);
      const double exits = Scalar(*conn,
                                  "select count(*) from LCTOFISSAI where CODIGOEMPRESA = :e and CODIGOESTAB = :s "
                                  "and DATALCTOFIS between :d1 and :d2",
                                  values);
      const String where = IntToStr(company) + "/" + IntToStr(estab) + " month " + IntToStr(month);
      // The month and the activity do not overlap at all. The sum covers both sides with one
      // check, and the rest of the loop would demand documents, hence the continue.
      if (last < start || first > end) {
        EXPECT_EQ(entries + exits, 0) << where;
        continue;
      }
      EXPECT_GT(entries, 0) << where;
      EXPECT_GT(exits, 0) << where;
      if (first >= start && last <= end) {  // a whole month: enough documents for several pages
        EXPECT_GE(entries, 20) << where;
        EXPECT_LE(entries, 60) << where;
      }
    }
    // Complements the month loop, which sees the demo year alone and cannot tell on which day of a
    // partial month a document falls. This one looks at entries of any date before the start or
    // after the end.
    EXPECT_EQ(Scalar(*conn,
                     "select count(*) from LCTOFISENT where CODIGOEMPRESA = :e and CODIGOESTAB = :s "
                     "and (DATALCTOFIS < :a or DATALCTOFIS > :b)",
                     VarArrayOf({company, estab, start, end})),
              0);
  }
}

// Each text selects the documents or lines whose amounts disagree: none may.
TEST_P(DemoTest, LinesAddUpToTheirDocuments) {
  // Entries and exits have tables of the same shape whose names differ in the suffix, so the same
  // checks serve both.
  for (const char* side : {"ENT", "SAI"}) {
    // For "ENT" these are LCTOFISENT and CHAVELCTOFISENT; adding CFOP or PRODUTO to t names the
    // line and item tables.
    const String t = String("LCTOFIS") + side, key = String("CHAVELCTOFIS") + side;
    // Differences are compared with half a cent, since the sums may be floating point and equality
    // would fail on noise. The item ICMS check allows 0.006 because the stored tax is itself
    // rounded: a base of 10.03 at 18% is 1.8054, stored as 1.81, which is 0.0046 away. Sums take
    // coalesce to 0, so a document without matching lines is compared with zero instead of with
    // null, which would drop it from the count.
    const String checks[] = {
        // ICMS lines: base + exempt + other = accounting value
        "select count(*) from " + t +
            "CFOP where TIPOIMPOSTO = 1 and "
            "abs(BASEIMPOSTO + ISENTASIMPOSTO + OUTRASIMPOSTO - VALORCONTABIL) > 0.005",
        // the ICMS lines of a document add up to its total, the ISSQN lines of a service note (tax kind 3, or 2 on a
        // note without ICMS lines) to its
        "select count(*) from " + t + " D where abs(D.VALORCONTABIL - (select coalesce(sum(L.VALORCONTABIL), 0) from " +
            t + "CFOP L where L.CODIGOEMPRESA = D.CODIGOEMPRESA and L." + key + " = D." + key +
            " and L.TIPOIMPOSTO = (case when exists (select 1 from " + t +
            "CFOP S where S.CODIGOEMPRESA = "
            "D.CODIGOEMPRESA and S." +
            key + " = D." + key + " and S.TIPOIMPOSTO = 3) then 3 when exists (select 1 from " + t +
            "CFOP S where S.CODIGOEMPRESA = D.CODIGOEMPRESA and S." + key + " = D." + key +
            " and S.TIPOIMPOSTO = 1) then 1 else 2 end))) > 0.005",
        // every document has an ICMS line, or is a service note
        "select count(*) from " + t + " D where not exists (select 1 from " + t +
            "CFOP L where L.CODIGOEMPRESA = D.CODIGOEMPRESA and L." + key + " = D." + key +
            " and L.TIPOIMPOSTO in (1, 2, 3))",
        // the items of a CFOP line and rate add up to it, gross or net of their discounts and charges
        "select count(*) from " + t + "CFOP L where L.TIPOIMPOSTO = 1 and exists (select 1 from " + t +
            "PRODUTO P where P.CODIGOEMPRESA = L.CODIGOEMPRESA and P." + key + " = L." + key +
            ") and abs(L.VALORCONTABIL - (select coalesce(sum(P.VALORTOTAL + P.VALORIPI + P.VALORSUBTRIBUT), 0) from " +
            t + "PRODUTO P where P.CODIGOEMPRESA = L.CODIGOEMPRESA and P." + key + " = L." + key +
            " and P.CODIGOCFOP = L.CODIGOCFOP and P.ALIQICMS = L.ALIQIMPOSTO)) > 0.005 and abs(L.VALORCONTABIL - "
            "(select coalesce(sum(P.VALORTOTAL + P.VALORIPI + P.VALORSUBTRIBUT - coalesce(P.VALORDESCONTO, 0) + "
            "coalesce(P.VALORDESPESA, 0) + coalesce(P.VLRFRETE, 0) + coalesce(P.VLRSEGURO, 0) - "
            "coalesce(P.ABATNAOTRIB, 0)), 0) from " +
            t + "PRODUTO P where P.CODIGOEMPRESA = L.CODIGOEMPRESA and P." + key + " = L." + key +
            " and P.CODIGOCFOP = L.CODIGOCFOP and P.ALIQICMS = L.ALIQIMPOSTO)) > 0.005",
        // ICMS of taxed lines is the base times the rate, item by item
        "select count(*) from " + t + "PRODUTO where abs(VALORICMS - BASECALCULOICMS * ALIQICMS / 100) > 0.006",
        // lines, items and documents agree on establishment and date
        "select count(*) from " + t + "CFOP L join " + t + " D on D.CODIGOEMPRESA = L.CODIGOEMPRESA and D." + key +
            " = L." + key + " where D.CODIGOESTAB <> L.CODIGOESTAB or D.DATALCTOFIS <> L.DATALCTOFIS",
        // every CFOP of a line is set up for the establishment
        "select count(*) from " + t +
            "CFOP L where not exists (select 1 from CFOP C where C.CODIGOEMPRESA = "
            "L.CODIGOEMPRESA and C.CODIGOESTAB = L.CODIGOESTAB and C.CODIGOCFOP = L.CODIGOCFOP)",
        // amounts in cents
        "select count(*) from " + t +
            "CFOP where abs(VALORCONTABIL * 100 - round(VALORCONTABIL * 100)) > 0.0001 "
            "or abs(VALORIMPOSTO * 100 - round(VALORIMPOSTO * 100)) > 0.0001",
        // every party exists
        "select count(*) from " + t +
            " D where not exists (select 1 from PESSOA P where P.CODIGOPESSOA = "
            "D.CODIGOPESSOA)",
    };
    // EXPECT lets the remaining checks run after a failure. The statement is printed in full, so
    // it can be run by hand with its count replaced by columns to see the rows.
    for (const String& sql : checks) EXPECT_EQ(Scalar(*conn, sql), 0) << sql;
  }
}

// Guards the variety of the demo, not its amounts: each case needs one row at least. A change in
// the generator that drops a rare case, such as a negative product line, fails here by name
// instead of leaving a report's branch without data.
TEST_P(DemoTest, DemoHasTheCasesTheBooksPrint) {
  struct Case {
    const char* What;
    const char* Sql;
  };
  // To cover a new case, add a label for the failure message and a statement whose first column is
  // a count.
  const Case cases[] = {
      {"IPI lines", "select count(*) from LCTOFISENTCFOP where TIPOIMPOSTO = 10"},
      {"IPI lines on exits", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 10 and VALORIMPOSTO > 0"},
      {"ST lines on entries", "select count(*) from LCTOFISENTCFOP where TIPOIMPOSTO = 13 and VALORIMPOSTO > 0"},
      {"ST lines on exits", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 13 and VALORIMPOSTO > 0"},
      {"exempt amounts", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 1 and ISENTASIMPOSTO > 0"},
      {"other amounts", "select count(*) from LCTOFISENTCFOP where TIPOIMPOSTO = 1 and OUTRASIMPOSTO > 0"},
      {"rate 7", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 1 and ALIQIMPOSTO = 7"},
      {"rate 12", "select count(*) from LCTOFISENTCFOP where TIPOIMPOSTO = 1 and ALIQIMPOSTO = 12"},
      {"rate 18", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 1 and ALIQIMPOSTO = 18"},
      {"rate 25", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 1 and ALIQIMPOSTO = 25"},
      {"cancelled exits", "select count(*) from LCTOFISSAI where CANCELADA = '1' and VALORCONTABIL = 0"},
      {"cupons", "select count(*) from LCTOFISSAI where CDMODELO = '2D'"},
      {"IPI not credited", "select count(*) from LCTOFISENTCFOPDET where OUTRAS > 0"},
      {"operation 11404", "select count(*) from LCTOFISENTCFOP where CODIGOOPERACAOFIS = 11404"},
      {"RS annexes", "select count(*) from LCTOFISENTANEXORS"},
      {"non-taxpayer customers", "select count(*) from LCTOFISSAI where CONTRIBUINTE = '0' and CDMODELO = '55'"},
      {"complement texts", "select count(*) from LCTOFISENT where COMPLHIST is not null"},
      {"assessed periods", "select count(*) from PERIODOAPURADOFIS where TIPOIMPOSTO = 10"},
      {"observations", "select count(*) from CONTROLELIVROOBS"},
      {"IPI per product", "select count(*) from OPCAOIPI where TIPOAPURACAO = 1 and APURAIPI = 1"},
      {"IPI assessment", "select count(*) from TOTALIPI where CODIGOOPERACAOFIS = 420 and VALORTOTAL > 0"},
      {"IPI assessment items", "select count(*) from OPERACAOFIS where CODIGOGRUOPERACAOFIS = 7"},
      {"recorded book periods", "select count(*) from CONTROLELIVROPERIODO"},
      {"book periods recorded in 2026 by a user",
       "select count(*) from CONTROLELIVROPERIODO C join USUARIO U on U.CODIGOUSUARIO = C.CODIGOUSUARIO where "
       "C.DATAPERIODO >= '2026-01-01'"},
      {"book periods recorded in 2026 by a login without a user",
       "select count(*) from CONTROLELIVROPERIODO C left join USUARIO U on U.CODIGOUSUARIO = C.CODIGOUSUARIO where "
       "C.DATAPERIODO >= '2026-01-01' and U.NOMEUSUARIO is null"},
      {"GO other operations",
       "select count(*) from OUTRAOPERACAOICMSGO O join ESTAB E on E.CODIGOEMPRESA = O.CODIGOEMPRESA and "
       "E.CODIGOESTAB = O.CODIGOESTAB where E.SIGLAESTADO = 'GO' and O.CODIGOOPERACAOFIS = 39801"},
      {"GO entries",
       "select count(*) from LCTOFISENT L join ESTAB E on E.CODIGOEMPRESA = L.CODIGOEMPRESA and "
       "E.CODIGOESTAB = L.CODIGOESTAB where E.SIGLAESTADO = 'GO'"},
      {"AL option", "select count(*) from OPCAOICMSAL"},
      {"AL summary rows longer than a printed line",
       "select count(*) from TOTALICMSAL where SEQ between 1 and 999 and length(VALORTEXTO) > 90"},
      {"AL summary rows with their producer's note",
       "select count(*) from TOTALICMSAL T join TOTALICMSDETALHE D on D.CODIGOEMPRESA = T.CODIGOEMPRESA and "
       "D.CODIGOESTAB = T.CODIGOESTAB and D.DATATOTAL = T.DATATOTAL and D.SEQ = T.SEQ and D.CODIGOOPERACAOFIS = "
       "T.CODIGOOPERACAOFIS join PESSOA P on P.CODIGOPESSOA = D.CODIGOPESSOA where P.PRODUTRURAL = '1'"},
      {"SC own-state ST (DIME quadro 11)",
       "select count(*) from TOTALICMSSC where SEQ = 0 and CODIGOOPERACAOFIS = 1780 and VALORTOTAL > 0"},
      {"SC in the ST states of an SC establishment",
       "select count(*) from TOTALSUBTRIBUT T join ESTAB E on E.CODIGOEMPRESA = T.CODIGOEMPRESA and "
       "E.CODIGOESTAB = T.CODIGOESTAB where E.SIGLAESTADO = 'SC' and T.SIGLAESTADO = 'SC'"},
      {"service notes at 2%", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 3 and ALIQIMPOSTO = 2"},
      {"service notes at 5%", "select count(*) from LCTOFISSAICFOP where TIPOIMPOSTO = 3 and ALIQIMPOSTO = 5"},
      {"a cancelled service note",
       "select count(*) from LCTOFISSAI D join LCTOFISSAICFOP L on L.CODIGOEMPRESA = D.CODIGOEMPRESA and "
       "L.CHAVELCTOFISSAI = D.CHAVELCTOFISSAI where L.TIPOIMPOSTO = 3 and D.CANCELADA = '1' and L.ALIQIMPOSTO = 0"},
      {"a service note range", "select count(*) from LCTOFISSAI where ESPECIENF = 'NFSE' and NUMERONFFINAL > NUMERONF"},
      {"ISSQN withheld by customers", "select count(*) from LCTOFISSAIRETIDO where VALORISSQN > 0"},
      {"ISSQN withheld from providers", "select count(*) from LCTOFISENTRETIDO where VALORISSQN > 0"},
      {"ISSQN other operations 440, 443 and 445",
       "select count(distinct CODIGOOPERACAOFIS) from OUTRAOPERACAOFIS where CODIGOOPERACAOFIS in (440, 443, 445)"},
      {"ISSQN due", "select count(*) from TOTALISSQN where CODIGOOPERACAOFIS = 458 and VALORTOTAL > 0"},
      {"municipal debits with a due date", "select count(*) from DEBITOMUNICIPAL where DATAVENCIMENTO is not null"},
      {"the estimate regime", "select count(*) from OPCAOISSQN where REGIMEESTIMAFIXA = 1"},
      {"a services book breaking by month",
       "select count(*) from CONTROLELIVRO where TIPOLIVRO = 9 and "
       "INCLIVROMES is not null"},
      {"services book observations", "select count(*) from CONTROLELIVROOBS where TIPOLIVRO = 9"},
      {"the trade-note books set up", "select count(*) from CONTROLELIVRO where TIPOLIVRO = 17"},
      {"a cancelled trade-note instalment", "select count(*) from DUPLICATASAIPARCELA where SITUACAO = '3'"},
      {"trade-note observations", "select count(*) from DUPLICATASAI where OBSERVDUPLICATA is not null"},
      {"an establishment on the SPED Z reductions", "select count(*) from CFGESTABFIS where OPERANTESPED = 1"},
      {"Z reductions with their restart counter and grand total",
       "select count(*) from LCTOFISSAIREDUCAOZ where CONTADORREINICIOOPERACAO > 0 and TOTALGERAL > 0"},
      {"ECF book observations", "select count(*) from CONTROLELIVROOBS where TIPOLIVRO = 7"},
      {"stock counts before the year", "select count(*) from ESTOQUEPRODUTO where DATASALDO = '2025-12-31'"},
      {"the stock book set up", "select count(*) from CONTROLELIVRO where TIPOLIVRO = 4"},
      {"products with their stock kind", "select count(*) from PRODUTO where TIPOESTOQUE is not null"},
      {"products with a reference",
       "select count(*) from PRODUTO where CODIGOEMPRESA = 1 and REFERENPRODUTO is not null"},
      {"an NCM shared by products",
       "select count(*) from (select CODIGONCM from PRODUTO where CODIGOEMPRESA = 1 and CODIGONCM is not null "
       "group by CODIGONCM having count(*) > 1) N"},
      {"a product line of no amount", "select count(*) from LCTOFISSAIPRODUTO where VALORTOTAL = 0 and QUANTIDADE > 0"},
      {"a return as a negative product line", "select count(*) from LCTOFISSAIPRODUTO where VALORTOTAL < 0"},
      {"ISS service product lines",
       "select count(*) from LCTOFISSAIPRODUTO where VALORISS > 0 and CODLST is not null and CSTISS is not null"},
      {"quantities in three decimals", "select count(*) from CFGEMPRESAFIS where QTDECASADECIMAL = 3"},
  };
  for (const Case& c : cases) EXPECT_GT(Scalar(*conn, c.Sql), 0) << c.What;
}

// Each text selects the assessed months whose item disagrees with the documents of the month: none may.
TEST_P(DemoTest, AssessmentItemsAgreeWithTheMonthsDocuments) {
  // %T the totals table, %C the item, %W the lines taken; P is the assessed month of the row.
  const String check =
      "select count(*) from %T T join PERIODOAPURADOFIS P on P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CODIGOESTAB = "
      "T.CODIGOESTAB and P.TIPOIMPOSTO = 1 and P.DATAINICIAL = T.DATATOTAL where T.SEQ = 0 and T.CODIGOOPERACAOFIS = "
      "%C and abs(T.VALORTOTAL - (select coalesce(sum(L.VALORIMPOSTO), 0) from LCTOFISSAICFOP L join LCTOFISSAI D on "
      "D.CODIGOEMPRESA = L.CODIGOEMPRESA and D.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI where L.CODIGOEMPRESA = "
      "T.CODIGOEMPRESA and L.CODIGOESTAB = T.CODIGOESTAB and L.DATALCTOFIS between P.DATAINICIAL and P.DATAFINAL "
      "and D.CANCELADA = '0' and %W)) > 0.005";
  // One row fills the three marks of the text above: Table for %T, Item for %C and Lines for %W.
  // Lines may use the aliases L for the line and D for its document, as both are joined in that
  // text.
  struct Case {
    const char* Table;
    int Item;
    const char* Lines;
  };
  // The first row compares item 1780 with the tax of kind 13 lines sent to SC alone; the other
  // rows take the whole ICMS of the month's exits.
  const Case cases[] = {
      {"TOTALICMSSC", 1780, "L.TIPOIMPOSTO = 13 and D.SIGLAESTADO = 'SC'"},  // ST retained for SC
      {"TOTALICMSSC", 1750, "L.TIPOIMPOSTO = 1"},
      {"TOTALICMSAL", 1750, "L.TIPOIMPOSTO = 1"},
      {"TOTALICMSOUTROS", 1598, "L.TIPOIMPOSTO = 1"},
  };
  for (const Case& c : cases) {
    // All the marks must be gone before the statement is run. None of the inserted texts contains
    // a mark, so the order of the three replacements does not matter.
    String sql = StringReplace(check, "%T", c.Table, rfReplaceAll);
    sql = StringReplace(sql, "%C", IntToStr(c.Item), rfReplaceAll);
    sql = StringReplace(sql, "%W", c.Lines, rfReplaceAll);
    // Without this check an empty totals table would pass: the statement below counts disagreeing
    // rows, and no rows means none that disagree.
    EXPECT_GT(Scalar(*conn, String("select count(*) from ") + c.Table +
                                " where SEQ = 0 and CODIGOOPERACAOFIS = " + IntToStr(c.Item)),
              0)
        << c.Table << " " << c.Item;
    EXPECT_EQ(Scalar(*conn, sql), 0) << sql;
  }
}

// The demo's stored figures worked out again from the documents: every assessment item, CFOP total, CIAP exits
// total and federal revenue line that the demo derives from a month's documents must be what the documents the
// demo holds for that month give, whichever part wrote them. Each check counts the stored rows that disagree.
namespace stored {

// A sum over the document lines of one side, documents not cancelled, per company (E), establishment (S), year (A)
// and month (M) of the line, and the extra keys given (U, C).
struct Lines {
  const char* Side;  // "ENT" or "SAI"
  String Value;      // over L (the line) and D (its document)
  // Must not be empty: Grouped pastes it after "and". Combine conditions inside the text itself,
  // as the sales totals do.
  String Where;
  String State;  // the key U (a state), or empty
  String Cfop;   // the key C (a CFOP), or empty
  // Only the lines within the establishment's activity, as its assessed periods are; the month totals take all.
  bool Assessed = true;
};

// These conditions are pasted into Grouped's statement and rely on its alias L. kIpi further asks
// that the CFOP be set up to assess IPI at the line's establishment. In kVenda the division is
// between integers: 5102 / 1000 is 5, so 5102 leaves 102, and 6102 leaves 102 too.
const char* const kIcms = "L.TIPOIMPOSTO = 1";
const char* const kSt = "L.TIPOIMPOSTO = 13";
const char* const kIss = "L.TIPOIMPOSTO in (2, 3)";
const String kIpi =
    "L.TIPOIMPOSTO = 10 and exists (select 1 from CFOP C where C.CODIGOEMPRESA = L.CODIGOEMPRESA and C.CODIGOESTAB = "
    "L.CODIGOESTAB and C.CODIGOCFOP = L.CODIGOCFOP and C.APURAIPI = 1)";
// A sale whose billing the closing map counts (the CFOP's last three digits).
const char* const kVenda = "L.CODIGOCFOP - (L.CODIGOCFOP / 1000) * 1000 in (101, 102, 108, 401, 403, 405)";

// Returns the text of a select with one row per company, establishment, year and month, plus the
// state or CFOP when given; V is the sum. It has no outer brackets or semicolon, so callers can
// wrap it as a subquery named X or join two with "union all". Lines of cancelled documents are
// left out.
String Grouped(const Lines& l) {
  const String side = l.Side;
  // The grouping keys and the columns below must stay in step: PostgreSQL rejects a selected
  // expression that is neither aggregated nor grouped. The expressions are repeated in full here,
  // without their aliases.
  String keys = "L.CODIGOEMPRESA, L.CODIGOESTAB, extract(year from L.DATALCTOFIS), extract(month from L.DATALCTOFIS)";
  if (!l.State.empty()) keys += ", " + l.State;
  if (!l.Cfop.empty()) keys += ", " + l.Cfop;
  String cols =
      "L.CODIGOEMPRESA as E, L.CODIGOESTAB as S, extract(year from L.DATALCTOFIS) as A, extract(month "
      "from L.DATALCTOFIS) as M";
  if (!l.State.empty()) cols += ", " + l.State + " as U";
  if (!l.Cfop.empty()) cols += ", " + l.Cfop + " as C";
  // An inner join, so a line dated before the establishment opened or after it closed disappears
  // from the sum. With Assessed false the text is empty and those lines count.
  const String activity =
      l.Assessed ? " join ESTAB ES on ES.CODIGOEMPRESA = L.CODIGOEMPRESA and ES.CODIGOESTAB = L.CODIGOESTAB and "
                   "L.DATALCTOFIS between ES.DATAINICIOATIV and ES.DATAENCERATIV"
                 : "";
  // For exits with kIcms this reads LCTOFISSAICFOP joined to LCTOFISSAI by company and
  // CHAVELCTOFISSAI. The join supplies D.CANCELADA, and D.SIGLAESTADO to callers who group or
  // filter by state.
  return "select " + cols + ", sum(" + l.Value + ") as V from LCTOFIS" + side + "CFOP L join LCTOFIS" + side +
         " D on D.CODIGOEMPRESA = L.CODIGOEMPRESA and D.CHAVELCTOFIS" + side + " = L.CHAVELCTOFIS" + side + activity +
         " where D.CANCELADA = '0' and " + l.Where + " group by " + keys;
}

// An item of a totals table (T: company, establishment, DATATOTAL, SEQ 0 where the table has SEQ) against the lines.
struct Item {
  const char* Table;
  // Operation codes that must all hold the same figure. Each stored row is compared with the sum
  // by itself; the codes are not added together.
  std::vector<int> Codes;
  Lines From;
  // False leaves out the condition on SEQ, for a table without that column.
  bool Seq = true;
};

// Builds the statement that counts the stored rows of an item that differ from the lines by more
// than half a cent. The left join keeps a stored month for which there are no lines: V is then
// null, read as 0, so a stored 150.00 counts as a disagreement and a stored 0 does not.
String Disagreeing(const Item& i) {
  String codes;
  // Codes {1598, 1601} become "1598, 1601". The list must have one code at least, since PostgreSQL
  // does not accept an empty "in ()".
  for (int c : i.Codes) codes += (codes.empty() ? "" : ", ") + IntToStr(c);
  // Matched on year and month, not on the full date, so the day stored in DATATOTAL does not
  // matter.
  return String("select count(*) from ") + i.Table + " T left join (" + Grouped(i.From) +
         ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and X.A = extract(year from T.DATATOTAL) and X.M = "
         "extract(month from T.DATATOTAL) where T.CODIGOOPERACAOFIS in (" +
         codes + ")" + (i.Seq ? " and T.SEQ = 0" : "") + " and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005";
}

}  // namespace stored

// Works in three stages: the assessment items, each against one sum of lines; then the totals by
// state and CFOP, the balances and the asset credits, which need statements of their own; and last
// the federal revenue per company. The statements look for stored rows that disagree, so they need
// the counts beside them to prove that there was something to compare.
TEST_P(DemoTest, StoredFiguresAreWhatTheMonthsDocumentsGive) {
  using namespace stored;
  // The fields are given in order: side, value, condition, state, CFOP. Assessed is left out and
  // keeps its default, so these sums take the lines within the establishment's activity.
  const Lines exitTax{"SAI", "L.VALORIMPOSTO", kIcms, "", ""}, entryTax{"ENT", "L.VALORIMPOSTO", kIcms, "", ""};
  // The same tax column as above, taken from the lines of kind 13.
  const Lines exitSt{"SAI", "L.VALORIMPOSTO", kSt, "", ""}, entrySt{"ENT", "L.VALORIMPOSTO", kSt, "", ""};
  // Accounting values and, below, bases are read from the ICMS lines alone. A document can have
  // lines of several tax kinds for the same goods, and summing them all would count its value more
  // than once.
  const Lines exitValue{"SAI", "L.VALORCONTABIL", kIcms, "", ""}, entryValue{"ENT", "L.VALORCONTABIL", kIcms, "", ""};
  const Lines exitBase{"SAI", "L.BASEIMPOSTO", kIcms, "", ""}, entryBase{"ENT", "L.BASEIMPOSTO", kIcms, "", ""};
  // The assessment items and what each is: the month's ICMS of the exits (debits) and of the entries (credits), the
  // ST the exits retained, their accounting values and bases, the IPI of the CFOPs that assess it, the ISSQN.
  const Item items[] = {
      {"TOTALIPI", {420}, {"SAI", "L.VALORIMPOSTO", kIpi, "", ""}, false},
      {"TOTALIPI", {424}, {"ENT", "L.VALORIMPOSTO", kIpi, "", ""}, false},
      {"TOTALICMSOUTROS", {1598, 1601}, exitTax},
      {"TOTALICMSOUTROS", {1604}, entryTax},
      {"TOTALICMSRS", {1508, 1411, 43006, 43051}, exitTax},
      {"TOTALICMSRS", {1501, 43003, 43061}, entryTax},
      {"TOTALICMSRS", {1401, 43004}, exitValue},
      {"TOTALICMSRS", {43001}, entryValue},
      {"TOTALICMSRS", {43005}, exitBase},
      {"TOTALICMSRS", {43002}, entryBase},
      {"TOTALICMSRS", {43210, 43211}, entrySt},
      {"TOTALICMSSC", {1750, 1753, 602}, exitTax},
      {"TOTALICMSSC", {1754}, entryTax},
      {"TOTALICMSSC", {1791, 600}, exitValue},
      {"TOTALICMSSC", {1790}, entryValue},
      {"TOTALICMSSC", {1793}, exitBase},
      {"TOTALICMSSC", {1792}, entryBase},
      {"TOTALICMSSC", {1780, 1782}, {"SAI", "L.VALORIMPOSTO", "L.TIPOIMPOSTO = 13 and D.SIGLAESTADO = 'SC'", "", ""}},
      {"TOTALICMSAL", {1750, 1753, 48620, 48623}, exitTax},
      {"TOTALICMSAL", {1754, 48640, 48643}, entryTax},
      {"TOTALICMSDF", {38400}, exitTax},
      {"TOTALICMSDF", {38415}, entryTax},
      {"TOTALICMSDF", {38490, 38550}, exitSt},
      {"TOTALICMSSP", {17000, 17005, 17020}, exitTax},
      {"TOTALICMSSP", {17025, 17040}, entryTax},
      {"TOTALICMSSP", {17550, 17600, 17605, 17655}, exitSt},
      {"TOTALICMSPB", {22500}, exitTax},
      {"TOTALICMSPB", {22606}, entryTax},
      {"TOTALICMSRN", {24000, 24019}, exitTax},
      {"TOTALICMSRN", {24020}, entryTax},
      {"TOTALICMSCE", {26001}, exitTax},
      {"TOTALICMSCE", {26005}, entryTax},
      {"TOTALICMSBA", {30050}, exitTax},
      {"TOTALICMSBA", {30075, 30300}, entryTax},
      {"TOTALICMSBA", {30340}, exitSt},
      {"TOTALICMSTO", {170001, 170006}, exitTax},
      {"TOTALICMSTO", {170007}, entryTax},
      {"TOTALICMSMT", {23200}, exitTax},
      {"TOTALICMSMT", {23250}, entryTax},
      {"TOTALICMSMA", {23200, 23249}, exitTax},
      {"TOTALICMSMA", {23250}, entryTax},
      {"TOTALICMSES", {47000}, exitTax},
      {"TOTALICMSES", {47030}, entryTax},
      {"TOTALICMSES", {47675}, exitSt},
      {"TOTALICMSPE", {14007, 35000}, exitTax},
      {"TOTALICMSPE", {14020, 35050}, entryTax},
      {"TOTALICMSAP", {16000, 16010, 16030}, exitTax},
      {"TOTALICMSAP", {16040}, entryTax},
      {"TOTALICMSPA", {4300}, exitTax},
      {"TOTALICMSPA", {4371}, entryTax},
      {"TOTALICMSPA", {4510}, exitSt},
      {"TOTALICMSGO", {36005}, exitTax},
      {"TOTALICMSGO", {36105}, entryTax},
      {"TOTALICMSPR", {1633, 1660}, exitTax},
      {"TOTALICMSPR", {1670, 1680}, entryTax},
      {"TOTALICMSRO", {59000, 59019}, exitTax},
      {"TOTALICMSRO", {59020, 59039}, entryTax},
      {"TOTALICMSMG", {25440}, exitTax},
      {"TOTALICMSMG", {25450}, entryTax},
      {"TOTALICMSMS", {27200}, exitTax},
      {"TOTALICMSMS", {27201}, entryTax},
      {"TOTALISSQN", {447}, {"SAI", "L.VALORCONTABIL", kIss, "", ""}},
      {"TOTALISSQN", {450}, {"SAI", "L.VALORIMPOSTO", kIss, "", ""}},
  };
  // The codes are joined here once more for the messages and for the count of rows; Disagreeing
  // builds its own list.
  for (const Item& i : items) {
    String codes;
    for (int c : i.Codes) codes += (codes.empty() ? "" : ", ") + IntToStr(c);
    // Some row must be stored under these codes, otherwise the comparison that follows would pass
    // on an empty set.
    EXPECT_GT(Scalar(*conn, String("select count(*) from ") + i.Table + " where CODIGOOPERACAOFIS in (" + codes + ")"),
              0)
        << i.Table << " " << codes;
    const String sql = Disagreeing(i);
    EXPECT_EQ(Scalar(*conn, sql), 0) << sql;
  }

  // Joins X to a stored row T by year and month. The mark %D stands twice because the date column
  // has a different name in different tables.
  const String tMonth = "X.A = extract(year from T.%D) and X.M = extract(month from T.%D)";
  // month("DATATOTAL") gives the condition on T.DATATOTAL; rfReplaceAll is needed to fill both
  // places.
  auto month = [&](const char* column) { return StringReplace(tMonth, "%D", column, rfReplaceAll); };
  // The IPI check holds when 423 equals 427 + 428 - 429. With 423 at 300, 427 at 200 and 428 at
  // 100 the difference is 0; with 423 at 100, 427 at 150 and 429 at 50 it is 0 again. The check on
  // 8203 joins a month to the one before it within the same year, so a January row finds no
  // partner and is not compared. In total 501, a sale with an ICMS line of 1100.00 and 100.00 of
  // IPI gives 1100 - 100 = 1000.
  const String checks[] = {
      // The ST retained, and its base, by the state of destination.
      "select count(*) from TOTALSUBTRIBUT T left join (" +
          Grouped({"SAI", "L.VALORIMPOSTO", kSt, "D.SIGLAESTADO", ""}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and X.U = T.SIGLAESTADO and " + month("DATAINICIAL") +
          " where T.CODIGOOPERACAOFIS in (1010, 1013) and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      "select count(*) from TOTALSUBTRIBUT T left join (" +
          Grouped({"SAI", "L.BASEIMPOSTO", kSt, "D.SIGLAESTADO", ""}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and X.U = T.SIGLAESTADO and " + month("DATAINICIAL") +
          " where T.CODIGOOPERACAOFIS = 1020 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      // The IPI balances: owed or carried, and carried into the next month.
      "select count(*) from TOTALIPI T where T.CODIGOOPERACAOFIS = 423 and abs((select sum(case when "
      "B.CODIGOOPERACAOFIS = 428 then B.VALORTOTAL when B.CODIGOOPERACAOFIS = 429 then -B.VALORTOTAL else 0 end) "
      "from TOTALIPI B where B.CODIGOEMPRESA = T.CODIGOEMPRESA and B.CODIGOESTAB = T.CODIGOESTAB and B.DATATOTAL = "
      "T.DATATOTAL) - T.VALORTOTAL + (select B.VALORTOTAL from TOTALIPI B where B.CODIGOEMPRESA = T.CODIGOEMPRESA and "
      "B.CODIGOESTAB = T.CODIGOESTAB and B.DATATOTAL = T.DATATOTAL and B.CODIGOOPERACAOFIS = 427)) > 0.005",
      "select count(*) from TOTALIPI T join TOTALIPI P on P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CODIGOESTAB = "
      "T.CODIGOESTAB and P.CODIGOOPERACAOFIS = 429 and extract(year from P.DATATOTAL) = extract(year from "
      "T.DATATOTAL) and extract(month from P.DATATOTAL) = extract(month from T.DATATOTAL) - 1 where "
      "T.CODIGOOPERACAOFIS = 8203 and abs(T.VALORTOTAL - P.VALORTOTAL) > 0.005",
      // The CFOP totals of the books that store them: both sides' ICMS lines by CFOP, the sales on credit (odd
      // documents of 5102) under 5102001.
      "select count(*) from TOTALCFOP T left join (" +
          Grouped({"SAI", "L.VALORCONTABIL", kIcms, "",
                   "case when L.CODIGOCFOP = 5102 and L.CHAVELCTOFISSAI % 2 = 1 then 5102001 else L.CODIGOCFOP end",
                   false}) +
          " union all " + Grouped({"ENT", "L.VALORCONTABIL", kIcms, "", "L.CODIGOCFOP", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and X.C = T.CODIGOCFOP and " + month("DATAINICIAL") +
          " where T.CODIGOOPERACAOFIS = 560 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      "select count(*) from TOTALCFOP T left join (" +
          Grouped({"SAI", "L.VALORIMPOSTO", kIcms, "",
                   "case when L.CODIGOCFOP = 5102 and L.CHAVELCTOFISSAI % 2 = 1 then 5102001 else L.CODIGOCFOP end",
                   false}) +
          " union all " + Grouped({"ENT", "L.VALORIMPOSTO", kIcms, "", "L.CODIGOCFOP", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and X.C = T.CODIGOCFOP and " + month("DATAINICIAL") +
          " where T.CODIGOOPERACAOFIS = 562 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      // The month totals of the closing map (CFOP 0): the exits (512), the sales (502), the sales net of their IPI
      // (501), the purchases of goods (504) and of inputs (505); and every month with exits has them.
      "select count(*) from TOTALCFOP T left join (" + Grouped({"SAI", "L.VALORCONTABIL", kIcms, "", "", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and " + month("DATAINICIAL") +
          " where T.CODIGOCFOP = 0 and T.CODIGOOPERACAOFIS = 512 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      "select count(*) from (" + Grouped({"SAI", "L.VALORCONTABIL", kIcms, "", "", false}) +
          ") X where X.A = " + IntToStr(fisdb::kDemoYear) +
          " and X.V <> 0 and not exists (select 1 from TOTALCFOP T where T.CODIGOCFOP = 0 and T.CODIGOOPERACAOFIS = "
          "512 and T.CODIGOEMPRESA = X.E and T.CODIGOESTAB = X.S and " +
          month("DATAINICIAL") + ")",
      "select count(*) from TOTALCFOP T left join (" +
          Grouped({"SAI", "L.VALORCONTABIL", String(kIcms) + " and " + kVenda, "", "", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and " + month("DATAINICIAL") +
          " where T.CODIGOCFOP = 0 and T.CODIGOOPERACAOFIS = 502 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      "select count(*) from TOTALCFOP T left join (" +
          Grouped({"SAI", "case when L.TIPOIMPOSTO = 1 then L.VALORCONTABIL else -L.VALORIMPOSTO end",
                   String("L.TIPOIMPOSTO in (1, 10) and ") + kVenda, "", "", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and " + month("DATAINICIAL") +
          " where T.CODIGOCFOP = 0 and T.CODIGOOPERACAOFIS = 501 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      "select count(*) from TOTALCFOP T left join (" +
          Grouped({"ENT", "L.VALORCONTABIL",
                   String(kIcms) + " and L.CODIGOCFOP - (L.CODIGOCFOP / 1000) * 1000 in (102, 403)", "", "", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and " + month("DATAINICIAL") +
          " where T.CODIGOCFOP = 0 and T.CODIGOOPERACAOFIS = 504 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      "select count(*) from TOTALCFOP T left join (" +
          Grouped({"ENT", "L.VALORCONTABIL", String(kIcms) + " and L.CODIGOCFOP - (L.CODIGOCFOP / 1000) * 1000 = 101",
                   "", "", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = T.CODIGOESTAB and " + month("DATAINICIAL") +
          " where T.CODIGOCFOP = 0 and T.CODIGOOPERACAOFIS = 505 and abs(T.VALORTOTAL - coalesce(X.V, 0)) > 0.005",
      // The CIAP instalments: the month's exits (a month before the booked year takes the same month of it) and the
      // factor they give with the exits not taxed.
      "select count(*) from LCTOBEMCREDITO T left join (" + Grouped({"SAI", "L.VALORCONTABIL", kIcms, "", "", false}) +
          ") X on X.E = T.CODIGOEMPRESA and X.S = "
          "T.CODIGOESTAB and X.A = " +
          IntToStr(fisdb::kDemoYear) +
          " and X.M = extract(month from T.DATAAPURACAO) where abs(T.VALORTOTALVENDAS - coalesce(X.V, 0)) > 0.005",
      "select count(*) from LCTOBEMCREDITO where VALORTOTALVENDAS > 0 and abs(FATORCALCULO - (VALORTOTALVENDAS - "
      "VALORTOTALISENTAS) / VALORTOTALVENDAS) > 0.00005",
  };
  // Totals that belong to the closing books use Grouped with Assessed false, so they take lines
  // outside the activity dates as well; the ST totals by state keep the default. In the last
  // check, exits of 1000.00 with 250.00 not taxed give a factor of 0.75, compared to within
  // 0.00005; rows without exits are left out because there is nothing to divide by.
  for (const String& sql : checks) EXPECT_EQ(Scalar(*conn, sql), 0) << sql;

  // The federal revenue of the quarter: the exits of every establishment of the company.
  struct Revenue {
    // Company, Tax, Sheet and Seq select the stored rows of TOTALFEDERAL, Sheet being compared
    // with FICHA.
    int Company, Tax;
    const char* Sheet;
    int Seq;
    // Name of the column that holds the revenue. It is pasted into the statement, because a column
    // cannot be passed as a parameter.
    const char* Value;
  };
  const Revenue revenues[] = {{1, 51, "PROPORCAO", 2, "VALOR1"}, {1, 50, "N620", 1, "VALOR1"},
                              {1, 45, "APURACAO", 1, "VALOR1"},  {2, 39, "PIS", 2, "VALOR1"},
                              {2, 50, "P200", 1, "VALOR1"},      {4, 33, "APURACAO", 6, "VALOR2"}};
  for (const Revenue& r : revenues) {
    // Written out instead of using Grouped because it groups by company and month without the
    // establishment, which adds the branches together. It reads the exit lines without joining
    // their documents, so CANCELADA plays no part. The year condition keeps stored rows of other
    // years out of the comparison.
    const String sql =
        "select count(*) from TOTALFEDERAL T left join (select L.CODIGOEMPRESA as E, extract(year from "
        "L.DATALCTOFIS) as A, extract(month from L.DATALCTOFIS) as M, sum(L.VALORCONTABIL) as V from LCTOFISSAICFOP "
        "L where L.TIPOIMPOSTO = 1 group by L.CODIGOEMPRESA, extract(year from L.DATALCTOFIS), extract(month from "
        "L.DATALCTOFIS)) X on X.E = T.CODIGOEMPRESA and " +
        month("DATATOTAL") + " where T.CODIGOEMPRESA = " + IntToStr(r.Company) +
        " and T.TIPOIMPOSTO = " + IntToStr(r.Tax) + " and T.FICHA = '" + r.Sheet + "' and T.SEQ = " + IntToStr(r.Seq) +
        " and extract(year from T.DATATOTAL) = " + IntToStr(fisdb::kDemoYear) + " and abs(T." + r.Value +
        " - coalesce(X.V, 0)) > 0.005";
    // Looks for the sheet as a whole, without the Seq or the year, to show that the company has it
    // at all.
    EXPECT_GT(Scalar(*conn, "select count(*) from TOTALFEDERAL where CODIGOEMPRESA = " + IntToStr(r.Company) +
                                " and TIPOIMPOSTO = " + IntToStr(r.Tax) + " and FICHA = '" + r.Sheet + "'"),
              0)
        << r.Sheet;
    EXPECT_EQ(Scalar(*conn, sql), 0) << sql;
  }
}

// Uses a second database of the same engine, so the shared demo is not touched. MakeEngine cannot
// return null here: SetUp has already skipped the test when there is no server.
TEST_P(DemoTest, SchemaAloneOnAnEmptyDatabase) {
  auto engine = MakeEngine(GetParam());
  auto fresh = engine->Create();
  // Asked before and after CreateSchema on one connection, so the answer has to follow the change
  // in the database.
  EXPECT_FALSE(fisdb::HasFiscalSchema(*fresh));
  fisdb::CreateSchema(*fresh);
  EXPECT_TRUE(fisdb::HasFiscalSchema(*fresh));
  EXPECT_EQ(Scalar(*fresh, "select count(*) from LCTOFISENT"), 0);
  EXPECT_EQ(Scalar(*fresh, "select count(*) from VESTABHISTORICO"), 0);
  // The second run throws on an object that is already there; CreateSchema rolls its transaction
  // back and passes the exception on.
  EXPECT_THROW(fisdb::CreateSchema(*fresh), Exception);  // the tables exist already
  // The connection must be closed before Drop, here as in the suite's teardown. If something above
  // throws, neither line is reached and the test database stays behind.
  fresh.reset();
  engine->Drop();
}

// Two separate databases are compared with the shared demo: one at scale 2, for the number of
// entries, and one at the default scale, for equal figures. They are made one after the other with
// a single engine object.
TEST_P(DemoTest, SameSeedSameOfficeAndScaleMultipliesDocuments) {
  auto engine = MakeEngine(GetParam());
  auto twice = engine->Create();
  fisdb::CreateSchema(*twice);
  fisdb::CreateDemo(*twice, 2);
  const char* count = "select count(*) from LCTOFISENT";
  // A ratio from 1.75 to 2.25 is accepted, so the count need not double exactly: 9800 entries
  // against 5000 give 1.96 and pass.
  EXPECT_NEAR(Scalar(*twice, count) / Scalar(*conn, count), 2.0, 0.25);
  twice.reset();
  // Must precede the next Create, which overwrites the name by which the engine finds this
  // database.
  engine->Drop();

  auto again = engine->Create();
  fisdb::CreateSchema(*again);
  // The scale is left at 1 because the shared demo in conn was written with it; another scale
  // would give other rows.
  fisdb::CreateDemo(*again);
  // Sums in cents: a server may add the same rows in another order, and floats then differ past the cents.
  for (const char* sql :
       {"select count(*) from LCTOFISSAICFOP", "select round(sum(VALORCONTABIL) * 100) from LCTOFISENT",
        "select round(sum(VALORIMPOSTO) * 100) from LCTOFISSAICFOP", "select max(CHAVENFE) from LCTOFISSAI"}) {
    // One statement runs on both databases and the results are compared as text, which suits the
    // counts, the rounded sums and the document key alike. The two counts of cents have no
    // fraction left to differ in.
    Cursor a = Query(*conn, sql), b = Query(*again, sql);
    EXPECT_EQ(a->Fields(0)->AsString(), b->Fields(0)->AsString()) << sql;
  }
  again.reset();
  engine->Drop();
}

// Does not write anything itself: it uses the time that SetUp measured when this engine's demo was
// made, so it gives the same answer wherever it stands among the tests.
TEST_P(DemoTest, WritesThousandsOfRowsPerSecond) {
  double rows = 0;
  for (const char* t :
       {"LCTOFISENT", "LCTOFISENTCFOP", "LCTOFISENTPRODUTO", "LCTOFISSAI", "LCTOFISSAICFOP", "LCTOFISSAIPRODUTO"})
    rows += Scalar(*conn, String("select count(*) from ") + t);
  // The time covers the whole of CreateDemo, with its reference tables and assessments, while rows
  // counts six document tables. The rate is therefore lower than that of all the rows written.
  const double seconds = DemoSeconds(GetParam());
  // Recorded properties go into GoogleTest's XML or JSON report, where runs can be compared; the
  // line printed below is for the console.
  RecordProperty("DemoRows", static_cast<int>(rows));
  RecordProperty("DemoMilliseconds", static_cast<int>(seconds * 1000));
  std::printf("demo on %s: %.0f document rows in %.2f s\n", GetParam().c_str(), rows, seconds);
  // A floor to catch a gross slowdown, not a target: 50000 document rows would have to be written
  // in less than 25 seconds.
  EXPECT_GT(rows / seconds, 2000);
}

// The values are the kinds MakeEngine receives and also become the last part of each test's name,
// where GoogleTest allows letters, digits and underscores. PostgreSQL is listed even without a
// server, so its tests show as skipped instead of being absent.
INSTANTIATE_TEST_SUITE_P(Engines, DemoTest, ::testing::Values(String("sqlite"), String("postgresql")),
                         [](const auto& info) { return info.param; });

}  // namespace
