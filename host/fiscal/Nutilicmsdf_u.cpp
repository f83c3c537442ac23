// DF ICMS option object.
#include "host/fiscal/Nutilicmsdf_u.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/SharedState.h"

namespace {
TnUtilICMSDF* gShared = nullptr;
}

TnUtilICMSDF::TnUtilICMSDF() : TnUtilOpcaoDatada("OPCAOICMSDF", "DATAICMSDF") {}

TnUtilICMSDF::~TnUtilICMSDF() {
  if (gShared == this) gShared = nullptr;
}

int TnUtilICMSDF::GetRegimeApuracao() { return ValorInteiro("REGIMEAPURACAO"); }

String TnUtilICMSDF::GetDescricaoNormaOpeFis(int codigoOperacaoFis) {
  // A book asks once per adjustment line: the answers of one reference date are kept.
  if (!(FNormasData == DataOpcao())) {
    FNormas.clear();
    FNormasData = DataOpcao();
  }
  auto it = FNormas.find(codigoOperacaoFis);
  if (it != FNormas.end()) return it->second;
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select DESCRNORMA from OPERACAOFISNORMADF where CODIGOOPERACAOFIS = :pCodigo and DATAINICIAL <= :pData "
      "order by DATAINICIAL desc",
      VarArrayOf({codigoOperacaoFis, DataOpcao()})));
  ds->First();
  const String norma = ds->IsEmpty() ? String() : ds->Fields(0)->AsString();
  FNormas.emplace(codigoOperacaoFis, norma);
  return norma;
}

namespace Nutilicmsdf_u {

TnUtilICMSDF* ControleICMSDF() {
  if (!gShared) gShared = new TnUtilICMSDF();
  return gShared;
}

void ControleICMSDFDestroy() { delete gShared; }

}  // namespace Nutilicmsdf_u

namespace {
// The option read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset(&Nutilicmsdf_u::ControleICMSDFDestroy), true);
}  // namespace
