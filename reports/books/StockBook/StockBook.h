// The production and stock register (book type 4), text model: the book of the graphic model laid out for the text
// layouts, its observations one line each; numbered on the book control, with a reserved back page and terms.
#pragma once

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/StockMovements.h"

class TnDMPowerParam;

namespace StockBook {

class TStockBook : public TnrwBaseDll {
 public:
  explicit TStockBook(TnrwReport* rep);
  ~TStockBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 private:
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirProduto(bool primeiro);
  void ImprimirObservacao(int empresa, int estab);

  LegalBook FKit;
  books::TEstoqueEstabelecimento FEstoque;
  TnDMPowerParam* FDMObs = nullptr;
  TDateTime FCompetInicial, FCompetFinal;
  int FTipoCabecalho = 1;
};

}  // namespace StockBook
