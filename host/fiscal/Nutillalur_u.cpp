// LALUR option object.
#include "host/fiscal/Nutillalur_u.h"

#include "host/fiscal/internal/SharedOption.h"
#include "host/util/Xorbfuncoes_u.h"

TnUtilLALUR::TnUtilLALUR() : TnUtilOpcaoDatada("OPCAOLALUR", "DATALALUR", false) {}

TnUtilLALUR::~TnUtilLALUR() = default;

TDateTime TnUtilLALUR::ProcurarDataOpcao(TDateTime date) {
  const Variant v = ValorEm("DATALALUR", date);
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

int TnUtilLALUR::GetRegimeApuracao(TDateTime optionDate) {
  return Xorbfuncoes_u::VarToIntDef(ValorEm("REGIMEAPURACAO", optionDate), 0);
}

namespace Nutillalur_u {
using Shared = fiscal_internal::SharedOption<TnUtilLALUR>;
TnUtilLALUR* ControleLALUR() { return Shared::Get(); }
void ControleLALURDestroy() { Shared::Destroy(); }
}  // namespace Nutillalur_u
