// What the conference reports share: the captions of the tax types and the titles of their totals blocks, the
// document key range and species filters, and the totals provider they run.
// A list of the provider is a memory table or, for a large run, a table of its work file; both are cursors
// (TnClientDataSet), so locate, range, filter, delete and edit are the cursor's own operations whatever the mode:
// only a copy differs, and the host's Nutildb::CopiaLista makes it.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/listings/common/Listing.h"

class TnClientDataSet;
class TnFisDPListarLctoFisTotal;

namespace conference {

// The caption of a tax type of the provider's lines: 1 "ICMS", 2 "ISS", 10 "IPI", 11 "FunRural", 12
// "Complementar", 13 "Subst. Trib.", 15 "PIS/Outro", 16 "COFINS/Outro", -1 "Vr Adicional"; "" for any other.
String DescricaoImposto(int tipo);

// The titles of the totals blocks.
inline constexpr const char* kTotalTipo = "Total Tipo";
inline constexpr const char* kTotalNatureza = "Total Natureza";
inline constexpr const char* kTotalDiario = "Total Diário";

// A bound of the document key range: an empty text or 0 leaves that end open (0); digits are the key, in the full
// range of the keys; anything else raises "Número de lançamento inválido em <nome>: '<text>'.".
int64_t ChaveLancamento(const String& text, const String& nome);
// A bound of a document number range, read the same way; anything else raises "Número de documento inválido em
// <nome>: '<text>'.".
int64_t NumeroDocumento(const String& text, const String& nome);
// The species asked for, trimmed and in upper case; "" asks for every species.
String Especie(const String& text);
// The filter over CHAVELCTOFIS of a key range (an end of 0 is open); "" when both ends are.
String FiltroChaves(int64_t inicial, int64_t final);
// The filter of a species over ESPECIENF, case ignored, the species a quoted literal.
String FiltroEspecie(const String& especie);

// A date the run cannot do without: a zero or unreadable text raises the message given.
TDateTime DataObrigatoria(const String& text, const String& mensagem);

// The totals provider, made by its class name as the module registry makes it.
std::unique_ptr<TnFisDPListarLctoFisTotal> CriarProvedor();

}  // namespace conference
