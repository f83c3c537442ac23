// PE ICMS option (OPCAOICMSPE): whether the establishment assesses ICMS of PE and under which system.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSPE : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSPE();
  ~TnUtilICMSPE() override;
  // TIPOAPURACAO: 1 SEF I, 2 SEF II; 0 without an option.
  int GetTipoApuracao();
  bool EhOptanteICMSPE();  // APURAICMSPE = 1
};

namespace Nutilicmspe_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilICMSPE* ControleICMSPE();
FISHOST_API void ControleICMSPEDestroy();
}  // namespace Nutilicmspe_u
