// The two sides of the fiscal documents as the totals modules read them: the entries ("A") and the exits ("B"),
// each with its document table, its CFOP-line table and their key; and the tax kinds of the lines.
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

// The tax kinds of the document lines the totals module reads: the switch that asks for each and the line types it
// selects. ISS lines are stored as 2 or 3; the module delivers them as 2 (kTipoEntregue over the line LC).
struct Imposto {
  const char* Switch;
  const char* Tipos;
};
inline constexpr Imposto kImpostos[] = {{"pListarICMS", "1"},
                                        {"pListarISS", "2, 3"},
                                        {"pListarIPI", "10"},
                                        {"pListarFunRural", "11"},
                                        {"pListarSubTribut", "13"}};
inline constexpr const char* kTipoEntregue = "case when LC.TIPOIMPOSTO = 3 then 2 else LC.TIPOIMPOSTO end";

}  // namespace lctofistotal_internal
