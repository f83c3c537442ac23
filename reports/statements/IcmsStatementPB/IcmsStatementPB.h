// The monthly ICMS statement of Paraíba from "TnFisDPGerarICMSPB": per establishment the entries and exits by CFOP
// (the module's total rows bold), the assessment register's lists (each titled before its first printed line, null
// amounts as sub-headings), the annual data and Simples Nacional lists by group, and the state debts.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementPB : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementPB(TnrwReport* rep);
  ~TIcmsStatementPB() override;
  static String Versao() { return "[versao: 1.1.93.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  void ImprimirSubtitulo(const String& texto);
  void ImprimirLinhaVazia();
  void ImprimirCabecalhoApuracao();
  void ImprimirCFOP(TnClientDataSet* ds, bool saidas);
  void ImprimirRegistro(TnClientDataSet* ds, const char* titulo, bool subBloco);
  void ImprimirRegistroAgrupado(TnClientDataSet* ds, const char* titulo);
  void ImprimirDebitosEstaduais();
  // "pTexto1" and "pValor1" of a list row: "03." and the description with its amount, or the description alone.
  void TextoValor(TField* seq, TField* descr, TField* valor);

  TnClientDataSet *cdsEntrada = nullptr, *cdsSaida = nullptr, *cdsDebito = nullptr, *cdsCredito = nullptr,
                  *cdsDadosAnuais = nullptr, *cdsICMS = nullptr, *cdsDebitoEst = nullptr, *cdsInfSimples = nullptr,
                  *cdsSubstTribut = nullptr, *cdsOutrasInf = nullptr, *cdsCreditosPresum = nullptr,
                  *cdsChequeHabit = nullptr, *cdsChequeEduc = nullptr;
};
