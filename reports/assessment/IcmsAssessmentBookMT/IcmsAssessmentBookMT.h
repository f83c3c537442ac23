// The ICMS assessment book of Mato Grosso (book type 6, second generation): per establishment and assessed period,
// the CFOP movement of the stored totals, the quadros of "TnFisDPGerarICMSMT" with the other operations typed in
// under their lines, the state debits of the period and the ST and DIFAL/FCP pages. It refuses to print when an
// establishment of the selection is not set up to assess ICMS/MT.
#pragma once

#include "reports/assessment/common/AssessmentBookTotalCFOP.h"

class TIcmsAssessmentBookMT : public assessment::TAssessmentBookTotalCFOP {
 public:
  explicit TIcmsAssessmentBookMT(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.99.0]"; }
  String GetSQLOutraOperacao() override;

 protected:
  void VerificarConfiguracao() override { VerificarOptanteICMSMT(); }

 private:
  // Raises for the first establishment of the selection not set up to assess ICMS/MT at the report's end; runs
  // before the question, so nothing is asked, printed or recorded.
  void VerificarOptanteICMSMT();
};
