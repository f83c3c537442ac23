// How the added value of an establishment is computed over whole months of one year: model 1 the output and entry
// amounts per CFOP in blocks (totals, base of the added value, exclusions, other exclusions) with the net outputs,
// net entries and the added value, a page per establishment; model 2 one line per establishment with its five
// amounts, company totals and the office total. The amounts per CFOP are the module's
// "TnFisDPListarDemoCalcValorAdicionado".
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnDMPowerParam;

class TAddedValueCalculationStatement : public TnrwBaseDll {
 public:
  explicit TAddedValueCalculationStatement(TnrwReport* rep);
  ~TAddedValueCalculationStatement() override;
  static String Versao() { return "[versao: 1.1.5.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  struct TRecTotalFilial {
    String Nome;
    double SaidasBase = 0, SaidasExclusoes = 0, EntradasBase = 0, EntradasExclusoes = 0, ValorAdicionado = 0;
  };

 private:
  void LerParametros();
  void DoAfterSection(TObject*, int section);
  void ImprimirDetalhe();
  double ImprimirBloco(const String& titulo, const char* lado, const char* coluna, const char* marcador);
  void ImprimirLinha(const String& descricao, const String& regra, double valor, bool recuado);
  void ImprimirSeparador();
  bool ImprimirFilial();  // false: no movement, nothing printed
  void ImprimirTotal(const TRecTotalFilial& total);

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TRecTotalFilial FTotalEmpresa, FTotalEscritorio;
  bool FMultiplaSelecaoFilial = false;
  TnClientDataSet* cdsTotal = nullptr;
  TDateTime FDataInicial, FDataFinal;
  int FCodigoEmpresa = 0, FOldCodigoEmpresa = -1, FQuantidadeFilial = 0, FCodigoEstab = 0, FModelo = 0;
  double FTotalLiquidoSaida = 0, FTotalLiquidoEntrada = 0, FBaseValorAdicionado = 0, FExclusoes = 0,
         FOutrasExclusoes = 0;
  int FCalcularVlrAdicional = 1;
};
