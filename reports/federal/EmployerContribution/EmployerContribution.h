// The employer contribution on revenue by month: per company of the main data set and closed period of the chosen
// tax type in the range, the contribution module's operation lines (their EFD-Reinf form when the company's
// option assesses through it), the suspension processes and, from August 2012, the percentages of revenue and the
// balances, each period on a page of its own.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;
class TnPeriodStatement;

class TEmployerContribution : public TnrwBaseDll {
 public:
  explicit TEmployerContribution(TnrwReport* rep) : TnrwBaseDll(rep) {}
  ~TEmployerContribution() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void ImprimirLinhaEmBranco();
  void LimparParametros();
  bool CriarCdsPeriodo();
  void CriarDMContribPatronal();
  void EscolherCampoOutras();
  void ListarContribPatronal();
  void ListarProcessos();
  void ListarPercentuais();
  void ListarSaldos();
  // A block of lines under its title and column header, on a fresh page when the four do not fit.
  bool IniciarBloco(TnClientDataSet* ds, const String& titulo, int cabecalho, int linha);
  // The period's month column of the stem; 0 when the data set has none.
  double ValorMes(TnClientDataSet* ds, const String& stem) const;

  TnDMPowerParam* FDMContribPatronal = nullptr;
  int FDetalhar = 0;
  int FOcultar = 0;
  int FCodigoEmpresa = 0;
  int FTipoImposto = 0;
  String FCampoOutras;
  TDateTime FDataInicial, FDataFinal;
  TDateTime FCompetInicial, FCompetFinal;
  std::unique_ptr<TnPeriodStatement> FPeriodos;  // the closed-period query
  TnClientDataSet* cdsContribPatronal = nullptr;
  TnClientDataSet* cdsSaldos = nullptr;
  TnClientDataSet* cdsPercentuais = nullptr;
  TnClientDataSet* cdsProcessos = nullptr;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
};
