// The CFOP tax rules of one tax regime: per establishment, the taxes and fiscal operations each CFOP feeds and
// their rules, grouped by CFOP, by tax or by operation. The layout in use says the regime by the marker item it
// declares ("RTipo" real profit, "RSSimples" Simples Nacional, "RSimples" Simples, "RLalur" LALUR,
// "RContribPatronal" employer contribution, none presumed profit).
#pragma once

#include <memory>

#include "reports/listings/common/Listing.h"

class TCfopTaxSummary : public listings::TListing {
 public:
  explicit TCfopTaxSummary(TnrwReport* rep);
  ~TCfopTaxSummary() override;
  static String Versao() { return "[versao: 1.1.27.0]"; }
  void ImprimirInterno() override;

 protected:
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void CarregarImposto();
  void ImprimirPorCFOP();
  void ImprimirPorImposto();
  void ImprimirPorOperacao();
  // The walk the three printers share: a heading (with its separator) whenever the group key changes.
  template <class Chave, class Texto, class Linha>
  void Imprimir(Chave chave, Texto texto, Linha linha);
  void ValoresDeTipo();
  void ValoresLalur();

  int FModelo = 0;  // the row of the rule tables' declarations
  int FBandaDados = 13;
  int FQuebra = 1;
  bool FLucroReal = false, FSimples = false, FSSimples = false, FLalur = false, FContribPatronal = false,
       FLucroPresumido = false;
  String FFiltros;
  listings::DescriptionFilter FDescricao;
  std::unique_ptr<TnClientDataSet> cdsImposto;
  struct TMapImposto;
  TMapImposto* FMap = nullptr;
};
