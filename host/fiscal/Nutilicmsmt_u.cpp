// MT ICMS option object.
#include "host/fiscal/Nutilicmsmt_u.h"

#include "host/data/SharedState.h"

namespace {
TnUtilICMSMT* gShared = nullptr;
}

TnUtilICMSMT::TnUtilICMSMT() : TnUtilOpcaoDatada("OPCAOICMSMT", "DATAICMSMT") {}

TnUtilICMSMT::~TnUtilICMSMT() {
  if (gShared == this) gShared = nullptr;
}

bool TnUtilICMSMT::EhOptanteICMSMT() { return ValorFlag("APURAICMSMT"); }
int TnUtilICMSMT::GetTipoPeriodoApuracao() { return ValorInteiro("PERIODOAPURACAO"); }
bool TnUtilICMSMT::GetAPURAFETHAB() { return ValorFlag("APURAFETHAB"); }
int TnUtilICMSMT::GetCODIGOMOEDAFETHAB() { return ValorInteiro("CODIGOMOEDAFETHAB"); }

namespace Nutilicmsmt_u {

TnUtilICMSMT* ControleICMSMT() {
  if (!gShared) gShared = new TnUtilICMSMT();
  return gShared;
}

void ControleICMSMTDestroy() { delete gShared; }

}  // namespace Nutilicmsmt_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmsmt_u::ControleICMSMTDestroy), true);
}  // namespace
