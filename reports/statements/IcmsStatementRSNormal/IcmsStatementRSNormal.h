// The monthly ICMS return of Rio Grande do Sul (normal regime): per establishment, the 24 tables of
// "TnFisDPGerarICMSRS" for the month of "pDataInicial" (Quadros A, B, C and E, Anexos I to XVI without XIII), each
// printed only when its cursor has rows, under headings taken from the cursor's display labels; the annexes close
// with a "TOTAL:" line, Anexo VIII in two groups with subtotals.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementRSNormal : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementRSNormal(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.17.0]"; }

 protected:
  std::unique_ptr<TnCabecalhoRelatorio> CriarCabecalho(bool individual) override;
  void ExecutarProvedor() override;
  void ImprimirDemonstracao() override;

 private:
  TnClientDataSet* Cursor(const char* nome);
  void ImprimirTitulo(int tabela);
  // Quadros and Anexo VII: Seq, text and value; a row whose value is 0 prints nothing.
  void ImprimirQuadroItens(int tabela, TnClientDataSet* ds);
  void ImprimirAnexoVIII(TnClientDataSet* ds);
  // Whether the current establishment printed any table.
  bool FEstabImpresso = false;
  bool FDataEnviada = false;
};
