// MG ICMS option object.
#include "host/fiscal/Nutilicmsmg_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilICMSMG* gShared = nullptr;
}

TnUtilICMSMG::TnUtilICMSMG() : TnUtilOpcaoDatada("OPCAOICMSMG", "DATAICMSMG") {}

TnUtilICMSMG::~TnUtilICMSMG() {
  if (gShared == this) gShared = nullptr;
}

bool TnUtilICMSMG::EhOptanteICMSMG() { return ValorFlag("APURAICMSMG"); }
int TnUtilICMSMG::GetRegimeEspecialAutomatizado() { return ValorInteiro("REGIMEESPECIALAUTOMATIZADO"); }

namespace Nutilicmsmg_u {

TnUtilICMSMG* ControleICMSMG() {
  if (!gShared) gShared = new TnUtilICMSMG();
  return gShared;
}

void ControleICMSMGDestroy() { delete gShared; }

}  // namespace Nutilicmsmg_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmsmg_u::ControleICMSMGDestroy), true);
}  // namespace
