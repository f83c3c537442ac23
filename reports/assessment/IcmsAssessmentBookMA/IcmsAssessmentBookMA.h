// The ICMS assessment book of Maranhão (book type 6, second generation): per establishment and assessed period, the
// CFOP movement of the stored totals, the quadros of "TnFisDPGerarICMSMA", the state debits of the period and the
// ST and DIFAL/FCP pages. No set-up check and no other operations under the quadro lines.
#pragma once

#include "reports/assessment/common/AssessmentBookTotalCFOP.h"

class TIcmsAssessmentBookMA : public assessment::TAssessmentBookTotalCFOP {
 public:
  explicit TIcmsAssessmentBookMA(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.96.0]"; }
  // Its CFOP codes come as text.
  String GetSQLCFOP() const override;
};
