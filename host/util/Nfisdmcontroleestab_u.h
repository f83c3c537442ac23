// Establishment settings (CFGESTABFIS) read by name: the holiday table of the due dates, the decimal places.
#pragma once

#include <map>
#include <tuple>

#include "host/rtl/Variant.h"

class FISHOST_API TnDMControleEstab : public TObject {
 public:
  TnDMControleEstab();
  ~TnDMControleEstab() override;
  // The CFGESTABFIS column of that name ("CodigoTabFeriado", "QtdeCasaDecimal") as an integer; 0 when the
  // establishment has no settings row or the value is Null. A name that is not a column raises.
  int AsInteger(int company, int estab, const String& name);
  // Forget what was read (settings changed meanwhile).
  void Limpar() { FCache.clear(); }

 private:
  std::map<std::tuple<int, int, String>, Variant> FCache;
};

namespace Nfisdmcontroleestab_u {
// The shared object, created on the first call; freeing it makes the next call create a new one.
FISHOST_API TnDMControleEstab* ControleEstab();
}  // namespace Nfisdmcontroleestab_u
