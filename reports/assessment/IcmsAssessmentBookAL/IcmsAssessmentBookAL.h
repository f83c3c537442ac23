// The ICMS assessment book of Alagoas (book type 6): per establishment and assessed period, the entries and
// exits by CFOP on one page, the summary with the documents behind its rows, the observations and the ST and
// DIFAL/FCP blocks, the summary and block lines wrapped to the width of their label.
#pragma once

#include "reports/assessment/common/MovimentoSC.h"

class TIcmsAssessmentBookAL : public assessment::TAssessmentBookSC {
 public:
  explicit TIcmsAssessmentBookAL(TnrwReport* rep);
  ~TIcmsAssessmentBookAL() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 protected:
  // The summary lines print through the memo wrap, the page checked after them.
  void ImprimirLinhaResumo(const String& texto) override;
  void ImprimirTextoResumo(const String& texto) override;
  // The ST and DIFAL/FCP lines too (a DIFAL/FCP line writes only the memo text).
  void ImprimirLinhaQuadro(const String& texto, bool difal) override;

 private:
  void LiberarPassagem() override;
  void ImprimirPeriodo() override;
  // Prints the text over as many section-14 lines as the label "pTextoMemo" needs; the values the caller set
  // go with the first line only.
  void QuebraMemo(const String& texto);
};
