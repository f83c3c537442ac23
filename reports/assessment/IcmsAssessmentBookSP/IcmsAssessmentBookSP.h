// The ICMS assessment book of SP (book type 6, second generation): per establishment and assessed period, the CFOP
// movement of "TnFisDPGerarICMSSP" with the credit quadro after the entries and the debit quadro after the exits,
// the balance quadro, and the ST (on request) and DIFAL/FCP pages of every state involved.
#pragma once

#include "reports/assessment/common/AssessmentBookProvider.h"

class TIcmsAssessmentBookSP : public assessment::TAssessmentBookProvider {
 public:
  explicit TIcmsAssessmentBookSP(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.88.0]"; }

  // The cdsProp filter of a quadro: -1 credit, 1 debit, 2 balance.
  static String FiltroQuadro(int tipo);

 protected:
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void ExecutarDMsLivro() override;
  void GetDMsLivro() override;
  void ImprimirMovimentoEApuracao() override;
  void ImprimirApuracao() override { ImprimirQuadro(2); }
  // The ST and DIFAL/FCP modules for the period as clipped to the activity.
  void CarregarModulosST() override;
  void ImprimirNomeQuadro(const String& titulo) override;

 private:
  void ImprimirQuadro(int tipo);

  TnClientDataSet* cdsProp = nullptr;
};
