// The federal billing of one calendar year: a line per company of the main data set with its twelve months, the
// assessment totals of code 501 plus the special-regime receipts less their returns, read for all companies at once.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

// The class shares its name with the billing total by party kind: each lives in a namespace of its own.
namespace federalbilling {

class TFederalBilling : public TnrwBaseDll {
 public:
  explicit TFederalBilling(TnrwReport* rep);
  ~TFederalBilling() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  void DoAfterSection(TObject* Sender, int Section);
  // The query of the year's months of every selected company (start and end are moved to their months' bounds).
  static String MontarSQL(TDateTime start, TDateTime end, const String& empresas, const String& estabs);

 private:
  void LerParametros();
  void CarregarFaturamento();
  void ImprimirMeses(bool comDados);

  TDateTime FDataInicial, FDataFinal;
  String FCodigoEmpresa, FCodigoEstab;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> CdsDados;
};

}  // namespace federalbilling
