// The ICMS assessment book of GO (book type 6, third generation): per establishment and assessed period, the CFOP
// movement of "TnFisDPGerarICMSGO" one line per four-digit CFOP, its credit and debit quadros, "Apuração dos Saldos"
// and the ICMS to pay.
#pragma once

#include "reports/assessment/common/AssessmentBookThird.h"

class TIcmsAssessmentBookGO : public assessment::TAssessmentBookThird {
 public:
  explicit TIcmsAssessmentBookGO(TnrwReport* rep);
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  std::vector<TnClientDataSet**> CursoresLivro() override { return {&cdsContrib, &cdsRecolhimento}; }
  void GetDMsLivro() override;
  void ExecutarDMsLivro() override;
  // The CFOP table answers for the four-digit codes.
  void AbrirCursoresEstabelecimento() override;
  void ImprimirPeriodoSemMovimentacao(const String& movimento) override;
  void ValoresLado(bool entradas) override;
  void GrupoMovimento(const String& chave, bool fimCodigo) override;
  void ImprimirDebitoCredito(TnClientDataSet* ds, int tipo) override;
  void ImprimirApuracao() override;
  void ImprimirDebitosEstaduais() override;

 private:
  TnClientDataSet *cdsContrib = nullptr, *cdsRecolhimento = nullptr;
};
