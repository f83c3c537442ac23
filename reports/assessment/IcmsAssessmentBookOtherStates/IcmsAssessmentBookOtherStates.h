// The ICMS assessment book of the states without a book of their own ("Registro de Apuração do ICMS", book
// type 6): per establishment and assessed period, the entries and exits by CFOP, the assessment summary with
// the complementary debits, the observations and the ST and DIFAL/FCP blocks of every state involved.
#pragma once

#include "reports/assessment/common/AssessmentBookICMS.h"

class TIcmsAssessmentBookOtherStates : public assessment::TAssessmentBookICMS {
 public:
  explicit TIcmsAssessmentBookOtherStates(TnrwReport* rep);
  ~TIcmsAssessmentBookOtherStates() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 private:
  String ClasseTotalICMS() const override { return "TnFisDPListarTotalICMSOutros"; }
  void AbrirCursoresEstabelecimento() override;
  void ImprimirPeriodo() override;
  void LiberarPassagem() override;

  String FEstadoPedido;  // "pEstado" as given
};
