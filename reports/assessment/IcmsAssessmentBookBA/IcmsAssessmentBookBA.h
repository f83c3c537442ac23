// The ICMS assessment book of Bahia (book type 6, second generation): per establishment and assessed period, the
// CFOP movement of the lines provider run once per sub-period and merged, the three quadros of "TnFisDPGerarICMSBA"
// with the observations typed in under their lines, the ICMS to pay and the ST and DIFAL/FCP pages.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBookLater.h"

class TnClientDataSetMem;

class TIcmsAssessmentBookBA : public assessment::TAssessmentBookLater {
 public:
  explicit TIcmsAssessmentBookBA(TnrwReport* rep);
  ~TIcmsAssessmentBookBA() override;
  static String Versao() { return "[versao: 1.1.99.0]"; }
  String GetSQLOutraOperacao() override;

 protected:
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void ExecutarDMsLivro() override;
  void GetDMsLivro() override;
  // The lines provider over each sub-period of the assessed period (one per year it touches), the later ones added
  // into the book's own copies of the first one's results.
  void CarregarMovimentoCFOP() override;
  void ImprimirApuracao() override;

 private:
  void SomarMovimentoCFOP(TnClientDataSetMem* cfop, TnClientDataSetMem* total);
  // The rows of cdsQuadro14 whose operation lies in the range; nothing at all, not even the title, without any.
  void ImprimirQuadro(double de, double ate, const String& titulo);

  TnDMPowerParam* FDM = nullptr;
  TnClientDataSet *cdsQuadro14 = nullptr, *cdsICMSRecolher = nullptr;
  std::unique_ptr<TnClientDataSetMem> cdsCFOPRel, cdsTotalCFOPRel;
};
