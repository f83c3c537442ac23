// The RJ DECLAN-IPM of the base year (the year before "pDataInicial"'s) of each RJ establishment: quadros A to F of
// the module "TnFisDPGerarICMSRJDECLAN" laid out row by row, subtitle rows (TipoRegistro 0) apart. A new page starts
// whenever the (company, establishment) changes, so that equal establishment codes of two companies never run together.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/ParamMapper.h"

class TnDMPowerParam;

namespace declan_rj {
struct TnReportParams : nParamMap {
  NPARAM(pTitulo);
  NPARAM(pSubTitulo);
  NPARAM(pDescricao);
  NPARAM(pDataFinal);
  NPARAM(pAnoBase);
  NPARAM(pValor);
  NPARAM(pUF);
  NPARAM(pMunicipio);
  NPARAM(pMes);
  NPARAM(pReceitaEstab);
  NPARAM(pReceitaEmp);
};
}  // namespace declan_rj

class TDeclanIpmStatementRJ : public TnrwBaseDll {
 public:
  explicit TDeclanIpmStatementRJ(TnrwReport* rep);
  ~TDeclanIpmStatementRJ() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void Limpar();
  void Titulo(const String& titulo);
  void ImprimirQuadroA();
  void ImprimirQuadroBCD(TnClientDataSet* ds, const String& titulo);
  void ImprimirQuadroE();
  void ImprimirQuadroF();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnDMPowerParam> FDM;
  int FCodigoEstab = 0, FCodigoEmpresa = 0;
  std::unique_ptr<declan_rj::TnReportParams> FParams;
  TnClientDataSet *cdsDeclanQuadroA = nullptr, *cdsDeclanQuadroB = nullptr, *cdsDeclanQuadroC = nullptr,
                  *cdsDeclanQuadroD = nullptr, *cdsDeclanQuadroE = nullptr, *cdsDeclanQuadroF = nullptr;
};
