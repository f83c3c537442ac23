// Fuzz target: the cursor filter grammar. Any text must either select rows or raise the clear
// EDatabaseError ("Filtro inválido: ..." or "Field 'X' not found"), and a filtered walk must agree with
// RecordCount.
#include <memory>

#include "fuzz/FuzzCommon.h"
#include "host/data/ClientDataSet.h"

namespace {

TnClientDataSet& Lines() {
  static std::unique_ptr<TnClientDataSet> ds = [] {
    auto d = std::make_unique<TnClientDataSet>();
    auto& f = d->FieldDefs();
    f.Add("Id", ftInteger);
    f.Add("CodigoOperacaoFis", ftInteger);
    f.Add("TipoImposto", ftSmallint);
    f.Add("Origem", ftString, 1);
    f.Add("EspecieNF", ftString, 5);
    f.Add("DataLctoFis", ftDate);
    f.Add("DataHora", ftDateTime);
    f.Add("Valor", ftFloat);
    f.Add("Cfop", ftString, 4);
    f.Add("ValorTotal", ftCurrency);
    f.Add("Chave", ftLargeint);
    f.Add("Cancelada", ftBoolean);
    f.Add("OperacaoImposto.BaseCalculo", ftFloat);
    d->LoadBegin(false);
    d->LoadRow({1, 11404, 13, "A", "x", EncodeDate(2024, 1, 10), EncodeDate(2024, 1, 31) + 0.99999, 100.0, "5102", 50.0,
                int64_t(10000000001), true, 1.5});
    d->LoadRow({2, Null, 1, "C", "Ção", EncodeDate(2024, 1, 20), Null, 0.0, "abc", Null, Null, false, Null});
    d->LoadRow({3, 401, 13, "B", "NF", EncodeDate(2024, 2, 5), EncodeDate(2024, 2, 5), -5.0, "0", -1.0, int64_t(-7),
                false, 0.0});
    d->LoadRow({4, 11407, 13, "A", "nfe", Null, Null, 17.5, Null, 0.0, int64_t(0), Null, -2.25});
    d->LoadEnd();
    return d;
  }();
  return *ds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  TnClientDataSet& ds = Lines();
  const String text = fuzzutil::Text(data, size);
  ds.SetFiltered(false);
  ds.SetFilter("");
  try {
    ds.SetFilter(text);
    ds.SetFiltered(true);
  } catch (const EDatabaseError& e) {
    const String& m = e.Message();
    if (!fuzzutil::StartsWith(m, "Filtro inválido: ") && !fuzzutil::StartsWith(m, "Field '"))
      fuzzutil::Fail("unexpected filter error", m);
    return 0;
  }
  int walked = 0;
  try {
    for (ds.First(); !ds.Eof(); ds.Next()) ++walked;
  } catch (const EDatabaseError&) {
    // A filter may be rejected when first evaluated rather than when set; then every access refuses it.
    return 0;
  }
  if (walked > 4) fuzzutil::Fail("filter walked more rows than stored", text);
  if (walked != ds.RecordCount()) fuzzutil::Fail("filtered walk and RecordCount disagree", text);
  return 0;
}
