// List and range parameters ("1,3,5-9", "1;2;3", "0101-0199") turned into SQL conditions or tested in
// memory. Every item is validated for the field type before any SQL is built: this is where user text
// would otherwise reach SQL.
#pragma once

#include <vector>

#include "host/rtl/Variant.h"

namespace Nutilinclusao {

// Kinds of matching.
inline constexpr int tiExato = 1;    // exact values and inclusive ranges
inline constexpr int tiPrefixo = 2;  // a value matches as a prefix (LIKE 'v%'); a range compares the prefix

// A condition on columns (several columns are or-ed: "(c1 ... or c2 ...)"). kinds: one per column, the last
// repeating; empty = exact. fieldType: a TFieldType ordinal; 0 or -1 = numeric when every item is a number,
// else text. leadingConj: begin with " and ". An empty or blank text gives "". The last argument is ignored.
// A malformed text raises Exception "Lista ou intervalo inválido para <column>: '<text>'".
FISHOST_API String FilterInterval(const std::vector<String>& columns, const String& text, const std::vector<int>& kinds,
                                  bool leadingConj, int fieldType, int extra = -1);
FISHOST_API String FilterInterval(const String& column, const String& text, int kind, bool leadingConj, int fieldType,
                                  int extra = -1);
// The same grammar evaluated in memory: is value in the list? An empty text includes nothing.
FISHOST_API bool CheckInInclusion(const Variant& value, const String& text, const std::vector<int>& kinds = {});
FISHOST_API bool CheckInInclusion(const Variant& value, const String& text, int kind);

}  // namespace Nutilinclusao
