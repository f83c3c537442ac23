// LALUR option (OPCAOLALUR, per company): the date of the option in force and its assessment regime (1 monthly,
// 2 quarterly).
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilLALUR : public TnUtilOpcaoDatada {
 public:
  TnUtilLALUR();
  ~TnUtilLALUR() override;
  // The date of the option in force on the date; 0 when there is none.
  TDateTime ProcurarDataOpcao(TDateTime date);
  // REGIMEAPURACAO of the option in force on the option date (2 quarterly); 0 without one.
  int GetRegimeApuracao(TDateTime optionDate);
};

namespace Nutillalur_u {
// The shared object, created on the first call; ControleLALURDestroy releases it (the closing map does at its end).
FISHOST_API TnUtilLALUR* ControleLALUR();
FISHOST_API void ControleLALURDestroy();
}  // namespace Nutillalur_u
