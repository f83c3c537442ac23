// The presumed-credit conference of the complete automatic RET of MG: for every incentive of an establishment, its
// output items and then its entry items of the period (those whose document carries the complement posted with
// the state operation code the incentive configures for that side), each with the value of the incentive's
// calculation rule (a formula over the item's amounts), the effective collection rate and the item's presumed
// credit; each side's totals and the incentive's balances.
#pragma once

#include <map>
#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnDMRegraBaseCalculo;

namespace ret_mg {
struct TnMapMovimento : nFieldMap {
  NFIELD(CODIGOINCENTIVO);
  NFIELD(CODIGOEMPRESA);
  NFIELD(CODIGOESTAB);
  NFIELD(CHAVELCTOFIS);
  NFIELD(DATALCTOFIS);
  NFIELD(CODIGOPESSOA);
  NFIELD(DESCRICAO);
  NFIELD(NUMERONF);
  NFIELD(CONTRIBUINTE);
  NFIELD(TIPOINSCR);
  NFIELD(INDICADORPRESENCA);
  NFIELD(SEQ);
  NFIELD(CODIGOPRODUTO);
  NFIELD(CODIGONCM);
  NFIELD(CODIGOCFOP);
  NFIELD(CODIGOSITUACAOTRIBUT);
  NFIELD(BASECALCULOICMS);
  NFIELD(ALIQICMS);
  NFIELD(VALORICMS);
  NFIELD(VALORTOTAL);
  NFIELD(VALORIPI);
  NFIELD(VALORSUBTRIBUT);
  NFIELD(VALORDESCONTO);
  NFIELD(VALORDESPESA);
  NFIELD(VLRFRETE);
  NFIELD(VLRPEDAGIO);
  NFIELD(VLRSEGURO);
  NFIELD(ALIQRECOLHIMENTOEFETIVO);
  NFIELD(CODIGOOPERACAOEST);
  NFIELD(REGRACALCULOFIS);
  NFIELD(ORIGEM);
};
}  // namespace ret_mg

enum TnQuebrarPagina { qpNao = 0, qpSim = 1 };

class TPresumedCreditRetMGCheck : public TnrwBaseDll {
 public:
  explicit TPresumedCreditRetMGCheck(TnrwReport* rep);
  ~TPresumedCreditRetMGCheck() override;
  static String Versao() { return "[versao: 1.1.40.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  struct TRecValoresTotal {
    double ValorIcms = 0, ValorRegra = 0, AliqRecolhimento = 0;
  };

 private:
  void LerParametros();
  void CarregarCursores(int empresa, int estab);
  void LiberarCursores();
  void Validar(int empresa, int estab);
  void DoAfterSection(TObject*, int section);
  void ImprimirLado(bool saidas);
  bool ExisteComplemento(TnClientDataSet* complementos, const ret_mg::TnMapMovimento* m);
  double CalcularRegra(const ret_mg::TnMapMovimento* m);
  void ImprimirSaldos();
  void Progresso(int modo);

  TField *Fld_CodigoEmpresa = nullptr, *Fld_CodigoEstab = nullptr, *Fld_NomeEmpresa = nullptr,
         *Fld_TipoInscr = nullptr, *Fld_InscrFederal = nullptr, *Fld_CodigoIncentivo = nullptr,
         *Fld_DescrIncentivo = nullptr;
  std::unique_ptr<TnClientDataSet> FCdsSaidas, FCdsEntradas, FCdsComplSai, FCdsComplEnt;
  ret_mg::TnMapMovimento *FMapSaidas = nullptr, *FMapEntradas = nullptr;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  int FCursorEmpresa = -1, FCursorEstab = -1;  // whose rows the cursors hold
  int FOldCodigoIncentivo = 0;
  int64_t FOldChaveLcto = 0;
  int FQuebrarPagina = qpNao;
  TDateTime FDataInicial, FDataFinal;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  double FTotalBaseCalculo = 0, FTotalValorICMS = 0, FTotalRegraCalculo = 0, FTotalValorPresumido = 0;
  double FTotalSaldoDevedor = 0, FTotalSaldoCredor = 0, FTotalCreditoPresumido = 0, FTotalRecolhimentoEfetivo = 0;
  double FValorRegraItem = 0;
  std::map<String, TRecValoresTotal> FLstValoresTotalSaidas;
  std::unique_ptr<TnDMRegraBaseCalculo> FDMRegra;
};
