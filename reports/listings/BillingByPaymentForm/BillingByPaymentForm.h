// The monthly billing statement by payment form: per company, one line per month with its billing split into cash,
// instalments and other and, in the second model, its purchases split the same way; a total line and the signature
// block. The documents' totals come from the totals module per month and payment form; the EFD receipts count as
// other.
#pragma once

#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TBillingByPaymentForm : public TnrwBaseDll {
 public:
  explicit TBillingByPaymentForm(TnrwReport* rep);
  ~TBillingByPaymentForm() override;
  static String Versao() { return "[versao: 1.1.135.0]"; }
  void ImprimirInterno() override;

  void DoAfterSection(TObject* Sender, int Section);

 private:
  void CarregarDados(int empresa);
  void CarregarTotalCFOP(int empresa, TDateTime inicio, TDateTime fim, int forma);
  void HabilitaEtiquetas();
  void Imprimir();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> cdsDados;
  String FCodigoCont;
  int FModelo = 1;
  int FTipoFaturamento = 0;
  bool FIncluirLogo = false, FAssContador = false, FAssSocio = false;
  TDateTime FDataInicial, FDataFinal;
  std::vector<int> FColunas;  // the layout's left of each form's column: billing, then purchases
};
