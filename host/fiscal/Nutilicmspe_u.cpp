// PE ICMS option object.
#include "host/fiscal/Nutilicmspe_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilICMSPE* gShared = nullptr;
}

TnUtilICMSPE::TnUtilICMSPE() : TnUtilOpcaoDatada("OPCAOICMSPE", "DATAICMSPE") {}

TnUtilICMSPE::~TnUtilICMSPE() {
  if (gShared == this) gShared = nullptr;
}

int TnUtilICMSPE::GetTipoApuracao() { return ValorInteiro("TIPOAPURACAO"); }
bool TnUtilICMSPE::EhOptanteICMSPE() { return ValorFlag("APURAICMSPE"); }

namespace Nutilicmspe_u {

TnUtilICMSPE* ControleICMSPE() {
  if (!gShared) gShared = new TnUtilICMSPE();
  return gShared;
}

void ControleICMSPEDestroy() { delete gShared; }

}  // namespace Nutilicmspe_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmspe_u::ControleICMSPEDestroy), true);
}  // namespace
