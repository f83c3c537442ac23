// The fixed-asset credit check: per establishment, the assets whose ICMS credit is being appropriated in a period,
// as the fixed-asset credit module works them out, with the instalments credited and still to credit, the credit
// not used and the credit of the period, and totals per appropriation term and per establishment.
#pragma once

#include "reports/assetcredit/common/AssetCredit.h"

class TFixedAssetCreditCheck : public assetcredit::TAssetCreditReport {
 public:
  explicit TFixedAssetCreditCheck(TnrwReport* rep);
  ~TFixedAssetCreditCheck() override;
  static String Versao() { return "[versao: 1.1.25.0]"; }
  void ImprimirInterno() override;

 private:
  void CarregarCreditos();
  void ImprimirCreditos();
  void ImprimirLinhaEmBranco();

  TnClientDataSet* curLctoBem = nullptr;  // the module's
  TDateTime FDataInicial, FDataFinal;
  int FOrdenar = 1;
  String FChaveLctoBem;
  bool FGeraCredCiapComp = false;
  bool FMultiplaSelecaoFilial = false;
  int FEmpresaAnterior = 0;
};
