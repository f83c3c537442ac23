// The fiscal entries of a period for one tax totalled by tax rate, per company, entries and exits apart and, with
// several establishments, per establishment.
#pragma once

#include "reports/totals/common/TotaisPorChave.h"

class TTaxTotalByRate : public totais::TotaisPorChave {
 public:
  explicit TTaxTotalByRate(TnrwReport* rep) : TotaisPorChave(rep) {}
  static String Versao() { return "[versao: 1.1.22.0]"; }

 protected:
  const char* CodigoChave() const override { return "3"; }
  const char* CampoChave() const override { return "ALIQIMPOSTO"; }
  void ParametrosChave(TnpqPowerParam* p) override;
  void LegendasChave(bool grupo) override;
  std::vector<const char*> FiltroImpostos() const override { return {"ORIGEM", "CODIGOESTAB", "ALIQIMPOSTO"}; }
};
