// SP ICMS option object.
#include "host/fiscal/Nutilicmssp_u.h"

namespace {
TnUtilICMSSP* gShared = nullptr;
}

TnUtilICMSSP::TnUtilICMSSP() : TnUtilOpcaoDatada("OPCAOICMSSP", "DATAICMSSP") {}

TnUtilICMSSP::~TnUtilICMSSP() {
  if (gShared == this) gShared = nullptr;
}

bool TnUtilICMSSP::DeduzSTeIPI() { return ValorFlag("DEDUZSTEIPI"); }
bool TnUtilICMSSP::EhOptanteICMSSP() { return ValorFlag("APURAICMSSP"); }

namespace Nutilicmssp_u {

TnUtilICMSSP* ControleICMSSP() {
  if (!gShared) gShared = new TnUtilICMSSP();
  return gShared;
}

void ControleICMSSPDestroy() { delete gShared; }

}  // namespace Nutilicmssp_u
