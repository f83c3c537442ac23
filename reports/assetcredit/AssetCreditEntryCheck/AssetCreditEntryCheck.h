// The asset credit entry check: per establishment, the fixed assets of the register in the chosen situation (all
// entered by the period end, those not sold by then, those sold in the period), each with its credit balance before
// the period and under it the monthly appropriations of the period with the running credit, and the
// establishment's totals.
#pragma once

#include <memory>

#include "reports/assetcredit/common/AssetCredit.h"

class TAssetCreditEntryCheck : public assetcredit::TAssetCreditReport {
 public:
  explicit TAssetCreditEntryCheck(TnrwReport* rep);
  ~TAssetCreditEntryCheck() override;
  static String Versao() { return "[versao: 1.1.93.0]"; }
  void ImprimirInterno() override;

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void ReleaseRun() override;

 private:
  bool ImprimirEstabelecimento();
  String MontarSQLBens();
  double SaldoAnterior(int bem, TDateTime data);
  double ImprimirApropriacoes(double bem, double saldo);
  void ImprimirTexto(const String& texto, const String& valor);
  void LinhaEmBranco();
  void Linha();

  std::unique_ptr<TnClientDataSet> curCreditos;
  std::unique_ptr<TnClientDataSet> curDados;
  bool FImprimirD2 = false;
  bool FMultiplaSelecaoFilial = false;
  TDateTime FDataInicial, FDataFinal;
  String FChaveEstab, FApelidoEstab, FMascara, FChaveBem;
  int FSituacao = 0;
  int FFormula = 0;
};
