// The Lucro Real statement by month or quarter: per company of the main data set and month of the range, the
// fichas of the IRPJ (04A, 05A, 06A, 09A, 11, 12A) and of the CSLL (16, 17) as "TnFisDPGerarLADIPJ" gives them;
// a company under the quarterly regime of its LALUR option prints only at the quarters' last months. A page per
// period.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;
class TnUtilLALUR;

class TLalurStatement : public TnrwBaseDll {
 public:
  explicit TLalurStatement(TnrwReport* rep);
  ~TLalurStatement() override;
  static String Versao() { return "[versao: 1.1.37.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

  struct Ficha;

 private:
  void ImprimirFichas();
  void ImprimirFicha(const Ficha& ficha, TnClientDataSet* cursor);
  void Limpar();

  int FCodigoEmpresa = 0;
  int FOcultar = 0;
  int FDetalhar = 0;
  int FTipoImposto = 0;
  bool FOcultarRural = false;
  bool FEhTrimestral = false;
  bool FImpCabecalho = false;
  TDateTime FDataOpcao, FDataInicial, FDataFinal, FCompetInicial, FCompetFinal;
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  std::unique_ptr<TnDMPowerParam> FDMLalur;
  std::unique_ptr<TnUtilLALUR> FUtilLA;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
};
