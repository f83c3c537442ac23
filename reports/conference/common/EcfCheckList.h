// The fiscal-printer exit lists (ECF exits and Z reductions): the main data set holds one row per document, ordered
// by company, establishment and then date or printer; each row prints with its ICMS and ISSQN rate lines side by
// side, and each group of rows (a day or a printer within an establishment) closes with its amounts and its bases
// and taxes per rate. A new company starts a new page numbered 1; the page header shows the head office's
// registration and address.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "reports/listings/common/Listing.h"

namespace conference {

// What tells the two lists apart.
struct EcfModelo {
  const char* Chave;  // the document key column of the main data set
  // The group amounts in the order of their "T" values: the main data set's column of each.
  std::vector<const char*> Totais;
  // The rate lines of the documents of one establishment and period: key column CHAVE, then rate, base and tax; the
  // values are company, establishment, first and last date.
  const char* SqlIcms;
  const char* SqlIss;
  bool Reducao;                    // the Z-reduction list: its row order and page check per row
  int SecaoQuebra;                 // the section whose triple must fit before the group totals
  std::vector<int> SecoesTotais;   // the sections of the group amounts
  std::vector<int> SecoesTitulos;  // the sections after the page's standard header
};

class TEcfCheckList : public listings::TListing {
 public:
  TEcfCheckList(TnrwReport* rep, const EcfModelo& modelo);
  ~TEcfCheckList() override;
  void ImprimirInterno() override;

 protected:
  void ReleaseRun() override;
  void DoAfterSection(TObject* Sender, int Section) override;

 private:
  struct Aliquota {
    double Base = 0, Valor = 0;
  };
  using Totais = std::map<double, Aliquota>;
  void Imprimir();
  // "D1", "D2"...: the document's amounts, in the order of the group amounts.
  void ValoresDocumento();
  void ImprimirDocumento();
  void SomarDocumento();
  void CarregarAliquotas();
  void ImprimirAliquotas();
  bool FimDoGrupo() const;
  void ImprimirTotais();
  void ImprimirLinha(const Totais::value_type* iss, const Totais::value_type* icms);
  void SalvarLinha();
  void DoBeforeSection(TObject* Sender, int Section);
  void CarregarMatriz(int empresa);

  const EcfModelo& FModelo;
  int FOrdem = 1;
  TDateTime FDataInicial, FDataFinal;
  String FOldCodigoEmpresa, FOldCodEstab, FOldDataLctoFis, FOldCodImpFiscal, FOldNomeImpFiscal;
  // The company whose head office the page header shows; -1 none yet.
  int FEmpresaMatriz = -1;
  String FEstabAliquotas;
  std::unique_ptr<TnClientDataSet> curDadosEmpresa, curICMS, curISS;
  std::vector<double> FTotaisBase;
  bool FGrupoComDocumento = false;
  Totais FTotaisICMS, FTotaisISS;
};

}  // namespace conference
