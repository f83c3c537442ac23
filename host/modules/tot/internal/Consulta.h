// The pieces of a totals-module query being written: its values by name, handed over in the order the text first
// names them (the order the drivers bind them in); and the condition of a list of codes.
#pragma once

#include <utility>
#include <vector>

#include "host/data/Binder.h"
#include "host/data/Field.h"
#include "host/data/Nutilinclusao.h"
#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

namespace lctofistotal_internal {

class Valores {
 public:
  // ":nome", keeping its value (the first one given for the name).
  String operator()(const String& nome, const Variant& valor) {
    for (const auto& [n, v] : FValores)
      if (SameText(n, nome)) return ":" + nome;
    FValores.emplace_back(nome, valor);
    return ":" + nome;
  }
  // The values in the order the text names them first (whatever order its pieces were written in).
  Variant Array(const String& sql) const {
    std::vector<Variant> out;
    for (const String& nome : ScanSqlParams(sql).Names)
      for (const auto& [n, v] : FValores)
        if (SameText(n, nome)) out.push_back(v);
    return VarArrayOf(out);
  }

 private:
  std::vector<std::pair<String, Variant>> FValores;
};

// " and <column> in ..." for a list or range of codes ("1,3,5-9"), validated into numbers; "" for an empty text.
inline String FiltroCodigos(const String& coluna, const String& texto) {
  return Nutilinclusao::FilterInterval(coluna, texto, Nutilinclusao::tiExato, true, static_cast<int>(ftInteger));
}

}  // namespace lctofistotal_internal
