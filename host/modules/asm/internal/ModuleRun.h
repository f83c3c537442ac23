// Test support for the assessment modules: a module created by its registered name, one of its cursors, a run
// with the given inputs, and a cursor read back as text rows.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace modulerun {

inline std::unique_ptr<TnDMPowerParam> Module(const char* name) {
  return std::unique_ptr<TnDMPowerParam>(As<TnDMPowerParam>(Nutilform::CriarDMNovo(name, nullptr)));
}

inline TnClientDataSet* Cursor(TnDMPowerParam& m, const char* name) {
  return As<TnClientDataSet>(m.FindComponent(name));
}

inline void Executar(TnDMPowerParam& m, std::initializer_list<std::pair<const char*, const char*>> values) {
  for (const auto& [name, value] : values) m.Params()->Param(name)->SetValue(value);
  m.Executar();
}

// The given columns of each row, joined by "|".
inline std::vector<String> Rows(TnClientDataSet* ds, std::initializer_list<const char*> columns) {
  std::vector<String> out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String line;
    bool first = true;
    for (const char* c : columns) {
      line += (first ? "" : "|") + ds->FieldByName(c)->AsString();
      first = false;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace modulerun
