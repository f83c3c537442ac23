// What the quadro engines share when they load a declared cursor: the values of a text's distinct parameters taken
// by name, the identity of a row over its leading columns (rows of the same identity are summed) and what makes a
// row a zero line.
#pragma once

#include <map>
#include <vector>

#include "host/data/Binder.h"

namespace quadro_internal {

// The values of the distinct :names of the text, in the order they first appear; Null for a name not given.
inline Variant ValoresPorNome(const String& sql, const std::map<String, Variant>& values) {
  std::vector<Variant> out;
  for (const String& name : ScanSqlParams(sql).Names) {
    auto it = values.find(UpperCase(name));
    out.push_back(it == values.end() ? Variant(Null) : it->second);
  }
  return out.empty() ? Variant(Null) : VarArrayOf(out);
}

inline String ChaveLinha(const std::vector<Variant>& row, size_t n) {
  String k;
  for (size_t i = 0; i < n; ++i) k += (row[i].IsNull() ? String("\x01") : row[i].AsString()) + "\x02";
  return k;
}

// A zero line: the row has an amount (a cell i for which valor(i) holds, not null) and every amount it has is 0.
// A row without amounts (a heading) is none.
template <class EhValor>
bool LinhaZerada(const std::vector<Variant>& row, EhValor&& valor) {
  bool algum = false;
  for (size_t i = 0; i < row.size(); ++i) {
    if (!valor(i) || row[i].IsNull()) continue;
    if (row[i].AsFloat() != 0) return false;
    algum = true;
  }
  return algum;
}

}  // namespace quadro_internal
