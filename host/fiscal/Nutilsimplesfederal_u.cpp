// Simples option objects.
#include "host/fiscal/Nutilsimplesfederal_u.h"

// Keyed by company only; the establishment is ignored.
TnUtilSimplesFederal::TnUtilSimplesFederal() : TnUtilOpcaoDatada("OPCAOSIMPLESFEDERAL", "DATASIMPLESFEDERAL", false) {}

TnUtilSimplesFederal::~TnUtilSimplesFederal() = default;

// The flag test comes first because it also proves that a row exists, so the second query has a
// row to read. Both leave the cached row untouched.
TDateTime TnUtilSimplesFederal::ProcurarDataOpcao(TDateTime date) {
  if (!ValorFlagEm("APURASIMPLESFEDERAL", date)) return TDateTime();
  return ValorEm("DATASIMPLESFEDERAL", date).AsDateTime();
}

TnUtilSSimplesFederal::TnUtilSSimplesFederal()
    : TnUtilOpcaoDatada("OPCAOSSIMPLESFEDERAL", "DATASSIMPLESFEDERAL", false) {}

TnUtilSSimplesFederal::~TnUtilSSimplesFederal() = default;

// The row that satisfies the test may not be the one whose date is returned. With rows of 1
// January (flag 1) and 1 June (flag 0) and a period from March to December, January's row makes
// the test true and the result is 1 June.
TDateTime TnUtilSSimplesFederal::PegarDataOpcaoFinal() {
  if (!VigoraEntre("APURASSIMPLESFEDERAL", FInicio, FFim)) return TDateTime();
  const Variant v = ValorEm("DATASSIMPLESFEDERAL", FFim);
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}
