// CIAP option object.
#include "host/fiscal/Nutilciap_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilCIAP* gShared = nullptr;
}

TnUtilCIAP::TnUtilCIAP() : TnUtilOpcaoDatada("OPCAOCIAP", "DATACIAP") {}

TnUtilCIAP::~TnUtilCIAP() {
  if (gShared == this) gShared = nullptr;
}

bool TnUtilCIAP::EhOptanteCIAP() { return ValorFlag("APURACIAP"); }
bool TnUtilCIAP::GeraCredCiapComp() { return ValorFlag("GERACREDCIAPCOMP"); }

namespace Nutilciap_u {

TnUtilCIAP* ControleCIAP() {
  if (!gShared) gShared = new TnUtilCIAP();
  return gShared;
}

void ControleCIAPDestroy() { delete gShared; }

}  // namespace Nutilciap_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilciap_u::ControleCIAPDestroy), true);
}  // namespace
