// The SPED fiscal option, read through the establishment settings (and their cache per database).
#include "host/util/Nutilspedfiscal.h"

#include "host/util/Nfisdmcontroleestab_u.h"

bool TnUtilSPEDFiscal::GetEhOpetanteSPED() const {
  return Nfisdmcontroleestab_u::ControleEstab()->AsInteger(FCodigoEmpresa, FCodigoEstab, "OperanteSPED") == 1;
}

namespace Nutilspedfiscal {

TnUtilSPEDFiscal* ControleSPEDFis() {
  static TnUtilSPEDFiscal shared;
  return &shared;
}

}  // namespace Nutilspedfiscal
