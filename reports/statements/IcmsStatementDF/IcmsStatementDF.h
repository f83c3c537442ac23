// The monthly ICMS statement of the Federal District, in the layout of the assessment register: per
// establishment, the entries and exits by movement, the totals by state, the five register lists and the state
// debts of "TnFisDPGerarICMSDF".
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementDF : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementDF(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.101.0]"; }
  // Whatever control gets the focus, an empty "pOmitirValorZerado" becomes 0.
  void DoParamEnter(TObject* Sender, TnpqParamItem* item) override;

 protected:
  void ImprimirDemonstracao() override;

 private:
  void ImprimirSubtitulo(const String& texto);
  void ImprimirLinhaVazia();
  void ImprimirMovimento(TnClientDataSet* ds, const String& nome);
  void ImprimirTotalUF();
  void ImprimirTituloUF(const String& estado);
  void ImprimirRegistro(TnClientDataSet* ds, const String& titulo);
  void ImprimirCabecalhoApuracao();
  void ImprimirDebitosEstaduais();

  TnClientDataSet *cdsEntrada = nullptr, *cdsSaida = nullptr, *cdsDebito = nullptr, *cdsCredito = nullptr,
                  *cdsTotalUF = nullptr, *cdsIApuracao = nullptr, *cdsDebitoEst = nullptr, *cdsSubTribut = nullptr,
                  *cdsObrigacao = nullptr;
};
