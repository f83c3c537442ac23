// SP ICMS option object.
#include "host/fiscal/Nutilicmssp_u.h"

#include "host/data/SharedState.h"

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

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmssp_u::ControleICMSSPDestroy), true);
}  // namespace
