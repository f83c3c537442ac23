// The SPED fiscal option of an establishment: whether it keeps its fiscal-printer days as the Z-reduction records
// of the SPED (CFGESTABFIS.OPERANTESPED 1) or as exits made from the printers' coupons.
#pragma once

#include "host/rtl/SysUtils.h"

class FISHOST_API TnUtilSPEDFiscal {
 public:
  void SetCodigoEmpresa(int codigo) { FCodigoEmpresa = codigo; }
  void SetCodigoEstab(int codigo) { FCodigoEstab = codigo; }
  // The option of the establishment set; false without a settings row.
  bool GetEhOpetanteSPED() const;

 private:
  int FCodigoEmpresa = 0;
  int FCodigoEstab = 0;
};

namespace Nutilspedfiscal {
// The shared object the books set an establishment on before asking.
FISHOST_API TnUtilSPEDFiscal* ControleSPEDFis();
}  // namespace Nutilspedfiscal
