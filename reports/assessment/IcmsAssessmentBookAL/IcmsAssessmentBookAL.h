// The ICMS assessment book of Alagoas (book type 6): per establishment and assessed period, the entries and
// exits by CFOP on one page, the summary with the documents behind its rows, the observations and the ST and
// DIFAL/FCP blocks, the summary and block lines wrapped to the width of their label.
#pragma once

#include "reports/assessment/common/MovimentoSC.h"

class TnDMPowerParam;

class TIcmsAssessmentBookAL : public assessment::TAssessmentBookSC {
 public:
  explicit TIcmsAssessmentBookAL(TnrwReport* rep);
  ~TIcmsAssessmentBookAL() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 protected:
  void ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf) override;

 private:
  void CriarModulos();
  void LiberarModulos();
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo() override;
  void ListarResumoAL();
  void VerificarQuebraResumo();
  void ImprimirSubTributEDifalFCPAL();
  void ImprimirDifalAL(const String& uf);
  // Prints the text over as many section-14 lines as the label "pTextoMemo" needs; the values the caller set
  // go with the first line only.
  void QuebraMemo(const String& texto);

  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnDMPowerParam* FDMTotalICMS = nullptr;
  TnDMPowerParam* FDMSubstTrib = nullptr;
  TnDMPowerParam* FDMDifalFCP = nullptr;
};
