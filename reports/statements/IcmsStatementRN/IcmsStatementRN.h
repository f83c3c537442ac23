// The monthly ICMS statement of Rio Grande do Norte, the register-style statement of "TnFisDPGerarICMSRN": per
// establishment the entries and exits by CFOP, the debit, credit, assessment and ICMS lists and the state debts,
// with the provider's total rows in bold. "pQuebra" is read and has no effect: establishments follow one another.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementRN : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementRN(TnrwReport* rep);
  ~TIcmsStatementRN() override;
  static String Versao() { return "[versao: 1.1.88.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  void ImprimirSubtitulo(const String& texto);
  void ImprimirLinhaFinal();
  void ImprimirEntradas();
  void ImprimirSaidas();
  void ImprimirTituloListas();
  // debitos: the debit list's font is set only on rows with a description.
  void ImprimirLista(TnClientDataSet* ds, const char* titulo, bool tipo, bool debitos = false);
  void ImprimirDebitosEstaduais();

  TnClientDataSet *cdsEntrada = nullptr, *cdsSaida = nullptr, *cdsDebito = nullptr, *cdsCredito = nullptr,
                  *cdsApuracao = nullptr, *cdsICMS = nullptr, *cdsDebitoEst = nullptr;
};
