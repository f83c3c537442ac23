// DF ICMS option (OPCAOICMSDF): the assessment regime in force, and the norm an operation is entered under
// (OPERACAOFISNORMADF) at the option's reference date.
#pragma once

#include <map>

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilICMSDF : public TnUtilOpcaoDatada {
 public:
  TnUtilICMSDF();
  ~TnUtilICMSDF() override;
  // REGIMEAPURACAO of the option in force; 0 without one.
  int GetRegimeApuracao();
  // The norm of the operation in force at the reference date; empty when it has none.
  String GetDescricaoNormaOpeFis(int codigoOperacaoFis);

 private:
  // Norms read at FNormasData, by operation.
  std::map<int, String> FNormas;
  TDateTime FNormasData;
};

namespace Nutilicmsdf_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnUtilICMSDF* ControleICMSDF();
FISHOST_API void ControleICMSDFDestroy();
}  // namespace Nutilicmsdf_u
