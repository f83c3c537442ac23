// The received trade-note detail: every payment of a customer's note in a period (by payment or by due date) with
// the share of its document's IPI, substitution ICMS, discount and PIS/COFINS base that the payment carries,
// grouped by the break object over the groupings chosen (due date, payment date, nature, tax situation,
// credit-title type), each with its heading and totals, and "Total Geral" per company.
#pragma once

#include <memory>

#include "reports/listings/common/Listing.h"

class TnQuebra;

class TReceivedTradeNoteDetail : public listings::TListing {
 public:
  explicit TReceivedTradeNoteDetail(TnrwReport* rep);
  ~TReceivedTradeNoteDetail() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 protected:
  void ReleaseRun() override;

 private:
  String Filtro() const;
  void MontarQuebras();
  void ImprimirLinha();
  void ImprimirCabecalhoGrupo(const String& texto);
  void ImprimirTotal(const String& titulo, bool quebraPagina, const std::vector<double>& totais);
  void FecharPagina();
  void LinhaEmBranco();

  std::unique_ptr<TnClientDataSet> CdsDado;
  std::unique_ptr<TnQuebra> FQuebra;
  TDateTime FDataInicial, FDataFinal;
  bool FPorDataReceb = false, FImprimirLinhaSeparador = false, FimprimirLinhaEmBranco = false;
};
