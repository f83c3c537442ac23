// The monthly billing statement: per company of the main data set, one line per month of a competence range with
// its billing, purchases and services, the billing and purchases in a chosen currency, the gross profit and its
// percentage (the columns chosen by one of eight print models), a total line and the signature block; after all
// companies the CFOP check of the billing reports.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnControleAssinaturas;

class TBillingReport : public TnrwBaseDll {
 public:
  explicit TBillingReport(TnrwReport* rep);
  ~TBillingReport() override;
  static String Versao() { return "[versao: 1.1.23.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

  void DoAfterSection(TObject* Sender, int Section);

  // A print model: its title, the value columns shown, the captions and what the line values read.
  struct Modelo;

 private:
  void IniciarParametros();
  void CriarCurMoeda();
  void CarregarDados(int empresa);
  void ImprimirModelo(const Modelo& m);
  void Liberar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> cdsDados;
  std::unique_ptr<TnClientDataSet> curMoeda;
  std::unique_ptr<TnControleAssinaturas> FControleAssinatura;
  int FTipoAssinaturaContador = 0;
  int FTipoAssinaturaSocio = 0;
  String FDescrMoedaInx = " ";
  String FCodigoCont;
  int FModelo = 1;
  int FTipoFaturamento = 0;
  int FCodigoMoeda = 0;
  int ixMOE_ValorCotacao = -1;
  bool FIncluirLogo = false;
  bool FAssContador = false;
  bool FAssSocio = false;
  bool FIndexar = false;
  TDateTime FDataInicial, FDataFinal;
};
