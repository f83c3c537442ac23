// Contribution-on-revenue option object.
#include "host/fiscal/Nutilcontpatronal_u.h"

#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/internal/SharedOption.h"

TnUtilContPatronal::TnUtilContPatronal() : TnUtilOpcaoDatada("OPCAOCONTPATRONAL", "DATACONTPATRONAL", false) {}

TnUtilContPatronal::~TnUtilContPatronal() = default;

String TnUtilContPatronal::NomeFieldMes(const String& prefix, TDateTime date) {
  return prefix + Nfissfuncoes_u::NomeFieldMesAno(date);
}

bool TnUtilContPatronal::GetApuraEFDReinf() { return ValorFlag("APURAEFDREINF"); }

namespace Nutilcontpatronal_u {
using Shared = fiscal_internal::SharedOption<TnUtilContPatronal>;
TnUtilContPatronal* UtilControlePatronal() { return Shared::Get(); }
void UtilControlePatronalDestroy() { Shared::Destroy(); }
}  // namespace Nutilcontpatronal_u
