// The fixed-asset credit check of one month, asset by asset: per establishment, the credit, the instalments credited
// and still to credit, the monthly credit in the asset's index currency and what the credit still to appropriate
// varies between the quotations of the report month and of a second month; one total per establishment.
#pragma once

#include "reports/assetcredit/common/AssetCredit.h"

class TFixedAssetCreditCheckIndividual : public assetcredit::TAssetCreditReport {
 public:
  explicit TFixedAssetCreditCheckIndividual(TnrwReport* rep);
  ~TFixedAssetCreditCheckIndividual() override;
  static String Versao() { return "[versao: 1.1.25.0]"; }
  void ImprimirInterno() override;

 private:
  void ImprimirCreditos();
  void ImprimirLinhaEmBranco();
  static double GetValorMoeda(int moeda, TDateTime data);

  TnClientDataSet* curLctoBem = nullptr;  // the module's
  TDateTime FDataInicial, FDataInicialAnt, FDataFinal;
  int FChaveLctoBem = 0;
  int FOrdenar = 1;
  bool FIgnoraRegistro = false;
  bool FConsiderarBaixados = false;
  bool FMultiplaSelecaoFilial = false;
  int FEmpresaAnterior = 0;
};
