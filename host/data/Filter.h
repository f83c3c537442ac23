// The cursor filter engine: a filter text compiled once into a small expression tree over column numbers,
// then matched against stored rows.
#pragma once

#include <memory>

#include "host/data/RowStore.h"

namespace hostdata {

class CompiledFilter {
 public:
  struct Node;
  // Raises EDatabaseError "Filtro inválido: <text>" on a malformed text and "Field 'X' not found" on an
  // unknown field. A blank text gives nullptr (no filter).
  static std::unique_ptr<CompiledFilter> Compile(const String& text, const TFieldDefs& defs);
  ~CompiledFilter();
  bool Match(const RowStore& store, uint32_t row) const;

 private:
  std::unique_ptr<Node> FRoot;
};

}  // namespace hostdata
