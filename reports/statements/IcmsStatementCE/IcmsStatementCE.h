// The monthly ICMS statement of Ceará, the register summary of "TnFisDPGerarICMSCE": per establishment the entries
// and exits by CFOP (total rows bold, without a code), the tax calculation, the state debts and the
// tax-substitution list. "pQuebra" is read and has no effect: establishments follow one another.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementCE : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementCE(TnrwReport* rep);
  ~TIcmsStatementCE() override;
  static String Versao() { return "[versao: 1.1.100.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  void ImprimirSubtitulo(const String& texto);
  void ImprimirLinhaFinal();
  void ImprimirCFOP(TnClientDataSet* ds, const char* titulo, bool saidas);
  void ImprimirLista(TnClientDataSet* ds, const char* titulo);
  void ImprimirDebitosEstaduais();

  TnClientDataSet *cdsEntrada = nullptr, *cdsSaida = nullptr, *cdsImposto = nullptr, *cdsDebito = nullptr,
                  *cdsSubstTrib = nullptr;
};
