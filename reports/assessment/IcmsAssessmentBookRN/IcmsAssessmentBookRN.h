// The ICMS assessment book of RN (book type 6, second generation): per establishment and assessed period, the
// entries and the credit quadro, the exits and the debit quadro, the balances and the ICMS of the period of
// "TnFisDPGerarICMSRN" (each quadro only when some value is not zero), a line or a page for a side without
// movement, and the state debits.
#pragma once

#include "reports/assessment/common/AssessmentBookProvider.h"

class TIcmsAssessmentBookRN : public assessment::TAssessmentBookProvider {
 public:
  explicit TIcmsAssessmentBookRN(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.88.0]"; }

 protected:
  void LiberarObjetosLivro() override;
  void GetDMsLivro() override;
  void ImprimirMovimentoEApuracao() override;
  void ImprimirApuracao() override;
  void DepoisDoTotalGeral(bool entradas) override;

 private:
  // The side without movement (1 entries, 0 exits): a line when its quadros have values, else the page.
  void VerificarPeriodoSemMovimento(int lado);
  // Some row's "VALOR" is not zero.
  static bool ExisteValor(TnClientDataSet* ds);
  // tipo: 0 debits, 1 credits, 2 ICMS of the period, 3 balances; rows of TipoReg 1 bold when asked.
  void ImprimirQuadro(TnClientDataSet* ds, int tipo, bool negritoPorTipo);
  void SemMovimento(const char* texto);

  TnClientDataSet *cdsApuracao = nullptr, *cdsDebitos = nullptr, *cdsCreditos = nullptr, *cdsICMS = nullptr,
                  *cdsDebitosEst = nullptr;
  bool FImprimirSemMov = false;  // the joint page of a period without movement may still print
};
