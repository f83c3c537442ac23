// The body shared by the filter fuzz target and the test that replays its corpus: any text either compiles
// and filters a small cursor, or raises the data-layer errors; nothing else may happen.
#pragma once

#include <memory>
#include <string_view>

#include "host/data/ClientDataSet.h"

inline TnClientDataSet& FilterFuzzCursor() {
  static std::unique_ptr<TnClientDataSet> ds = [] {
    auto c = std::make_unique<TnClientDataSet>();
    c->FieldDefs().Add("Codigo", ftInteger);
    c->FieldDefs().Add("Origem", ftString, 2);
    c->FieldDefs().Add("Valor", ftFloat);
    c->FieldDefs().Add("DataLctoFis", ftDate);
    c->FieldDefs().Add("Cfop", ftString, 4);
    c->CreateDataSet();
    c->AppendRecord({1, "A", 10.5, EncodeDate(2024, 1, 31), "5102"});
    c->AppendRecord({2, "B", Null, Null, "abc"});
    c->AppendRecord({Null, "", -3.0, EncodeDate(2023, 12, 1), Null});
    return c;
  }();
  return *ds;
}

// Returns the number of rows selected, or -1 when the text was refused.
inline int RunFilterFuzzInput(std::string_view text) {
  TnClientDataSet& ds = FilterFuzzCursor();
  try {
    ds.SetFiltered(false);
    ds.SetFilter(String(text));
    ds.SetFiltered(true);
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) ++n;
    return n;
  } catch (const EDatabaseError&) {
    return -1;
  } catch (const EConvertError&) {
    return -1;
  }
}
