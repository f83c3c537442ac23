// Cursor throughput on a fiscal-lines query: loading 10^6 rows of ten columns from SQLite into a cursor,
// beside the bare sqlite3 read of the same rows; sorting on a three-field index; 10^5 FindKey calls;
// a filter. Rows: FISREP_BENCH_ROWS (default 1000000). Memory per row is measured once, before the timed runs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace {

// The bare read and the field walk below take these columns by position and type, so a change of
// order here must be made in both.
const char* kQuery =
    "select CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFIS, DATALCTOFIS, CODIGOCFOP, ESPECIENF, NUMERONF, "
    "TIPOIMPOSTO, VALORCONTABIL, BASEIMPOSTO from LCTOFIS order by CHAVELCTOFIS";
// BM_FindKey builds its keys in this field order.
const char* kIndex = "CODIGOCFOP;DATALCTOFIS;NUMERONF";
// Keeps about 2.5 percent of the rows: roughly half the values exceed 500, one CFOP in ten is
// 5102, and two of the four tax types pass. For 1000000 rows that is near 25000.
const char* kFilter = "VALORCONTABIL > 500 and CODIGOCFOP = '5102' and TIPOIMPOSTO in (1, 2)";
const char* kCfops[] = {"1102", "1202", "1403", "2102", "5102", "5405", "5910", "6102", "6108", "7101"};

// Zero, a negative number or text that is not a number gives 1, so the per-row figures in main
// never divide by zero.
int Rows() {
  const char* env = std::getenv("FISREP_BENCH_ROWS");
  return env ? std::max(1, std::atoi(env)) : 1000000;
}

// Accepts the row and done codes too, since it checks sqlite3_step as well as open, prepare and
// exec. Any other code ends the program.
void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// The fiscal lines: one company, 5 establishments, a year of dates, 10 CFOPs, invoices of ~3 lines.
String MakeDatabase(int rows) {
  String path = (std::filesystem::temp_directory_path() / ("fisrep-bench-" + std::to_string(getpid()) + ".sqlite"));
  // A file left under the same name would make CREATE TABLE fail.
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db), db, "open");
  // The journal and syncing are off for a quick load, as the file is only scratch. The BEGIN at
  // the end leaves a transaction open for all the inserts, which the COMMIT after the loop closes.
  Check(sqlite3_exec(db,
                     "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                     "CREATE TABLE LCTOFIS (CODIGOEMPRESA INTEGER NOT NULL, CODIGOESTAB INTEGER NOT NULL,"
                     " CHAVELCTOFIS BIGINT NOT NULL PRIMARY KEY, DATALCTOFIS DATE NOT NULL, CODIGOCFOP VARCHAR(4),"
                     " ESPECIENF VARCHAR(5), NUMERONF INTEGER, TIPOIMPOSTO SMALLINT, VALORCONTABIL DOUBLE PRECISION,"
                     " BASEIMPOSTO DOUBLE PRECISION); BEGIN",
                     nullptr, nullptr, nullptr),
        db, "schema");
  sqlite3_stmt* st = nullptr;
  Check(sqlite3_prepare_v2(db, "insert into LCTOFIS values (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr), db, "prepare");
  // A fixed seed gives the same rows in every run of the same size.
  std::mt19937 rng(42);
  char date[16];
  for (int i = 0; i < rows; ++i) {
    int day = static_cast<int>(rng() % 365);
    // Day 100 gives month 1 + 3 = 4 and day 1 + 16 = 17, so 2024-04-17. The largest, 364, still
    // falls in month 12, and a day never above 28 exists in every month.
    std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + day / 31 % 12, 1 + day % 28);
    sqlite3_bind_int(st, 1, 1);
    sqlite3_bind_int(st, 2, 1 + static_cast<int>(rng() % 5));
    // Keys rise with the row and exceed 32 bits, hence the 64-bit calls wherever this column is
    // read.
    sqlite3_bind_int64(st, 3, 10000000000LL + i);
    // SQLite must copy the date, since the buffer is overwritten for the next row. The other texts
    // are constants and need no copy.
    sqlite3_bind_text(st, 4, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 5, kCfops[rng() % 10], -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 6, (rng() % 4) ? "NFE" : "NFCE", -1, SQLITE_STATIC);
    // Rows 0, 1 and 2 share invoice 1, and row 3 starts invoice 2.
    sqlite3_bind_int(st, 7, 1 + i / 3);
    sqlite3_bind_int(st, 8, 1 + static_cast<int>(rng() % 4));
    double v = static_cast<double>(rng() % 100000) / 100.0;
    sqlite3_bind_double(st, 9, v);
    // About one row in five has a null base.
    if (rng() % 5)
      sqlite3_bind_double(st, 10, v * 0.9);
    else
      sqlite3_bind_null(st, 10);
    Check(sqlite3_step(st), db, "insert");
    // The statement must be reset before it can be bound again. Old bindings survive a reset,
    // which is why the null case above is bound explicitly.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
  return path;
}

// Members are initialised in this order, and each needs the one before: the count sizes the file,
// and the path opens the connection.
struct Fixture {
  int rows = Rows();
  String path = MakeDatabase(rows);
  std::unique_ptr<TnDMConexao> conn = TnDMConexao::Open(path);
  ~Fixture() { std::filesystem::remove(path); }
};

Fixture& Db() {
  // Built on the first call and shared by main and all the benchmarks, so the database is made
  // once.
  static Fixture f;
  return f;
}

// Runs the query anew on each call; the caller owns the cursor returned.
TnClientDataSet* Load() { return Nutildb::ExecutarSQL(kQuery, Null, true, true, -1, "", Db().conn.get()); }

// A loaded cursor shared by the sort, key search and filter benchmarks.
TnClientDataSet& Loaded() {
  // Load calls Db first, so the fixture is complete before this cursor and is destroyed after it,
  // which keeps the connection alive as long as the cursor.
  static std::unique_ptr<TnClientDataSet> ds(Load());
  return *ds;
}

long RssBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  // The kernel gives statm in pages, hence the multiplication by the page size.
  return resident * sysconf(_SC_PAGESIZE);
}

// Counts the bytes in allocated blocks, leaving out freed memory that the allocator still holds.
size_t HeapBytes() { return mallinfo2().uordblks; }

void BM_SqliteBareRead(benchmark::State& state) {
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2(Db().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
  int64_t sum = 0;
  for (auto _ : state) {
    // Prepared and finalized inside the timed loop, because loading a cursor also starts from the
    // SQL text. Only opening the file stays outside.
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr), db, "prepare");
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_int64(st, 2);
      sum += sqlite3_column_bytes(st, 3) + sqlite3_column_bytes(st, 4) + sqlite3_column_bytes(st, 5);
      sum += sqlite3_column_int(st, 6) + sqlite3_column_int(st, 7);
      sum += static_cast<int64_t>(sqlite3_column_double(st, 8) + sqlite3_column_double(st, 9));
      benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
    }
    sqlite3_finalize(st);
  }
  benchmark::DoNotOptimize(sum);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * Db().rows);
}

void BM_LoadCursor(benchmark::State& state) {
  for (auto _ : state) {
    // The cursor is destroyed within the iteration, so the time covers freeing it as well.
    std::unique_ptr<TnClientDataSet> ds(Load());
    benchmark::DoNotOptimize(ds->RecordCount());
  }
  state.SetItemsProcessed(state.iterations() * Db().rows);
}

void BM_SortThreeFields(benchmark::State& state) {
  TnClientDataSet& ds = Loaded();
  for (auto _ : state) {
    // Clearing the index first makes every iteration set it from the unindexed state.
    ds.SetIndexFieldNames("");
    ds.SetIndexFieldNames(kIndex);
  }
  // The cursor is shared, so it is handed on without an index.
  ds.SetIndexFieldNames("");
  state.SetItemsProcessed(state.iterations() * Db().rows);
}

void BM_FindKey(benchmark::State& state) {
  TnClientDataSet& ds = Loaded();
  ds.SetIndexFieldNames(kIndex);
  // Keys of rows picked at random (they exist), plus every tenth one shifted so that it misses.
  std::vector<std::vector<Variant>> keys;
  std::mt19937 rng(7);
  TField* cfop = ds.FieldByName("CODIGOCFOP");
  TField* data = ds.FieldByName("DATALCTOFIS");
  TField* nf = ds.FieldByName("NUMERONF");
  for (int i = 0; i < 100000; ++i) {
    // Record numbers start at 1.
    ds.SetRecNo(1 + static_cast<int>(rng() % ds.RecordCount()));
    // One key in ten is moved past the highest invoice number, which is 333334 for 1000000 rows.
    // That leaves 90000 of the 100000 keys to be found.
    int n = nf->AsInteger() + (i % 10 == 0 ? 10000000 : 0);
    keys.push_back({cfop->AsString(), data->AsDateTime(), n});
  }
  int found = 0;
  for (auto _ : state)
    for (const auto& k : keys) found += ds.FindKey(k);
  // The count must be exact, so a shifted key that is found fails the benchmark just as a missed
  // one does.
  if (found != 90000 * static_cast<int>(state.iterations())) state.SkipWithError("FindKey missed existing keys");
  state.SetItemsProcessed(state.iterations() * keys.size());
  ds.SetIndexFieldNames("");
}

void BM_Filter(benchmark::State& state) {
  TnClientDataSet& ds = Loaded();
  int count = 0;
  for (auto _ : state) {
    ds.SetFilter(kFilter);
    ds.SetFiltered(true);
    // Reset in each iteration, so the counter reports the matches of one pass and not their sum.
    count = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) ++count;
    ds.SetFiltered(false);
    ds.SetFilter("");
  }
  state.counters["matching_rows"] = count;
  state.SetItemsProcessed(state.iterations() * Db().rows);
}

void BM_WalkReadingFields(benchmark::State& state) {
  TnClientDataSet& ds = Loaded();
  std::vector<TField*> f;
  // The fields are looked up once, outside the timing, so that the loop measures only the walk and
  // the reading of values.
  for (int i = 0; i < ds.FieldCount(); ++i) f.push_back(ds.Fields(i));
  double sum = 0;
  for (auto _ : state) {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      sum += f[0]->AsInteger() + f[1]->AsInteger() + static_cast<double>(f[2]->AsLargeInt());
      sum += f[3]->AsDateTime().Value + f[4]->AsString().size() + f[5]->AsString().size();
      sum += f[6]->AsInteger() + f[7]->AsInteger() + f[8]->AsFloat() + f[9]->AsFloat();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * Db().rows);
}

BENCHMARK(BM_SqliteBareRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortThreeFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkReadingFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Memory of one loaded cursor, measured before any timed run has grown the heap.
  Fixture& f = Db();
  // Returns the heap left free by building the database to the system. Otherwise the cursor could
  // reuse pages already resident and the RSS growth would look too small.
  malloc_trim(0);
  long rss0 = RssBytes();
  size_t heap0 = HeapBytes();
  // The first call to Loaded, so the load falls between the two readings; the benchmarks later
  // reuse this cursor.
  TnClientDataSet& ds = Loaded();
  long rss1 = RssBytes();
  size_t heap1 = HeapBytes();
  ds.SetIndexFieldNames(kIndex);
  // Read while the index is set, so the difference from heap1 is the index alone.
  size_t heap2 = HeapBytes();
  ds.SetIndexFieldNames("");
  std::printf("rows: %d, columns: %d\n", f.rows, ds.FieldCount());
  std::printf("cursor memory: RSS %+.1f bytes/row, heap %+.1f bytes/row; three-field index %+.1f bytes/row\n",
              double(rss1 - rss0) / f.rows, double(heap1 - heap0) / f.rows, (double(heap2) - heap1) / f.rows);
  // Puts these lines out before the library's own report, also when the output is redirected.
  std::fflush(stdout);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
