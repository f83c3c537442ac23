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

// The document L's municipality and fiscal history as the totals and lists deliver them: 0 when it records none,
// so that such documents form a key of their own a report can range on.
inline constexpr const char* kMunicipioDocumento = "coalesce(L.CODIGOMUNIC, 0)";
inline constexpr const char* kHistoricoDocumento = "coalesce(L.CODIGOHISTFIS, 0)";

// The models of the transport documents (freight): CT-e, CT-e OS, the older bills of carriage.
inline constexpr const char* kModelosTransporte = "'07', '08', '8B', '09', '10', '11', '26', '57', '67'";

}  // namespace lctofistotal_internal
