// SP ICMS option (OPCAOICMSSP): whether the exempt and other ICMS columns carry ST and IPI to deduct.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSSP : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSSP();
  ~TnUtilICMSSP() override;
  // OPCAOICMSSP.DEDUZSTEIPI of the option in force is 1.
  bool DeduzSTeIPI();
  bool EhOptanteICMSSP();  // APURAICMSSP = 1
};

namespace Nutilicmssp_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilICMSSP* ControleICMSSP();
FISHOST_API void ControleICMSSPDestroy();
}  // namespace Nutilicmssp_u
