// The monthly declaration of services rendered that the municipality of RAIS code 4105409 asks of an accounting
// office: month by month, one line per establishment located there with ISSQN exits (taxable revenue, revenue with
// ISSQN withheld, revenue from customers outside the municipality, rate, ISSQN due, Simples Nacional option), the
// month's totals and the place-and-date line for the accountant's signature, a page set per month. Its rows come
// from its own queries over all companies, not from the main data set.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnUtilISSQN;
class TnUtilSSimplesFederal;

class TMonthlyServicesRenderedDeclaration : public TnrwBaseDll {
 public:
  explicit TMonthlyServicesRenderedDeclaration(TnrwReport* rep);
  ~TMonthlyServicesRenderedDeclaration() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DepoisConfigurar(TObject* parent) override;

 private:
  void DoBeforeOpen(TObject* /*Sender*/) {}
  void LerParametros();
  void CarregarCDSLctoFisSaiCPOP();
  void CarregarCDSValorTotalISSQN();
  void CarregarCDSEscritorio();
  String CriarFiltroDatas(const String& coluna, std::vector<Variant>& valores) const;
  void CarregaDatasInicialFinal();

  int FEscritorio = 0;
  TDateTime FParamInicial, FParamFinal;  // 0 when not given
  TDateTime FDataInicial, FDataFinal;
  std::unique_ptr<TnClientDataSet> FCDSValorTotalISSQN;
  std::unique_ptr<TnClientDataSet> FCDSEscritorio;
  std::unique_ptr<TnClientDataSet> FCDSLctoFisSaiCFOP;
  String FNomeContador;
};
