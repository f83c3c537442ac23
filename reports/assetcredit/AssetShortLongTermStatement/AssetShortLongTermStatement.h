// The short and long term credit statement: for a base month, per establishment, the assets whose ICMS credit is
// still being appropriated, with the credit used so far and the credit still to appropriate split into what falls
// due within twelve months and the rest, with totals per appropriation rule and per establishment.
#pragma once

#include "reports/assetcredit/common/AssetCredit.h"

class TAssetShortLongTermStatement : public assetcredit::TAssetCreditReport {
 public:
  explicit TAssetShortLongTermStatement(TnrwReport* rep);
  ~TAssetShortLongTermStatement() override;
  static String Versao() { return "[versao: 1.1.93.0]"; }
  void ImprimirInterno() override;

 private:
  void CarregarCreditos();
  void ImprimirDemonstracao();
  void ImprimirLinhaEmBranco();

  TnClientDataSet* curLctoBemCredito = nullptr;  // the module's
  TDateTime FDataFinal;
  int FOrdenar = 0;
  String FChaveBem;
  bool FIgnoraRegistro = false;
  bool FListarSomenteTotais = false;
  bool FMultiplaSelecaoFilial = false;
  int FEmpresaAnterior = 0;
};
