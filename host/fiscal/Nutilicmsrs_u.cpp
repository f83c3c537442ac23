// RS ICMS option object.
#include "host/fiscal/Nutilicmsrs_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilICMSRS* gShared = nullptr;
}

TnUtilICMSRS::TnUtilICMSRS() : TnUtilOpcaoDatada("OPCAOICMSRS", "DATAICMSRS") {}

TnUtilICMSRS::~TnUtilICMSRS() {
  if (gShared == this) gShared = nullptr;
}

int TnUtilICMSRS::GetCodigoImposto() { return ValorInteiro("CODIGOIMPOSTOICMS", 0); }
int TnUtilICMSRS::GetVariacaoImposto() { return ValorInteiro("VARIACAOIMPOSTOICMS", 0); }
int TnUtilICMSRS::GetRegimeApuracao() { return ValorInteiro("REGIMEAPURACAO", 0); }

namespace Nutilicmsrs_u {

TnUtilICMSRS* ControleICMSRS() {
  if (!gShared) gShared = new TnUtilICMSRS();
  return gShared;
}

void ControleICMSRSDestroy() { delete gShared; }

}  // namespace Nutilicmsrs_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmsrs_u::ControleICMSRSDestroy), true);
}  // namespace
