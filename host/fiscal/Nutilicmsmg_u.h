// MG ICMS option (OPCAOICMSMG): whether the establishment assesses ICMS of MG and under which automated special
// regime (RET).
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSMG : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSMG();
  ~TnUtilICMSMG() override;
  bool EhOptanteICMSMG();  // APURAICMSMG = 1
  // REGIMEESPECIALAUTOMATIZADO: 2 the complete RET; 0 without an option or a regime.
  int GetRegimeEspecialAutomatizado();
};

namespace Nutilicmsmg_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilICMSMG* ControleICMSMG();
FISHOST_API void ControleICMSMGDestroy();
}  // namespace Nutilicmsmg_u
