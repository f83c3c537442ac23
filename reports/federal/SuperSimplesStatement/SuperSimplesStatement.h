// The Simples Nacional monthly statement: per company, every month from its first closed Simples Nacional period
// of the range to its last, the revenue and payroll of the twelve months before it and the month's calculation
// lines of "TnFisDPGerarSSimplesFederal", with the responsible partner's registration and the access code.
#pragma once

#include <memory>

#include "host/util/PeriodStatement.h"

class TnCabecalhoRelatorio;
class TnDMPowerParam;

class TSuperSimplesStatement : public TnrwBaseDll {
 public:
  explicit TSuperSimplesStatement(TnrwReport* rep);
  ~TSuperSimplesStatement() override;
  static String Versao() { return "[versao: 1.1.27.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  void DoAfterSection(TObject* Sender, int Section);

 private:
  void LinhaEmBranco();
  void ImprimirMesesAnteriores();
  // The month's lines; the month's revenue and payroll (lines 2686 and 2687) come back.
  void ImprimirLinhas(TDateTime mes, double& receita, double& folha);
  bool EhLinhaTitulo() const;
  void ImprimirCabecalhoMes();

  TnPeriodStatement FPeriodos;  // the closed-period query
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TnClientDataSet* cdsMesesAnteriores = nullptr;
  TnClientDataSet* cdsDados = nullptr;
  TnClientDataSet* cdsCodigoAcesso = nullptr;
  bool FImpFichaIndiv = false;
  bool FDetalharItems = false;
};
