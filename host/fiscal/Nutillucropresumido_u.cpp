// Presumed-profit option object.
#include "host/fiscal/Nutillucropresumido_u.h"

#include "host/fiscal/internal/SharedOption.h"

// Selects OPCAOLUCROPRESUMIDO rows by company alone: false leaves the establishment out of the
// key, so SetCodigoEstab changes nothing in the result.
TnUtilLucroPresumido::TnUtilLucroPresumido() : TnUtilOpcaoDatada("OPCAOLUCROPRESUMIDO", "DATALUCROPRESUMIDO", false) {}

TnUtilLucroPresumido::~TnUtilLucroPresumido() = default;

// Stores the start of the range and sets the reference date to its own current value, which only
// drops the cached row. It hides the base method of the same name, which is not virtual: called
// through a base pointer, the range start is not stored.
void TnUtilLucroPresumido::SetDataInicial(TDateTime date) {
  FDataInicial = date;
  SetDataOpcao(DataOpcao());
}

void TnUtilLucroPresumido::SetDataFinal(TDateTime date) {
  FDataFinal = date;
  SetDataOpcao(date);
}

// Needs both setters called first; an end before the start gives false.
bool TnUtilLucroPresumido::ApuraLucroPresumido() {
  return VigoraEntre("APURALUCROPRESUMIDO", FDataInicial, FDataFinal);
}

bool TnUtilLucroPresumido::ApuraLucroPresumido(TDateTime date) { return ValorFlagEm("APURALUCROPRESUMIDO", date); }

namespace Nutillucropresumido_u {
using Shared = fiscal_internal::SharedOption<TnUtilLucroPresumido>;
TnUtilLucroPresumido* ControleLucroPresumido() { return Shared::Get(); }
void ControleLucroPresumidoDestroy() { Shared::Destroy(); }
}  // namespace Nutillucropresumido_u
