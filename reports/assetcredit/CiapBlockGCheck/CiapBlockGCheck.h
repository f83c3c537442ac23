// The block G credit check: per establishment and assessment month, the month's exits, exempt exits and credit
// factor, and per asset appropriated in the month its balance, monthly credit, credit appropriated and not
// appropriated and the balance still to appropriate, with the month's totals; each month of each establishment on
// pages of its own.
#pragma once

#include <memory>

#include "reports/assetcredit/common/AssetCredit.h"

class TCiapBlockGCheck : public assetcredit::TAssetCreditReport {
 public:
  explicit TCiapBlockGCheck(TnrwReport* rep);
  ~TCiapBlockGCheck() override;
  static String Versao() { return "[versao: 1.0.0.1]"; }
  void ImprimirInterno() override;

 protected:
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void ImprimirPeriodo();
  void ImprimirTotaisMes();

  TDateTime FDataInicial, FDataFinal, FOldDataApuracao;
  int FPeriodoApurado = 3;
  double FSomaSaldoInicial = 0, FSomaCreditoMensal = 0, FSomaCredMenApr = 0, FSomaCredMenNaoApr = 0, FSomaSaldo = 0;
  std::unique_ptr<TnClientDataSet> FCdsBens;
  TnClientDataSet* FCdsDadosBens = nullptr;  // the module's
};
