// CIAP option (OPCAOCIAP): whether an establishment takes its fixed assets' ICMS credit month by month
// (APURACIAP) and whether its components are credited too (GERACREDCIAPCOMP), as in force at a reference date.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilCIAP : public TnUtilOpcaoDatada {
 public:
  TnUtilCIAP();
  ~TnUtilCIAP() override;
  void SetDataReferencia(TDateTime date) { SetDataOpcao(date); }
  TDateTime DataReferencia() const { return DataOpcao(); }
  // APURACIAP = 1 in the row in force.
  bool EhOptanteCIAP();
  // GERACREDCIAPCOMP = 1 in the row in force; false without one.
  bool GeraCredCiapComp();
};

namespace Nutilciap_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilCIAP* ControleCIAP();
FISHOST_API void ControleCIAPDestroy();
}  // namespace Nutilciap_u
