// GO ICMS option (OPCAOICMSGO): whether the establishment assesses ICMS of GO and over which periods.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSGO : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSGO();
  ~TnUtilICMSGO() override;
  // PERIODOAPUICMSGO: 3 monthly, any other value ten-day periods; 0 without an option.
  int GetPERIODOAPUICMSGO();
};

namespace Nutilicmsgo_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilICMSGO* ControleICMSGO();
FISHOST_API void ControleICMSGODestroy();
}  // namespace Nutilicmsgo_u
