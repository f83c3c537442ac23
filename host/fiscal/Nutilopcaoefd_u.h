// EFD-Contribuições option (OPCAOEFD, per company): whether the company delivers it, since when, the incidence of
// PIS and COFINS and the tax codes of each regime.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilOpcaoEFD : public TnUtilOpcaoDatada {
 public:
  TnUtilOpcaoEFD();
  ~TnUtilOpcaoEFD() override;
  // The option in force on the reference date (SetDataOpcao) applies (APURAEFD 1).
  bool GetEhOptanteEFD();
  TDateTime GetDataEFD();  // 0 without an option
  // 1 non-cumulative only, 2 cumulative only, 3 both; 0 without an option.
  int GetIncTributaria();
  int GetCodigoImpostoPISNCum();
  int GetVariacaoImpostoPISNCum();
  int GetCodigoImpostoPISCum();
  int GetVariacaoImpostoPISCum();
  int GetCodigoImpostoCOFINSNCum();
  int GetVariacaoImpostoCOFINSNCum();
  int GetCodigoImpostoCOFINSCum();
  int GetVariacaoImpostoCOFINSCum();
};

namespace Nutilopcaoefd_u {
// The shared object, created on the first call and never freed by the reports.
FISHOST_API TnUtilOpcaoEFD* ControleOpcaoEFD();
FISHOST_API void ControleOpcaoEFDDestroy();
}  // namespace Nutilopcaoefd_u
