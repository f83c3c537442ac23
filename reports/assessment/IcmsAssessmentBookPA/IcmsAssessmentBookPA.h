// The ICMS assessment book of PA (book type 6, third generation): per establishment and assessed period, quadro 11
// (the entries and the exits by CFOP, one line per row of the state declaration module "TnFisDPGerarDIEF"),
// quadros 18 to 20 with the period's other operations (OUTRAOPERACAOICMSPA), annex III, then the ST and DIFAL/FCP
// pages, in the graphic and the text model.
#pragma once

#include "reports/assessment/common/AssessmentBookDeclaration.h"

class TIcmsAssessmentBookPA : public assessment::TAssessmentBookDeclaration {
 public:
  explicit TIcmsAssessmentBookPA(TnrwReport* rep);
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  void GetDMsLivro() override;
  String GetSQLOutraOperacao() override;
  void ImprimirMovimentoEApuracao() override;
  // Quadro 11 of one side: the exits on a page of their own with separate pages, a line saying which side has no
  // movement when both share their pages.
  void ImprimirQuadro(TnClientDataSet* ds, bool entradas) override;
  // The page of a period without movement of one side (1 entries, 2 exits), or the joint one once a period.
  void VerificarLadoSemMovimento(int lado);
  // The period's other operations appended to the quadros of their codes (rows "TIPO" "10"), each after the
  // module's lines of its code.
  void IncluirOutrasOperacoes();
  void ImprimirQuadroApuracao(TnClientDataSet* ds, const String& titulo);
  void ImprimirAnexoIII(TnClientDataSet* ds);

 private:
  bool FQuebra = false;  // the first of quadros 18 to 20 of the period has begun its page
  bool FImprimirSemMov = true;
  TnClientDataSet *cdsQuadro18 = nullptr, *cdsQuadro19 = nullptr, *cdsQuadro20 = nullptr, *cdsAnexo3 = nullptr;
};
