// "TnFisDPGerarSaldoPessoa": the trade-note listings' module. Over the customers' notes ("pTipoMovimento" 2) or
// the suppliers' (any other value) of a company, the establishments of "pCodigoEstab" (a list or range, empty for
// all), the parties of "pCodigoPessoa" and the credit-title types of "pTituloCredito": "nClientDataSetParcela" holds
// each instalment due in the period (TIPO 1, with what was paid and discounted on it up to the period's end and
// its balance) and each payment dated in the period (TIPO 2); "nClientDataSet" the period's payments summed per
// day, party and establishment. The other flags (pDetalharParcela, pListarMovimento, pListarSaldoAnterior,
// pRelacionarEstab, pTotalizarEstab, pListarProvisao, pListarSomenteParcelasPendente, pListarParcelaPorTipo,
// pListarAcrescimosDescontoParcela, pListarSomentePagamentosNoPeriodo, pTipoAgruparData) are accepted and give
// this one form, the one the listings ask for.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/lst/SaldoPessoa.h"

namespace {

class TnFisDPGerarSaldoPessoa : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarSaldoPessoa(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* n : {"pCodigoPessoa", "pTituloCredito", "pCodigoEstab"}) DeclareParam(n);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pTipoMovimento", ParamKind::Integer, "1");
    for (const char* n :
         {"pTipoAgruparData", "pDetalharParcela", "pListarMovimento", "pListarSaldoAnterior", "pRelacionarEstab",
          "pTotalizarEstab", "pListarProvisao", "pListarSomenteParcelasPendente", "pListarParcelaPorTipo",
          "pListarAcrescimosDescontoParcela", "pListarSomentePagamentosNoPeriodo"})
      DeclareParam(n);
    DeclareResult("nClientDataSetParcela", {{"TIPO", ftInteger},
                                            {"DATA", ftDate},
                                            {"DATAPGTO", ftDate},
                                            {"DATAVENCIMENTO", ftDate},
                                            {"CODIGOPESSOA", ftInteger},
                                            {"CHAVEDUPLICATA", ftLargeint},
                                            {"NUMERODUPLICATA", ftString, 20},
                                            {"SERIEDUPLICATA", ftString, 5},
                                            {"NUMEROPARCELA", ftInteger},
                                            {"SEQ", ftInteger},
                                            {"INDTITULO", ftString, 2},
                                            {"CODIGOESTAB", ftInteger},
                                            {"APELIDOESTAB", ftString, 40},
                                            {"VALOR", ftFloat},
                                            {"VALORPGTO", ftFloat},
                                            {"VALORJUROS", ftFloat},
                                            {"VALORMULTA", ftFloat},
                                            {"VALORDESCONTO", ftFloat},
                                            {"SALDO", ftFloat}});
    DeclareResult("nClientDataSet", {{"DATALCTOFIS", ftDate},
                                     {"CODIGOPESSOA", ftInteger},
                                     {"CODIGOESTAB", ftInteger},
                                     {"APELIDOESTAB", ftString, 40},
                                     {"MOVVALORPAGO", ftFloat},
                                     {"MOVVALORJUROS", ftFloat},
                                     {"MOVVALORMULTA", ftFloat},
                                     {"MOVVALORDESCONTO", ftFloat}});
  }

 protected:
  void Calcular() override {
    const saldopessoa::Lado lado = saldopessoa::LadoDe(Integer("pTipoMovimento", 1));
    const saldopessoa::Selecao s{Trim(Param("pCodigoEstab")), Trim(Param("pCodigoPessoa")),
                                 Trim(Param("pTituloCredito"))};
    const Variant empresa = Integer("pCodigoEmpresa");
    LoadQuery("nClientDataSetParcela", saldopessoa::SqlInstalments(lado, s),
              VarArrayOf({empresa, Date("pDataFinal"), Date("pDataInicial")}));
    LoadQuery("nClientDataSet", saldopessoa::SqlPagamentosDia(lado, s),
              VarArrayOf({empresa, Date("pDataInicial"), Date("pDataFinal")}));
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPGerarSaldoPessoa(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPGerarSaldoPessoa", Create), true);

}  // namespace
