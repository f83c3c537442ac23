// Real-profit option object.
#include "host/fiscal/Nutillucroreal_u.h"

#include "host/fiscal/internal/SharedOption.h"

// The row is keyed by company only, so an establishment set on this object does not narrow the
// query.
TnUtilLucroReal::TnUtilLucroReal() : TnUtilOpcaoDatada("OPCAOLUCROREAL", "DATALUCROREAL", false) {}

TnUtilLucroReal::~TnUtilLucroReal() = default;

// Runs its own query, leaving the reference date and its cached row alone. APURALUCROREAL is not
// consulted, so an option that does not apply still returns its date; ask ApuraLucroReal for that.
TDateTime TnUtilLucroReal::ProcurarDataOpcao(TDateTime date) {
  const Variant v = ValorEm("DATALUCROREAL", date);
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

bool TnUtilLucroReal::ApuraLucroReal(TDateTime date) { return ValorFlagEm("APURALUCROREAL", date); }

namespace Nutillucroreal_u {
using Shared = fiscal_internal::SharedOption<TnUtilLucroReal>;
TnUtilLucroReal* ControleLucroReal() { return Shared::Get(); }
void ControleLucroRealDestroy() { Shared::Destroy(); }
}  // namespace Nutillucroreal_u
