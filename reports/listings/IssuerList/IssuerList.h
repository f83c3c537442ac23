// The issuers list, an annex of the entries book (book type 1, annex 1): per establishment, each party that
// issued an entry document of the period, once, with its state and federal registrations. Its pages take book and
// sheet numbers from the book numbering, with a reserved page after an establishment that ends on the front of a
// sheet printed on both sides; a recording print records the numbering.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "reports/listings/common/Listing.h"

class TField;

class TIssuerList : public listings::TListing {
 public:
  explicit TIssuerList(TnrwReport* rep);
  ~TIssuerList() override;
  static String Versao() { return "[versao: 1.1.4.0]"; }
  void ImprimirInterno() override;

  // The page header: the page's book and sheet, then the heading sections.
  void DoBeforeSection(TObject* Sender, int Section);
  // The reserved page: a diagonal of marks around the caption "E S P A Ç O  R E S E R V A D O".
  void ImprimePeriodoSemMovimentacao();

 protected:
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void ImprimirEmitente();
  bool Grafico() const { return FModoImpressao == 1; }

  int FModoImpressao = 0;
  TDateTime FDataInicial, FDataFinal;
  // The numbering, the reserved page and the record; its page count (FTotPagina) counts the establishment's pages.
  LegalBook FKit;
  std::unique_ptr<TnClientDataSet> curLctoPessoa;
  TField *fldPes_CodigoPessoa = nullptr, *fldPes_NomePessoa = nullptr, *fldPes_SiglaEstado = nullptr,
         *fldPes_InscrFederal = nullptr, *fldPes_InscrEstad = nullptr, *fldPes_TipoInscr = nullptr,
         *fldPes_InscrProd = nullptr, *fldPes_ProdutRural = nullptr;
};
