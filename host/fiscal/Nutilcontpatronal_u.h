// Social-security contribution on revenue (OPCAOCONTPATRONAL, per company): whether it applies on a date, and the
// names of the month columns its module delivers.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilContPatronal : public TnUtilOpcaoDatada {
 public:
  TnUtilContPatronal();
  ~TnUtilContPatronal() override;
  // The column of an amount of the month: its prefix and the month's name, "ReceitaMar2026".
  static String NomeFieldMes(const String& prefix, TDateTime date);
  // True when the option in force assesses the contribution through the EFD-Reinf (APURAEFDREINF "1").
  bool GetApuraEFDReinf();
};

namespace Nutilcontpatronal_u {
// The shared object, created on the first call and never freed by the reports.
FISHOST_API TnUtilContPatronal* UtilControlePatronal();
FISHOST_API void UtilControlePatronalDestroy();
}  // namespace Nutilcontpatronal_u
