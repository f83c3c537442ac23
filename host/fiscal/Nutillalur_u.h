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
  // Every setter already drops the row read: the option is read afresh whatever the flag.
  void SetForcaRefresh(bool) {}
};

namespace Nutillalur_u {
// The shared object, created on the first call; ControleLALURDestroy releases it (the closing map does at its end).
FISHOST_API TnUtilLALUR* ControleLALUR();
FISHOST_API void ControleLALURDestroy();
// The first (first = true) or last fiscal operation code of a Lucro Real ficha (4, 5, 6, 9, 11, 12, 16, 17), from
// this host's own table within 3000 to 3669; 0 for any other ficha.
FISHOST_API int RetornaCodOpeFisConst(int ficha, bool first);
// The month column of the LALUR module's cursors for a date ("Mar2026").
FISHOST_API String NomeMesField(TDateTime date);
}  // namespace Nutillalur_u
