// IPI option object.
#include "host/fiscal/Nutilipi_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilIPI* gShared = nullptr;
}

TnUtilIPI::TnUtilIPI() : TnUtilOpcaoDatada("OPCAOIPI", "DATAIPI") {}

TnUtilIPI::~TnUtilIPI() {
  if (gShared == this) gShared = nullptr;
}

int TnUtilIPI::GetTipoApuracao() { return ValorInteiro("TIPOAPURACAO", 0); }
bool TnUtilIPI::GetApuraIPI() { return ValorFlag("APURAIPI"); }

namespace Nutilipi_u {

TnUtilIPI* ControleIPI() {
  if (!gShared) gShared = new TnUtilIPI();
  return gShared;
}

void ControleIPIDestroy() { delete gShared; }

}  // namespace Nutilipi_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilipi_u::ControleIPIDestroy), true);
}  // namespace
