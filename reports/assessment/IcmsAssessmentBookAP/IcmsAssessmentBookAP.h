// The ICMS assessment book of AP (book type 6, third generation): per establishment and assessed period, the CFOP
// movement, the debit, credit and balance quadros and the complementary information of the state declaration
// module "TnFisDPGerarDIAP", then the ST and DIFAL/FCP pages, in the graphic and the text model.
#pragma once

#include "reports/assessment/common/AssessmentBookDeclaration.h"

class TIcmsAssessmentBookAP : public assessment::TAssessmentBookDeclaration {
 public:
  explicit TIcmsAssessmentBookAP(TnrwReport* rep);
  static String Versao() { return "[versao: 1.0.0.0]"; }
};
