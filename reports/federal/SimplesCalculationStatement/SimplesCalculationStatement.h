// The Simples Federal calculation statement of the year: per company the lines of "TnFisDPGerarSimplesFederal"
// (its calculation sheet) from January to the end of the competence's month: the groups 01 to 06 that have a
// value with their lines by establishment and CFOP (optionally each CFOP's calculation-base rule), five selected
// lines, then the month-by-month table of base, rates, tax, yearly bases, service share and credit carried over.
#pragma once

#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;

class TSimplesCalculationStatement : public TnrwBaseDll {
 public:
  explicit TSimplesCalculationStatement(TnrwReport* rep);
  ~TSimplesCalculationStatement() override;
  static String Versao() { return "[versao: 1.1.9.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  void DoAfterSection(TObject* Sender, int Section);

  // One month of the table: each amount from the line whose SEQ is the code in its name.
  struct TRecTotalMes {
    String Mes;
    double BaseCalculoMes = 0, Aliquota15 = 0, Aliquota18 = 0, Aliquota23 = 0, Aliquota26 = 0, Aliquota31 = 0,
           Aliquota34 = 0, Aliquota39 = 0, Aliquota42 = 0, ValorImposto50 = 0, ValorImposto51 = 0,
           BaseCalculoAno = 0, BaseServicoAno = 0, PercFatServico = 0, CreditoProximoMes = 0;
  };

 private:
  void LinhaEmBranco();
  void BuscarRegras();
  void ImprimirDetalhe();
  void ImprimirLinhaSeq(const String& codigo, bool linhaEmBranco);
  void CarregarTotalMes(int codigo);
  void ImprimirQuadroMensal();
  double Valor() const;

  bool FListaImpressa = false;
  bool FImprimirRegras = false;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FTipoCabecalho = 9;
  std::unique_ptr<TnClientDataSet> curRegra;
  TnClientDataSet* cdsDados = nullptr;
  std::vector<TRecTotalMes> FTotalMes;
  int ixCodigoEmpresa = -1, ixSeq = -1, ixDescricao = -1, ixCodigoEstab = -1, ixValor = -1;
  int ixCodigoCFOP = -1, ixRegraBaseCalculo = -1;
  int FPrimeiroMes = -1;  // index of the first month column of "cdsDados"
  TDateTime FDataIniAno, FDataFinal;
};
