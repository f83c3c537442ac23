// MT ICMS option (OPCAOICMSMT): whether the establishment assesses ICMS of MT, and for the MT statements the
// assessment period kind and the FETHAB settings in force.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSMT : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSMT();
  ~TnUtilICMSMT() override;
  bool EhOptanteICMSMT();        // APURAICMSMT = 1
  int GetTipoPeriodoApuracao();  // PERIODOAPURACAO; 0 without an option
  bool GetAPURAFETHAB();         // APURAFETHAB = 1
  int GetCODIGOMOEDAFETHAB();    // 0 without one
};

namespace Nutilicmsmt_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilICMSMT* ControleICMSMT();
FISHOST_API void ControleICMSMTDestroy();
}  // namespace Nutilicmsmt_u
