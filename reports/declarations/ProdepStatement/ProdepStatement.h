// The PRODEPE statement of a PE establishment: month by month the entries and outputs of the item lines that carry
// a PRODEPE marking, split into non-incentivised ("01") and incentivised amounts (accounting value and ICMS), the
// outputs also into what was sold outside the Northeast; detailed (a line per item, then totals), summarised (a
// line per movement) or totals only.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "reports/declarations/common/Declaracao.h"

namespace prodep {
struct TMapEntrada : nFieldMap {
  NFIELD(ValorContabil);
  NFIELD(ValorICMS);
  NFIELD(IndEspecial);
  NFIELD(ChaveLctoFisEnt);
};
struct TMapSaida : nFieldMap {
  NFIELD(ValorContabil);
  NFIELD(ValorICMS);
  NFIELD(IndEspecial);
  NFIELD(ChaveLctoFisSai);
  NFIELD(REGIAOGEOGR);
};
}  // namespace prodep

class TProdepStatement : public TnrwBaseDll {
 public:
  explicit TProdepStatement(TnrwReport* rep);
  ~TProdepStatement() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}

  struct TRecTotal {
    double NIncentivadas = 0, ICMSNIncentivadas = 0, Incentivas = 0, ICMSIncentivadas = 0, IncentivadaForaNO = 0,
           ICMSForaNO = 0;
  };

 private:
  void IniciarParams();
  void CarregarDadosAnalitico(int movimento);
  void CarregarDadosSintetico(int movimento);
  void ImprimirMovimento();
  void ImprimirEntradas();
  void ImprimirSaidas();
  void Totalizar(const TRecTotal& detalhe);
  void ConfigurarCabecalho();
  void LimparDetalhe() { FDetalhe = {}; }
  void IniciarTotal() { FTotal = {}; }
  void ImprimirTotalEntrada();
  void ImprimirTotalSaida();
  void Carregar(int movimento, bool analitico);

  TDateTime FDataInicial, FDataFinal, FInicioMes, FFimMes;
  TnTipoInscrFederal FTipoInscr = tiCPF;
  int FMovimento = 0, FAgruparMovimento = 0, FModelo = 0;
  std::unique_ptr<TnClientDataSet> curDados;
  TRecTotal FTotal, FDetalhe;
  prodep::TMapEntrada* FEntradas = nullptr;
  prodep::TMapSaida* FSaidas = nullptr;
};
