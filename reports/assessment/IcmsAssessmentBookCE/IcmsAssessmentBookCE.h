// The ICMS assessment book of CE (book type 6, second generation): per establishment and assessed period, the CFOP
// movement of "TnFisDPGerarICMSCE", its assessment as one cursor of titles, numbered lines and indented details,
// and the state debits.
#pragma once

#include "reports/assessment/common/AssessmentBookProvider.h"

class TIcmsAssessmentBookCE : public assessment::TAssessmentBookProvider {
 public:
  explicit TIcmsAssessmentBookCE(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.88.0]"; }

 protected:
  void LiberarObjetosLivro() override;
  void GetDMsLivro() override;
  void ImprimirMovimentoEApuracao() override;
  void ImprimirApuracao() override;

 private:
  void ImprimirQuadro();

  TnClientDataSet *cdsImposto = nullptr, *cdsDebito = nullptr;
};
