// Cursor hot paths on a fiscal-lines shaped table: bulk load, a three-field index, key searches, a filter
// and a walk reading one field. Rows are built in memory so that only the cursor is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "host/data/ClientDataSet.h"

namespace {

// Builds a ten-column table from arithmetic on the row number, so that runs work on the same rows,
// and times cursor operations on it. The values of a row follow the order of the field
// definitions, so the two lists must change together. Only the load benchmark times the loading;
// the others fill their table before the timing loop.
void Define(TnClientDataSet& ds) {
  auto& d = ds.FieldDefs();
  d.Add("CodigoEmpresa", ftInteger);
  d.Add("ChaveLctoFis", ftInteger);
  d.Add("DataLctoFis", ftDate);
  d.Add("CodigoCFOP", ftString, 5);
  d.Add("TipoImposto", ftSmallint);
  d.Add("AliqImposto", ftFloat);
  d.Add("BaseImposto", ftFloat);
  d.Add("ValorImposto", ftFloat);
  d.Add("Origem", ftString, 1);
  d.Add("ValorContabil", ftFloat);
}

// Dates cycle through 365 values and CFOP codes through 50, so a pair of them recurs every 3650
// rows: row 1 and row 3651 both get 45254 and 5131.
std::vector<Variant> Row(int64_t i) {
  return {1,
          static_cast<int>(i),
          TDateTime(45000 + (i * 7919) % 365),
          String(std::to_string(5100 + (i * 31) % 50)),
          (i % 3) ? 1 : 13,
          static_cast<double>((i * 13) % 20),
          static_cast<double>(i) * 1.5,
          static_cast<double>(i) * 0.18,
          String(i % 2 ? "A" : "C"),
          static_cast<double>(i) * 2.0};
}

void Load(TnClientDataSet& ds, int64_t n) {
  ds.LoadBegin(false);
  for (int64_t i = 0; i < n; ++i) ds.LoadRow(Row(i));
  ds.LoadEnd();
}

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    // A new table per iteration, so the time also covers defining the fields and making the row
    // values.
    TnClientDataSet ds;
    Define(ds);
    Load(ds, state.range(0));
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Load)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortThreeFields(benchmark::State& state) {
  TnClientDataSet ds;
  Define(ds);
  Load(ds, state.range(0));
  for (auto _ : state) {
    ds.SetIndexFieldNames("DataLctoFis;CodigoCFOP;ChaveLctoFis");
    state.PauseTiming();
    // Changed back outside the timing, so that the next measured call sets the three fields anew.
    ds.SetIndexFieldNames("");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortThreeFields)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FindKey(benchmark::State& state) {
  TnClientDataSet ds;
  Define(ds);
  Load(ds, 1000000);
  ds.SetIndexFieldNames("DataLctoFis;CodigoCFOP;ChaveLctoFis");
  int64_t i = 0;
  for (auto _ : state) {
    ++i;
    // The key covers two of the three index fields and uses the formulas of Row, so the searched
    // pair exists, in about 274 rows.
    benchmark::DoNotOptimize(
        ds.FindKey({TDateTime(45000 + (i * 7919) % 365), String(std::to_string(5100 + (i * 31) % 50))}));
  }
}
BENCHMARK(BM_FindKey);

void BM_FilterAndWalk(benchmark::State& state) {
  TnClientDataSet ds;
  Define(ds);
  Load(ds, 1000000);
  TField* base = ds.FieldByName("BaseImposto");
  for (auto _ : state) {
    ds.SetFiltered(false);
    // Keeps 7 rows in 60, odd multiples of 3 with a rate above 5: row 3 has rate 19 and passes,
    // row 45 has rate 5 and does not.
    ds.SetFilter("TipoImposto = 13 and AliqImposto > 5 and Origem = 'A'");
    ds.SetFiltered(true);
    double sum = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) sum += base->AsFloat();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FilterAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
