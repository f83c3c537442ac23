// The trade-note book: per establishment and sub-period of the range the instalments of the notes issued
// (pMovimento 1, book type 17 by default) or received (book type 15 by default), with the payment date, a total per
// sub-period and the total of the range after the last month; numbered on the book control with its month breaks,
// reserved back pages, pages without movement and terms.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"

class TnClientDataSet;
class TField;

namespace IncomingTradeNoteBook {

class TIncomingTradeNoteBook : public TnrwBaseDll {
 public:
  explicit TIncomingTradeNoteBook(TnrwReport* rep);
  ~TIncomingTradeNoteBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  // The kit on the book type of this print (made again when a print asks for another type).
  LegalBook& Kit();
  void LerParametros();
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo(bool primeiro);
  void PreencherCabecalho();
  void AbrirDuplicatas();
  void ImprimirDuplicatas();
  void ImprimirTotalPeriodo();
  void FimPagina();

  std::unique_ptr<LegalBook> FKit;
  std::unique_ptr<TnClientDataSet> cdsPeriodo;  // the sub-periods: made in the first pass, kept for the second
  std::unique_ptr<TnClientDataSet> curDuplicata;
  TField* fldDataPeriodoInicial = nullptr;
  TField* fldDataPeriodoFinal = nullptr;
  TDateTime FDataInicial, FDataFinal;
  int FTotalizacao = 3;
  bool FSaida = false;
  String FTituloCredito;
  int FTipoCabecalho = 0;
  double FValorMensal = 0;
  double FValorPeriodo = 0;  // of the establishment being printed
};

}  // namespace IncomingTradeNoteBook
