// The production and stock register (book type 4), graphic model: per establishment of the competence range every
// product that moved with its balance before the range, its movements with the running balance and its entry and exit
// totals, a page without movement when nothing moved, then the book's observations; numbered on the book control, with
// a reserved back page and terms.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/StockMovements.h"

class TnDMPowerParam;
class TnpqLabel;
class TStringList;

namespace StockBookGraphic {

class TStockBookGraphic : public TnrwBaseDll {
 public:
  explicit TStockBookGraphic(TnrwReport* rep);
  ~TStockBookGraphic() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LiberarPassagem();
  void LiberarModulos();
  void ImprimirEstabelecimento();
  void ImprimirProduto(bool primeiro);
  void FecharLinhas();
  void CabecalhoContinuado(int secaoFinal);
  void ImprimirObservacao(int empresa, int estab);

  LegalBook FKit;
  books::TEstoqueEstabelecimento FEstoque;
  TnDMPowerParam* FDMObs = nullptr;
  std::unique_ptr<TStringList> FStrObs;
  TnpqLabel* FEtqObs = nullptr;
  TDateTime FCompetInicial, FCompetFinal;
  int FTipoCabecalho = 1;
};

}  // namespace StockBookGraphic
