// EFD-Contribuições option object.
#include "host/fiscal/Nutilopcaoefd_u.h"

#include "host/fiscal/internal/SharedOption.h"

// Rows are found by company only. Set company and reference date before reading; all getters then
// share one cached row, which any setter drops.
TnUtilOpcaoEFD::TnUtilOpcaoEFD() : TnUtilOpcaoDatada("OPCAOEFD", "DATAEFD", false) {}

TnUtilOpcaoEFD::~TnUtilOpcaoEFD() = default;

// False both when the flag is not set and when no row is in force; ExisteOpcao tells the two
// apart.
bool TnUtilOpcaoEFD::GetEhOptanteEFD() { return ValorFlag("APURAEFD"); }

// Returns the date of the row itself, not the reference date, and does so even when APURAEFD is
// not set.
TDateTime TnUtilOpcaoEFD::GetDataEFD() {
  const Variant v = Valor("DATAEFD");
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

int TnUtilOpcaoEFD::GetIncTributaria() { return ValorInteiro("INCTRIBUTARIA"); }
// This and the code getters below read their columns as stored, whatever GetIncTributaria answers,
// so a caller picks the regime first. A result of 0 also covers the case of no option in force.
int TnUtilOpcaoEFD::GetCodigoImpostoPISNCum() { return ValorInteiro("CODIGOIMPOSTOPISNCUM"); }
int TnUtilOpcaoEFD::GetVariacaoImpostoPISNCum() { return ValorInteiro("VARIACAOIMPOSTOPISNCUM"); }
int TnUtilOpcaoEFD::GetCodigoImpostoPISCum() { return ValorInteiro("CODIGOIMPOSTOPISCUM"); }
int TnUtilOpcaoEFD::GetVariacaoImpostoPISCum() { return ValorInteiro("VARIACAOIMPOSTOPISCUM"); }
int TnUtilOpcaoEFD::GetCodigoImpostoCOFINSNCum() { return ValorInteiro("CODIGOIMPOSTOCOFINSNCUM"); }
int TnUtilOpcaoEFD::GetVariacaoImpostoCOFINSNCum() { return ValorInteiro("VARIACAOIMPOSTOCOFINSNCUM"); }
int TnUtilOpcaoEFD::GetCodigoImpostoCOFINSCum() { return ValorInteiro("CODIGOIMPOSTOCOFINSCUM"); }
int TnUtilOpcaoEFD::GetVariacaoImpostoCOFINSCum() { return ValorInteiro("VARIACAOIMPOSTOCOFINSCUM"); }

namespace Nutilopcaoefd_u {
using Shared = fiscal_internal::SharedOption<TnUtilOpcaoEFD>;
TnUtilOpcaoEFD* ControleOpcaoEFD() { return Shared::Get(); }
void ControleOpcaoEFDDestroy() { Shared::Destroy(); }
}  // namespace Nutilopcaoefd_u
