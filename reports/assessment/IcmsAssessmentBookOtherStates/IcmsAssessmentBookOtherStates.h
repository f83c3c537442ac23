// The ICMS assessment book of the states without a book of their own ("Registro de Apuração do ICMS", book
// type 6): per establishment and assessed period, the entries and exits by CFOP, the assessment summary with
// the complementary debits, the observations and the ST and DIFAL/FCP blocks of every state involved.
#pragma once

#include "reports/assessment/common/AssessmentBook.h"

class TnDMPowerParam;

class TIcmsAssessmentBookOtherStates : public assessment::TAssessmentBook {
 public:
  explicit TIcmsAssessmentBookOtherStates(TnrwReport* rep);
  ~TIcmsAssessmentBookOtherStates() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 private:
  void CriarModulos();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo() override;
  void LiberarPassagem();
  void LiberarModulos();

  String FEstadoPedido;  // "pEstado" as given
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnDMPowerParam* FDMSubstTrib = nullptr;
  TnDMPowerParam* FDMDifalFCP = nullptr;
  TnDMPowerParam* FDMTotalICMS = nullptr;
};
