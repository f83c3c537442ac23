// The group-break object alone: a cursor of 10^6 rows (company, movement, product, NCM text) walked through four
// group levels with seven sums, as the product reports walk theirs, printing the seconds and the allocations made
// during the walk (operator new counted), so that the object is seen to add none per row.
//
//   quebra_bench [ROWS]        (default 1000000)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "host/data/ClientDataSet.h"
#include "host/report/Quebra.h"

namespace {
std::atomic<long long> gAlocacoes{0};
}  // namespace

void* operator new(std::size_t n) {
  ++gAlocacoes;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
  TnClientDataSetMem ds;
  ds.FieldDefs().Add("EMPRESA", ftInteger);
  ds.FieldDefs().Add("ORIGEM", ftInteger);
  ds.FieldDefs().Add("PRODUTO", ftInteger);
  ds.FieldDefs().Add("NCM", ftString, 10);
  for (const char* n : {"V1", "V2", "V3", "V4", "V5", "V6", "V7"}) ds.FieldDefs().Add(n, ftFloat);
  ds.CreateDataSet();
  for (int i = 0; i < linhas; ++i)
    ds.AppendRecord({1 + i / 250000, 1 + (i / 50000) % 2, 1 + (i / 40) % 5000,
                     "7318" + std::to_string(1000 + (i / 400) % 100), 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0});
  TnQuebra q(&ds);
  long long cabecalhos = 0, totais = 0;
  q.OnImprimirQuebra.Set(nullptr, [&](const String&) { ++cabecalhos; });
  q.OnImprimirTotal.Set(nullptr, [&](const String&, bool, const TnDoubleArray&) { ++totais; });
  for (const char* n : {"V1", "V2", "V3", "V4", "V5", "V6", "V7"}) q.AddTotalizador(ds.FieldByName(n));
  q.AddQuebra("Empresa", ds.FieldByName("EMPRESA"));
  q.AddQuebra("Movimento", ds.FieldByName("ORIGEM"));
  q.AddQuebra("NCM", ds.FieldByName("NCM"));
  q.AddQuebra("Produto", ds.FieldByName("PRODUTO"));
  const long long antes = gAlocacoes.load();
  const auto t0 = std::chrono::steady_clock::now();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    q.IniciarBloco();
    q.FinalizarBloco();
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("allocations while filling the cursor %lld\n", antes);
  std::printf("rows %d  headings %lld  totals %lld  seconds %.3f  allocations during the walk %lld\n", linhas,
              cabecalhos, totais, s, gAlocacoes.load() - antes);
  return 0;
}
