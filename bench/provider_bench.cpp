// The entries register's data without the report: runs the fiscal-lines provider module with the register's
// settings through the host's driver, then its document-lines query alone, bare (sqlite3 stepping every row, or
// on a PostgreSQL conninfo libpq reading every row) and into a cursor (Nutildb::ExecutarSQL), printing rows and
// seconds of each, so that the end-to-end bench can tell the data's share of a run from the layout's and the sink's.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/BenchHost.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Dialect.h"
#include "host/data/Postgres.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

using bench::Clock;
using bench::Since;

// The provider's document-lines query for entries with the register's default flags (complement on, party
// data off, every tax the register lists). Kept beside the module's text by hand: when the module changes
// its query, this copy shows the old one's cost until it is brought up to date.
const char* kLinesSql =
    "select * from (select 'A' as ORIGEM, L.CODIGOESTAB, L.CODIGOPESSOA, L.SIGLAESTADO, L.CODIGOMUNIC, "
    "L.DATALCTOFIS, L.DATAEMISSAO, L.NUMERONF, L.NUMERONFFINAL, L.ESPECIENF, L.SERIENF, L.SUBSERIENF, LC.CODIGOCFOP, "
    "L.CDMODELO, coalesce((select sum(X.VALORCONTABIL) from LCTOFISENTCFOP X where X.CODIGOEMPRESA = "
    "LC.CODIGOEMPRESA and X.CHAVELCTOFISENT = LC.CHAVELCTOFISENT and X.CODIGOCFOP = LC.CODIGOCFOP and "
    "X.TIPOIMPOSTO = 1), 0) as VALORCONTABIL, LC.VALORCONTABIL as VALORCONTABILCFOP, LC.BASEIMPOSTO, "
    "LC.ALIQIMPOSTO, LC.VALORIMPOSTO, LC.ISENTASIMPOSTO, LC.OUTRASIMPOSTO, LC.TIPOIMPOSTO, L.COMPLHIST as COMPLHIST, "
    "P.CONTRIBUINTE as CONTRIBUINTE, coalesce(LC.CONTACTBLIVRO, C.CONTACTBLIVRO) as CONTACTBLIVRO, "
    "LC.VALOREXVALORADICIONAL, L.CHAVELCTOFISENT as CHAVELCTO, L.CANCELADA, L.EMITENTENF, LC.CODIGOOPERACAOFIS, "
    "null as NOMEPESSOA, null as TIPOINSCR, null as INSCRFEDERAL, null as INSCRESTAD, null as SIGLAESTADOPESSOA, "
    "null as CODIGOMUNICPESSOA from LCTOFISENTCFOP LC join LCTOFISENT L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and "
    "L.CHAVELCTOFISENT = LC.CHAVELCTOFISENT left join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA left join CFOP C "
    "on C.CODIGOEMPRESA = LC.CODIGOEMPRESA and C.CODIGOESTAB = LC.CODIGOESTAB and C.CODIGOCFOP = LC.CODIGOCFOP "
    "where LC.CODIGOEMPRESA = :pCodigoEmpresa and LC.CODIGOESTAB = :pCodigoEstab and LC.DATALCTOFIS between "
    ":pDataInicial and :pDataFinal and LC.TIPOIMPOSTO in (1,10,13)) T order by DATALCTOFIS, ORIGEM, NUMERONF, "
    "SERIENF, SUBSERIENF, CODIGOPESSOA, CHAVELCTO, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO";

struct Options {
  String Db;
  int Empresa = 1, Estab = 1;
  String Inicial = "01/01/2026", Final = "31/12/2026";
  int Repeat = 3;
  bool Totals = false;  // pTotaisEstado/pTotaisNatureza of the register
};

String IsoDate(const String& dmy) { return dmy.substr(6, 4) + "-" + dmy.substr(3, 2) + "-" + dmy.substr(0, 2); }

// sqlite3 alone: prepare, bind, step every row, touch every column.
double BareRead(const Options& o, long& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(o.Db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", o.Db.c_str());
    std::exit(1);
  }
  auto t0 = Clock::now();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, kLinesSql, -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  String ini = IsoDate(o.Inicial), fim = IsoDate(o.Final);
  sqlite3_bind_int(st, 1, o.Empresa);
  sqlite3_bind_int(st, 2, o.Estab);
  sqlite3_bind_text(st, 3, ini.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, fim.c_str(), -1, SQLITE_TRANSIENT);
  rows = 0;
  int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < n; ++c)
      if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
  }
  sqlite3_finalize(st);
  double s = Since(t0);
  sqlite3_close(db);
  return s;
}

// libpq alone, three ways of reading the same rows, every value's text and length read: a cursor fetched in
// batches of 1000 inside a transaction (held by neither side whole: the bare figure), single-row mode (what the
// host's driver does, one PGresult per row), and the whole result buffered by the client library.
enum class PgRead { Fetch, SingleRow, Whole };

[[noreturn]] void PgDie(PGconn* c, const char* what) {
  std::fprintf(stderr, "%s: %s", what, PQerrorMessage(c));
  std::exit(1);
}

volatile long gTouched = 0;  // keeps the reads of TouchRows

long TouchRows(PGresult* r) {
  long n = PQntuples(r), sum = 0;
  int cols = PQnfields(r);
  for (long i = 0; i < n; ++i)
    for (int c = 0; c < cols; ++c)
      if (!PQgetisnull(r, static_cast<int>(i), c))
        sum += PQgetlength(r, static_cast<int>(i), c) + PQgetvalue(r, static_cast<int>(i), c)[0];
  gTouched = gTouched + sum;
  return n;
}

double BareReadPg(const Options& o, PgRead how, long& rows) {
  PGconn* c = PQconnectdb(o.Db.c_str());
  if (PQstatus(c) != CONNECTION_OK) PgDie(c, "connect");
  // The session as the host's driver sets it, so that the server runs the same plan the same way.
  PQclear(PQexec(c, "set cursor_tuple_fraction = 1; set jit = off"));
  String sql = TranslateSql(kLinesSql, SqlEngine::PostgreSQL).Text;
  String emp = IntToStr(o.Empresa), est = IntToStr(o.Estab), ini = IsoDate(o.Inicial), fim = IsoDate(o.Final);
  const char* values[4] = {emp.c_str(), est.c_str(), ini.c_str(), fim.c_str()};
  auto t0 = Clock::now();
  rows = 0;
  auto ok = [&](PGresult* r) {
    auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_SINGLE_TUPLE) PgDie(c, "query");
  };
  if (how == PgRead::Fetch) {
    PQclear(PQexec(c, "begin"));
    PGresult* r = PQexecParams(c, ("declare lines no scroll cursor for " + sql).c_str(), 4, nullptr, values,
                               nullptr, nullptr, 0);
    ok(r);
    PQclear(r);
    for (;;) {
      r = PQexec(c, "fetch 1000 from lines");
      ok(r);
      long n = TouchRows(r);
      PQclear(r);
      rows += n;
      if (n < 1000) break;
    }
    PQclear(PQexec(c, "commit"));
  } else if (how == PgRead::SingleRow) {
    if (!PQsendQueryParams(c, sql.c_str(), 4, nullptr, values, nullptr, nullptr, 0)) PgDie(c, "send");
    if (!PQsetSingleRowMode(c)) PgDie(c, "single-row mode");
    while (PGresult* r = PQgetResult(c)) {
      ok(r);
      rows += TouchRows(r);
      PQclear(r);
    }
  } else {
    PGresult* r = PQexecParams(c, sql.c_str(), 4, nullptr, values, nullptr, nullptr, 0);
    ok(r);
    rows = TouchRows(r);
    PQclear(r);
  }
  double s = Since(t0);
  PQfinish(c);
  return s;
}

double CursorLoad(const Options& o, long& rows) {
  auto t0 = Clock::now();
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL(kLinesSql, VarArrayOf({o.Empresa, o.Estab, StrToDate(o.Inicial), StrToDate(o.Final)})));
  rows = ds->RecordCount();
  return Since(t0);
}

// The module as the register sets it up; rows of its lines cursor.
double Module(const Options& o, long& rows) {
  auto t0 = Clock::now();
  std::unique_ptr<TnDMPowerParam> m(
      dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisFisco", nullptr)));
  TnpqPowerParam* p = m->Params();
  for (const char* f : {"pEntrada", "pListarICMS", "pListarIPI", "pListarSubTribut", "pListarCompl"})
    p->Param(f)->SetValue("1");
  p->Param("pTotalEstado")->SetValue(o.Totals ? "1" : "0");
  p->Param("pTotalCFOP")->SetValue(o.Totals ? "1" : "0");
  p->Param("pListarDadosPessoa")->SetValue("0");
  p->Param("pDetalharIPI")->SetValue("0");
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(o.Empresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(o.Estab));
  p->Param("pDataInicial")->SetValue(o.Inicial);
  p->Param("pDataFinal")->SetValue(o.Final);
  m->Executar();
  auto* lines = dynamic_cast<TnClientDataSet*>(m->FindComponent("nClientDataSet"));
  rows = lines ? lines->RecordCount() : -1;
  return Since(t0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: provider_bench DB|CONNINFO [--empresa N] [--estab N] [--de dd/mm/yyyy] [--ate dd/mm/yyyy] "
               "[--repeat N] [--totals]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* a = argv[i];
    const char* v = nullptr;
    if (!std::strcmp(a, "--totals")) {
      o.Totals = true;
    } else if (!std::strcmp(a, "--empresa") && (v = next())) {
      o.Empresa = std::atoi(v);
    } else if (!std::strcmp(a, "--estab") && (v = next())) {
      o.Estab = std::atoi(v);
    } else if (!std::strcmp(a, "--de") && (v = next())) {
      o.Inicial = v;
    } else if (!std::strcmp(a, "--ate") && (v = next())) {
      o.Final = v;
    } else if (!std::strcmp(a, "--repeat") && (v = next())) {
      o.Repeat = std::max(1, std::atoi(v));
    } else if (a[0] != '-' && o.Db.empty()) {
      o.Db = a;
    } else {
      return Usage();
    }
  }
  if (o.Db.empty()) return Usage();

  try {
    bench::HostDatabase banco(o.Db);

    std::unique_ptr<TnClientDataSet> docs(Nutildb::ExecutarSQL(
        "select count(*) as QTDE from LCTOFISENT where CODIGOEMPRESA = :e and CODIGOESTAB = :s and DATALCTOFIS "
        "between :d1 and :d2",
        VarArrayOf({o.Empresa, o.Estab, StrToDate(o.Inicial), StrToDate(o.Final)})));
    std::printf("documents           %d\n", docs->Fields(0)->AsInteger());

    // Best of the repeats: the first run also pays for reading the file into the page cache.
    const bool pg = IsPostgresTarget(o.Db);
    double bare = 1e9, single = 1e9, whole = 1e9, cursor = 1e9, module = 1e9;
    long bareRows = 0, singleRows = 0, wholeRows = 0, cursorRows = 0, moduleRows = 0;
    for (int r = 0; r < o.Repeat; ++r) {
      if (pg) {
        bare = std::min(bare, BareReadPg(o, PgRead::Fetch, bareRows));
        single = std::min(single, BareReadPg(o, PgRead::SingleRow, singleRows));
        whole = std::min(whole, BareReadPg(o, PgRead::Whole, wholeRows));
      } else {
        bare = std::min(bare, BareRead(o, bareRows));
      }
      cursor = std::min(cursor, CursorLoad(o, cursorRows));
      module = std::min(module, Module(o, moduleRows));
    }
    if (pg) {
      std::printf("lines_bare_pg       rows=%ld seconds=%.3f\n", bareRows, bare);
      std::printf("lines_pg_single_row rows=%ld seconds=%.3f\n", singleRows, single);
      std::printf("lines_pg_whole      rows=%ld seconds=%.3f\n", wholeRows, whole);
    } else {
      std::printf("lines_bare_sqlite   rows=%ld seconds=%.3f\n", bareRows, bare);
    }
    std::printf("lines_cursor_load   rows=%ld seconds=%.3f\n", cursorRows, cursor);
    std::printf("provider_module     rows=%ld seconds=%.3f\n", moduleRows, module);
  } catch (const Exception& e) {
    std::fprintf(stderr, "provider_bench: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
