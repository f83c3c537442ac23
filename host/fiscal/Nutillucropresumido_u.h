// Presumed-profit option (OPCAOLUCROPRESUMIDO, per company): whether the company assesses presumed profit on a
// date or on some day of a range.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilLucroPresumido : public TnUtilOpcaoDatada {
 public:
  TnUtilLucroPresumido();
  ~TnUtilLucroPresumido() override;
  // The range asked by ApuraLucroPresumido(); its end is also the reference date.
  void SetDataInicial(TDateTime date);
  void SetDataFinal(TDateTime date);
  // An option that applies (APURALUCROPRESUMIDO 1) is in force on some day of the range.
  bool ApuraLucroPresumido();
  // The option in force on the date applies.
  bool ApuraLucroPresumido(TDateTime date);

 private:
  TDateTime FDataInicial, FDataFinal;
};

namespace Nutillucropresumido_u {
// The shared object, created on the first call and never freed by the reports.
FISHOST_API TnUtilLucroPresumido* ControleLucroPresumido();
FISHOST_API void ControleLucroPresumidoDestroy();
}  // namespace Nutillucropresumido_u
