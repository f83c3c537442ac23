// RS ICMS option (OPCAOICMSRS): the tax code and variation of the RS assessment.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSRS : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSRS();
  ~TnUtilICMSRS() override;
  int GetCodigoImposto();    // CODIGOIMPOSTOICMS; 0 without an option
  int GetVariacaoImposto();  // VARIACAOIMPOSTOICMS; 0 without an option
  int GetRegimeApuracao();   // REGIMEAPURACAO; 0 without an option
};

namespace Nutilicmsrs_u {
FISHOST_API TnUtilICMSRS* ControleICMSRS();
// Drops the shared object; the next ControleICMSRS makes a new one.
FISHOST_API void ControleICMSRSDestroy();
}  // namespace Nutilicmsrs_u
