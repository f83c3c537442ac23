// IPI option (OPCAOIPI): assessment per product (TIPOAPURACAO 1) and whether IPI is assessed (APURAIPI).
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilIPI : public TnUtilOpcaoDatada {
 public:
  TnUtilIPI();
  ~TnUtilIPI() override;
  // TIPOAPURACAO of the option in force; 0 without one.
  int GetTipoApuracao();
  // APURAIPI = 1.
  bool GetApuraIPI();
};

namespace Nutilipi_u {
// The shared object, created on the first call. The IPI book frees it; the next call makes a new one.
FISHOST_API TnUtilIPI* ControleIPI();
FISHOST_API void ControleIPIDestroy();
}  // namespace Nutilipi_u
