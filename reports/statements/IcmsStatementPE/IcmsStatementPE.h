// The monthly ICMS statement of Pernambuco: for each establishment that assesses the ICMS of PE, the module of its
// assessment model ("TnFisDPGerarICMSPE" for SEF I, "TnFisDPGerarICMSPESEFII" for SEF II), the entries and exits by
// CFOP, the debits beside the credits and the balances beside the obligations to pay. An establishment that has not
// opted is skipped; one whose model is neither is skipped with a message.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementPE : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementPE(TnrwReport* rep);
  ~TIcmsStatementPE() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  void Preparar() override;
  void CriarProvedor() override {}
  bool Selecionar() override;
  void ImprimirDemonstracao() override;

 private:
  void ImprimirTituloCFOP(bool saidas);
  void ImprimirCFOP(TnClientDataSet* ds, bool saidas);
  // Line n of the left list beside line n of the right one; the longer list's extra lines stand alone.
  void ImprimirLadoALado(TnClientDataSet* esquerda, TnClientDataSet* direita, const char* titulo1, const char* titulo2,
                         bool linhaFinal);

  TnClientDataSet *cdsEntradas = nullptr, *cdsSaidas = nullptr, *cdsDebitos = nullptr, *cdsCreditos = nullptr,
                  *cdsApuracao = nullptr, *cdsObrigacoes = nullptr;
};
