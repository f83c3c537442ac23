// The billing of each company to the parties of one kind (individuals, companies or all), month by month, less the
// returns those parties sent back: the billing from the billing module, the returns from the entries' CFOP lines,
// by the built-in return CFOPs or by the lists configured in the panel.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;

// The class shares its name with the federal billing by month: each lives in a namespace of its own.
namespace billingtotalbyparty {

class TFederalBilling : public TnrwBaseDll {
 public:
  explicit TFederalBilling(TnrwReport* rep);
  ~TFederalBilling() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  // The configured CFOP lists are asked for only when they are used.
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  void DoAfterSection(TObject* Sender, int Section);

 private:
  void LerParametros();
  double CarregarValorReceita(int empresa, TDateTime inicio, TDateTime fim);
  double CarregarValorDeducao(int empresa, TDateTime inicio, TDateTime fim);
  String MontarSQLDevolucao() const;

  TDateTime FDataInicial, FDataFinal;
  String FCodigoEmpresa, FCodigoEstab;
  int FTipoPessoa = 0;
  bool FConfigFaturamento = false, FAssContador = false, FAssSocio = false;
  String FFatCFOPReceita, FFatCFOPDeducao, FCodigoCont;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnDMPowerParam> FDM;
};

}  // namespace billingtotalbyparty
