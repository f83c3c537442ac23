/*
 * Wraps one quadro module behind a plain object: the caller fills the public fields, Executar
 * copies them into the module's parameters and runs it, and the two accessors look up the module's
 * own cursors by name. Both cursors read the same item range and differ in the SEQ filter and in
 * the grouping. A cursor handed out belongs to the inner module, so the caller must not free it.
 */
#include "host/modules/asm/ListarDadosICMSESDOT.h"

#include "host/data/ClientDataSet.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

const Modulo& DOT() {
  // DATATOTAL is outside the first cursor's grouping and so needs an aggregate: an item stored as
  // 100 on 31/01 and 50 on 28/02 gives one row of 150 dated 28/02.
  static const Modulo m{
      .Classe = "TnFisDPListarDadosICMSESDOT",
      .Estado = "ES",
      .Datas = Periodo::Datas,
      .Cursores = {{.Nome = "Operacoes",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{47600, 47670}},
                    .Colunas = {{"CODIGOEMPRESA", ftInteger, 0, "T.CODIGOEMPRESA"},
                                {"CODIGOESTAB", ftInteger, 0, "T.CODIGOESTAB"},
                                {"DATATOTAL", ftDate, 0, "max(T.DATATOTAL)"},
                                {"SEQ", ftInteger, 0, "0"},
                                {"CODIGOOPERACAOFIS", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"CODIGOMUNIC", ftInteger, 0, "null"},
                                {"SIGLAESTADO", ftString, 2, "'ES'"},
                                {"VALORTOTAL", ftFloat, 0, "sum(T.VALORTOTAL)"},
                                {"DESCROPERACAOFIS", ftString, 200, "O.DESCROPERACAOFIS"}},
                    .Filtro = "T.SEQ = 0",
                    .Agrupar = "T.CODIGOEMPRESA, T.CODIGOESTAB, T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
                    .Ordem = "T.CODIGOOPERACAOFIS"},
                   {.Nome = "Detalhe",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{47600, 47670}},
                    .Colunas = {{"CODIGOOPERACAOFIS", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"CODIGOMUNIC", ftInteger, 0, "T.CODIGOMUNIC"},
                                {"SIGLAESTADO", ftString, 2, "'ES'"},
                                {"NOMEMUNIC", ftString, 60, "M.NOMEMUNIC"},
                                {"VALORTOTAL", ftFloat, 0, "sum(T.VALORTOTAL)"}},
                    .Filtro = "T.SEQ > 0 and T.CODIGOMUNIC is not null",
                    .Juncao = "left join MUNICIPIO M on M.SIGLAESTADO = 'ES' and M.CODIGOMUNIC = T.CODIGOMUNIC",
                    .Agrupar = "T.CODIGOOPERACAOFIS, T.CODIGOMUNIC, M.NOMEMUNIC",
                    .Ordem = "T.CODIGOOPERACAOFIS, T.CODIGOMUNIC"}}};
  return m;
}

}  // namespace

// The module gets no owner component, so the unique_ptr alone deletes it.
TnFisDPListarDadosICMSESDOT::TnFisDPListarDadosICMSESDOT() : FDM(std::make_unique<TnFisDPQuadro>(nullptr, DOT())) {}

// Defined here because deleting the module needs its full type, which the header only
// forward-declares.
TnFisDPListarDadosICMSESDOT::~TnFisDPListarDadosICMSESDOT() = default;

void TnFisDPListarDadosICMSESDOT::Executar() {
  TnpqPowerParam* p = FDM->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(CodigoEmpresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(CodigoEstab));
  p->Param("pDataInicial")->SetAsDate(DataInicial);
  p->Param("pDataFinal")->SetAsDate(DataFinal);
  FDM->Executar();
  // The module has already loaded Detalhe by now; the flag only decides whether its rows are kept.
  if (!ListarDetalhamento) Detalhe()->EmptyDataSet();
}

TnClientDataSet* TnFisDPListarDadosICMSESDOT::Operacoes() const { return FDM->ResultCursor("Operacoes"); }

TnClientDataSet* TnFisDPListarDadosICMSESDOT::Detalhe() const { return FDM->ResultCursor("Detalhe"); }
