// Real-profit option (OPCAOLUCROREAL, per company): the date of the option in force and whether it applies.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilLucroReal : public TnUtilOpcaoDatada {
 public:
  TnUtilLucroReal();
  ~TnUtilLucroReal() override;
  // Forgets the company, the dates and the row read.
  void LimparDados() { LimparChave(); }
  // The date of the option in force on the date; 0 when there is none.
  TDateTime ProcurarDataOpcao(TDateTime date);
  // The option in force on the date applies (APURALUCROREAL 1).
  bool ApuraLucroReal(TDateTime date);
};

namespace Nutillucroreal_u {
// The shared object, created on the first call and never freed by the reports.
FISHOST_API TnUtilLucroReal* ControleLucroReal();
FISHOST_API void ControleLucroRealDestroy();
}  // namespace Nutillucroreal_u
