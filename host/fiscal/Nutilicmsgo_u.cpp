// GO ICMS option object.
#include "host/fiscal/Nutilicmsgo_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilICMSGO* gShared = nullptr;
}

TnUtilICMSGO::TnUtilICMSGO() : TnUtilOpcaoDatada("OPCAOICMSGO", "DATAICMSGO") {}

TnUtilICMSGO::~TnUtilICMSGO() {
  if (gShared == this) gShared = nullptr;
}

int TnUtilICMSGO::GetPERIODOAPUICMSGO() { return ValorInteiro("PERIODOAPUICMSGO"); }

namespace Nutilicmsgo_u {

TnUtilICMSGO* ControleICMSGO() {
  if (!gShared) gShared = new TnUtilICMSGO();
  return gShared;
}

void ControleICMSGODestroy() { delete gShared; }

}  // namespace Nutilicmsgo_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmsgo_u::ControleICMSGODestroy), true);
}  // namespace
