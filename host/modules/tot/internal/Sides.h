// The two sides of the fiscal documents as the totals modules read them: the entries ("A") and the exits ("B"),
// each with its document table, its CFOP-line table and their key.
#pragma once

namespace lctofistotal_internal {

struct Side {
  const char* Origem;  // "A" entries, "B" exits
  const char* Documents;
  const char* Lines;
  const char* Key;
};

inline constexpr Side kEntradas{"A", "LCTOFISENT", "LCTOFISENTCFOP", "CHAVELCTOFISENT"};
inline constexpr Side kSaidas{"B", "LCTOFISSAI", "LCTOFISSAICFOP", "CHAVELCTOFISSAI"};

}  // namespace lctofistotal_internal
