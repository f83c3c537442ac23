// The notes path of the IPI movement: the fiscal-lines provider asked for IPI only, entries and exits
// together, totalled by CFOP.
#include "reports/registers/ipi/nFisDPListarFisTotalMovimentoIPI_U.h"

#include <utility>

#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/SysUtils.h"

namespace {

// The provider's cursors are plain client data sets: CDS takes them as well as memory tables. A module
// without the cursor is an error here rather than a nil the book would trip over later.
TnClientDataSet* Resultado(TnDMPowerParam* module, const char* name) {
  TComponent* c = module->FindComponent(name);
  if (!c) throw Exception(String("O módulo ") + module->ClassName() + " não tem o resultado " + name);
  return Nutildb::CDS(c);
}

}  // namespace

TnFisDPListarFisTotalMovimentoIPI::TnFisDPListarFisTotalMovimentoIPI(String moduleClass)
    : FModuleClass(std::move(moduleClass)) {}

TnFisDPListarFisTotalMovimentoIPI::~TnFisDPListarFisTotalMovimentoIPI() {
  FCdsCFOP = nullptr;
  FCdsMovimentoIPI = nullptr;
  Nutilform::DestruirDMDefinitivo(FDMFisco);
}

void TnFisDPListarFisTotalMovimentoIPI::Executar() {
  if (!FDMFisco) {
    TComponent* module = Nutilform::CriarDMNovo(FModuleClass, nullptr);
    try {
      FDMFisco = As<TnDMPowerParam>(module);
    } catch (...) {
      Nutilform::DestruirDMDefinitivo(module);
      throw;
    }
  }
  // The references point into the module's cursors: none is valid again until the run has delivered them.
  FCdsCFOP = nullptr;
  FCdsMovimentoIPI = nullptr;
  FDMFisco->Reiniciar();

  const std::pair<const char*, String> params[] = {
      {"pListarICMS", "0"},
      {"pListarIPI", "1"},
      {"pListarSubTribut", "0"},
      {"pListarPISCOFINS", "0"},
      {"pListarCompl", "0"},
      {"pTotalEstado", "0"},
      {"pTotalCFOP", "1"},
      {"pListarDadosPessoa", "0"},
      {"pEntrada", "1"},
      {"pSaida", "1"},
      {"pEntradaRet", "0"},
      {"pSaidaRet", "0"},
      {"pListarISS", "0"},
      {"pDetalharIPI", FIPIOutras},
      {"pCodigoEmpresa", IntToStr(FCodigoEmpresa)},
      {"pCodigoEstab", IntToStr(FCodigoestab)},
      {"pDataInicial", DateToStr(FDataInicial)},
      {"pDataFinal", DateToStr(FDataFinal)},
  };
  for (const auto& [name, text] : params) FDMFisco->Params()->Param(name)->SetValue(text);
  FDMFisco->Executar();

  FCdsCFOP = Resultado(FDMFisco, "cdsCFOP");
  FCdsMovimentoIPI = Resultado(FDMFisco, "cdsTotalCFOP");
}
