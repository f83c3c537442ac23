// The notes path of the IPI movement: IPI totals by origin and CFOP built from the fiscal documents by the
// host's fiscal-lines provider, which the worker creates once and re-runs for every period.
#pragma once

#include "host/data/ClientDataSet.h"

class TnDMPowerParam;

class TnFisDPListarFisTotalMovimentoIPI : public TObject {
 public:
  // moduleClass: the provider's registered name (another one only in tests).
  explicit TnFisDPListarFisTotalMovimentoIPI(String moduleClass = "TnFisDPListarLctoFisFisco");
  ~TnFisDPListarFisTotalMovimentoIPI() override;

  int CodigoEmpresa() const { return FCodigoEmpresa; }
  void SetCodigoEmpresa(int value) { FCodigoEmpresa = value; }
  int Codigoestab() const { return FCodigoestab; }
  void SetCodigoestab(int value) { FCodigoestab = value; }
  TDateTime DataInicial() const { return FDataInicial; }
  void SetDataInicial(TDateTime value) { FDataInicial = value; }
  TDateTime DataFinal() const { return FDataFinal; }
  void SetDataFinal(TDateTime value) { FDataFinal = value; }
  // Sent unchanged as "pDetalharIPI".
  const String& IPIOutras() const { return FIPIOutras; }
  void SetIPIOutras(const String& value) { FIPIOutras = value; }

  // The provider's "cdsCFOP" and "cdsTotalCFOP": owned by the module, stale after the next run.
  TnClientDataSet* CdsCFOP() const { return FCdsCFOP; }
  TnClientDataSet* CdsMovimentoIPI() const { return FCdsMovimentoIPI; }
  // The provider, nil before the first run.
  TnDMPowerParam* DMFisco() const { return FDMFisco; }

  void Executar();

 private:
  String FModuleClass;
  int FCodigoEmpresa = 0;
  int FCodigoestab = 0;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  String FIPIOutras;
  TnClientDataSet* FCdsCFOP = nullptr;
  TnClientDataSet* FCdsMovimentoIPI = nullptr;
  TnDMPowerParam* FDMFisco = nullptr;  // owned; freed with Nutilform::DestruirDMDefinitivo
};
