// The PE GIA totals by state of each PE establishment: the entries (accounting value, base, other amounts, ST of
// petroleum and energy, operation 11401, apart from the other products) and, on a new page, the exits (contributors
// and non-contributors, other amounts, ST), from the cursors of the GIA generator "TnArqDPGerarArqICMSGIAPE"; only the
// states with movement, or every Brazilian state of ESTADO with "pListarEstado" = 1.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

class TnDMPowerParam;

namespace gia_pe {
struct TMapLcto : nFieldMap {
  NFIELD(SIGLAESTADO);
  NFIELD(NOMEESTADO);
  NFIELD(VALORCONTABIL);
  NFIELD(BASECALCULO);
  NFIELD(OUTRAS);
  NFIELD(CONTRIBUINTE);
  NFIELD(ValorContabilNContrib);
  NFIELD(BaseCalculoNContribuinte);
};
struct TMapEstado : nFieldMap {
  NFIELD(SIGLAESTADO);
  NFIELD(NOMEESTADO);
};
}  // namespace gia_pe

class TGiaStatementPE : public TnrwBaseDll {
 public:
  explicit TGiaStatementPE(TnrwReport* rep);
  ~TGiaStatementPE() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void CarregarParams();
  void CarregarEstado();
  void ListarEntradas(TnClientDataSet* percorrido, TnClientDataSet* posicionado);
  void ListarSaida(TnClientDataSet* percorrido, TnClientDataSet* posicionado);
  void BuscarValoresSTEntrada(const String& estado);
  void BuscarValoresSTSaida(const String& estado);
  void PosicionarCursor(TnClientDataSet* cursor, const String& estado);
  void FiltrarST(TnClientDataSet* cursor, const String& estado);

  TField *fld_CodigoEmpresa = nullptr, *fld_CodigoEstab = nullptr, *fld_NomeEstab = nullptr,
         *fld_NomeEmpresa = nullptr;
  std::unique_ptr<TnClientDataSet> curEstado;
  TnClientDataSet *curLctoEnt = nullptr, *curLctoSai = nullptr, *curLctoSaiST = nullptr, *curLctoEntST = nullptr;
  TDateTime FDataInicial, FDataFinal;
  bool FListarEstado = false;
  double FValorSTPetroEnergia = 0, FValorSTOutros = 0, FValorSTOutrosProd = 0;
  gia_pe::TMapLcto *FLctoFisEnt = nullptr, *FLctoFisSai = nullptr;
  gia_pe::TMapEstado* FEstado = nullptr;
};
