// The asset entry check: the fixed-asset register of one month per establishment, each asset with its entry and
// sale dates, its credit and the credit still to appropriate, selected by sale state and identification, with the
// establishment's totals.
#pragma once

#include "reports/assetcredit/common/AssetCredit.h"

class TAssetEntryCheck : public assetcredit::TAssetCreditReport {
 public:
  explicit TAssetEntryCheck(TnrwReport* rep);
  ~TAssetEntryCheck() override;
  static String Versao() { return "[versao: 1.1.36.0]"; }
  void ImprimirInterno() override;

 private:
  bool ImprimirEstab();
  void CriarLctoBemCredito();

  int FTipoOrdem = 1;
  int FTipoSituacao = 0;
  String FChaveBem;
  String FIdentMercadoria;  // "1, 2": the codes asked, validated
  TDateTime FDataFinal;
  TnClientDataSet* curDados = nullptr;  // the module's
};
