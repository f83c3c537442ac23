// The monthly ICMS statement of Mato Grosso do Sul: per establishment, the taxpayer's data, the entries and exits
// by state, the assessment, ST, rate differential, tax to pay, stock, assets, liabilities and income statement of
// "TnFisDPGerarICMSMS", printed as the module delivers them: the zero omission is the module's
// ("pOcultarZerados").
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementMS : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementMS(TnrwReport* rep);
  ~TIcmsStatementMS() override;
  static String Versao() { return "[versao: 1.1.118.0]"; }

 protected:
  void ExecutarProvedor() override;
  void ImprimirDemonstracao() override;

 private:
  void ImprimirTitulo(const String& texto);
  void ImprimirLinhaVazia();
  // Title, blank line, column heading, the rows, blank line.
  void ImprimirTitulado(TnClientDataSet* ds, const char* titulo, int cabecalho, int linha,
                        const std::function<void()>& valores);
  void ImprimirPorUF(TnClientDataSet* ds, const char* grupo);
  void ImprimirTextoValor(TnClientDataSet* ds, const char* titulo, int secaoTitulo);
  void ImprimirDadosIniciais();
  void ImprimirEntradas();
  void ImprimirSaidas();
  void ImprimirApuracao();
  void ImprimirSubstTributaria();
  void ImprimirDiferencialAliquota();
  void ImprimirImpostoRecolher();
  void ImprimirEstoques();
  void ImprimirAtivo();
  void ImprimirPassivo();
  void ImprimirDRE();

  TnClientDataSet *cdsContrib = nullptr, *cdsEntradas = nullptr, *cdsSaidas = nullptr, *cdsApuracao = nullptr,
                  *cdsImpostoRecolher = nullptr, *cdsSubTributaria = nullptr, *cdsDifAliq = nullptr,
                  *cdsEstoques = nullptr, *cdsAtivo = nullptr, *cdsPassivo = nullptr, *cdsDRE = nullptr;
};
