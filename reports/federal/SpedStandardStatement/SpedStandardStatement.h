// The standard SPED ICMS statement of an establishment and month: the ICMS and adjustment summaries of exits and
// entries, the registers E110 to E116 and, for an AM establishment, the registers 1920 to 1926 of each of its
// sub-assessments, every block laid out from the columns of "TnFisDPDemonstrativoSPEDPadrao".
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;

class TSpedStandardStatement : public TnrwBaseDll {
 public:
  explicit TSpedStandardStatement(TnrwReport* rep);
  ~TSpedStandardStatement() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void ImprimirBloco(TnDMPowerParam& modulo, int bloco);
  void LinhaTituloEmBranco();
  void Limpar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TnClientDataSet* FcdsDadosResumoICMS = nullptr;
  TnClientDataSet* FcdsDadosResumoAjuste = nullptr;
  TnClientDataSet* FcdsDadosBlocoE = nullptr;
  TnClientDataSet* FcdsDadosBloco1900 = nullptr;
  int FIndexInicial = 0;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  bool FImprimeTituloGeral = false;
  String FPeriodo;  // month and year of the statement
};
