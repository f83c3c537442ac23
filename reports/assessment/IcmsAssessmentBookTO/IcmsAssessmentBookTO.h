// The ICMS assessment book of Tocantins (book type 6, second generation): per establishment and assessed period,
// the CFOP movement, three quadros of "TnFisDPGerarICMSTO" chosen by lists of codes in the column of the period's
// first month, the state debits of the period and the ST and DIFAL/FCP pages under letter-spaced titles.
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/AssessmentBookLater.h"

class TIcmsAssessmentBookTO : public assessment::TAssessmentBookLater {
 public:
  explicit TIcmsAssessmentBookTO(TnrwReport* rep);
  ~TIcmsAssessmentBookTO() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  static String GetSQLDebitoEstadual();

 protected:
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void ExecutarDMsLivro() override;
  void GetDMsLivro() override;
  void ImprimirApuracao() override;

 private:
  void CriarCurDebitoEstadual();
  // The rows of the codes given, their amount in the column of the month the period starts in.
  void ImprimirQuadro(const String& titulo, const std::vector<int>& codigos);

  TnDMPowerParam* FDM = nullptr;
  TnClientDataSet* cdsDados = nullptr;
  std::unique_ptr<TnClientDataSet> cdsDebitoEst;
};
