// The ICMS assessment book of Santa Catarina (book type 6): per establishment and assessed period, the entries
// and exits by CFOP, the summary with the documents behind its rows, the complementary documents, the
// demonstrative of the special regime in force, the observations, and the ST and DIFAL/FCP blocks with the
// own-state ST taken from the DIME quadro 11.
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/MovimentoSC.h"

class TnDMPowerParam;

class TIcmsAssessmentBookSC : public assessment::TAssessmentBookSC {
 public:
  explicit TIcmsAssessmentBookSC(TnrwReport* rep);
  ~TIcmsAssessmentBookSC() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  // The panel is left as the user sets it: the book does not switch the terms' controls.
  void DoParamChange(TObject*, TnpqParamItem*) override {}

 private:
  std::vector<TnDMPowerParam**> Modulos() override;
  void CriarModulos() override;
  void LiberarModulos() override;
  void LiberarPassagem() override;
  void AbrirCursoresEstabelecimento() override;
  void ImprimirPeriodo() override;

  void AjustarDescricaoResumo() override;

  void CriarCurInfoCompl();
  void ImprimirComplementaresERegime();
  bool ImprimirDocumentosComplementares();
  void ImprimirDemonstrativoRegime(const String& legenda, int primeiro, int ultimo, bool documentos);

  void ImprimirSubTributEDifalFCPSC();
  void ImprimirQuadro11DIME();

  TnDMPowerParam* FDMSubstTribSC = nullptr;

  TnClientDataSet* cdsTotalICMS = nullptr;
};
