// The annual municipal declaration of economic activity: per establishment row of the main data set, quadros B to M
// of the base year (the year before the exercise): identification and options, the gross revenue (billing module),
// the employees of December (employee module through the report's work table), the ISSQN services month by month
// (fiscal totals by day) beside the expense lines that the establishment's accounting rules compute on the
// base year's balances, the accountant's and the company officer's signature blocks, observations and the box of the
// receiving office.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnClientDataSetMem;
class TnDMPowerParam;
class TnDMRegraBaseCalculo;
class TStringList;

class TDefamDeclaration : public TnrwBaseDll {
 public:
  explicit TDefamDeclaration(TnrwReport* rep);
  ~TDefamDeclaration() override;
  static String Versao() { return "[versao: 1.1.44.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* sender, int section);

 private:
  void MarcarTiposEmpresa();
  void CarregarModulos();
  void CarregarRegras();
  String CalcularEmpregados();
  String CalcularReceitaBruta();
  void ImprimirCabecalhoQuadro(const String& texto, bool espaco, const String& coluna2 = "");
  void ImprimirQuadrosIJ();
  void ImprimirLinhaQuadroK(const String& a, const String& b, const String& c);
  void ImprimirResponsaveis(int empresa);
  void ImprimirRevisor();
  static String NomeMesDeclaracao(int mes);

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FCodigoEmpresa = 0;
  String FCodigoEstab;
  uint8_t FSubstitutiva = 0;
  bool FTrabalhadores = false;
  TDateTime FDataInicial, FDataFinal;
  std::unique_ptr<TnDMPowerParam> FDMFunc, FDMFat, FDMFis;
  TnDMPowerParam* FDMSaldo = nullptr;  // in the host's instance table ("DIMECtb")
  std::unique_ptr<TnDMRegraBaseCalculo> FDMRegra;
  TnClientDataSetMem* cdsTotal = nullptr;
  TnClientDataSet* cdsDadosFat = nullptr;
  std::unique_ptr<TnClientDataSet> cdsFunc;
  TnClientDataSet* cdsSaldo = nullptr;
  std::unique_ptr<TnClientDataSet> CmdRegras;
};
