// The monthly ICMS statement of Mato Grosso: per establishment, the thirteen blocks of "TnFisDPGerarICMSMT" (initial
// data, stock, entries and exits by CFOP, assessment, annexes I and II, the GI of entries and exits by state, GIA-ST,
// exempt values, means of production, fiscal credits, ICMS to pay), each in the same titled frame, its values
// written through the statement's parameter record.
#pragma once

#include <memory>

#include "reports/statements/common/RecordStatement.h"

namespace icmsstatementmt {

// The output values, each the report parameter of its name.
struct TnReportParams : nParamMap {
  NPARAM(pOmitirValorZerado);
  NPARAM(pTitulo);
  NPARAM(pDescricao);
  NPARAM(pValor);
  NPARAM(pDescrValor1);
  NPARAM(pDescrValor2);
  NPARAM(pDescrValor3);
  NPARAM(pDescrValor4);
  NPARAM(pDescrValor5);
  NPARAM(pDescrValor6);
  NPARAM(pDescrValor7);
  NPARAM(pValor1);
  NPARAM(pValor2);
  NPARAM(pValor3);
  NPARAM(pValor4);
  NPARAM(pValor5);
  NPARAM(pValor6);
  NPARAM(pValor7);
  NPARAM(pCFOP);
  NPARAM(pValorContabil);
  NPARAM(pBaseCalculo);
  NPARAM(pValorImposto);
  NPARAM(pIsentas);
  NPARAM(pOutras);
  NPARAM(pIPI);
  NPARAM(pRetido);
  NPARAM(pMunicipio);
  NPARAM(pUF);
  NPARAM(pCodigo);
  NPARAM(pQuantidade);
  NPARAM(pValorTotal);
  NPARAM(pInfAdicional);
  NPARAM(pVencimento);
  NPARAM(pQuebra);
};

}  // namespace icmsstatementmt

class TIcmsStatementMT : public statements::TRecordStatement {
 public:
  explicit TIcmsStatementMT(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.96.0]"; }

 protected:
  void Preparar() override;
  TnpqParamItem* QuebraRegistro() const override { return FParams->pQuebra; }
  void ImprimirDemonstracao() override;

 private:
  // One block: its title, heading and row sections; valores writes a row's values and answers whether it prints.
  void Bloco(TnClientDataSet* ds, const char* titulo, int cabecalho, int linha, const std::function<bool()>& valores,
             bool mesmoVazio = false);
  // The assessment rows (blocks 4 and 9): the value empty for operation 0, zero rows left out on request.
  void BlocoApuracao(TnClientDataSet* ds, const char* titulo);

  std::unique_ptr<icmsstatementmt::TnReportParams> FParams;
  TnClientDataSet *cdsApuracao = nullptr, *cdsEstoque = nullptr, *cdsDadosIniciais = nullptr, *cdsAnexoI = nullptr,
                  *cdsAnexoII = nullptr, *cdsEntradaSaida = nullptr, *cdsGI_ICMS_Ent = nullptr,
                  *cdsGI_ICMS_SAI = nullptr, *cdsGiaST = nullptr, *cdsIsencao = nullptr, *cdsMeioProducao = nullptr,
                  *cdsICMRecolher = nullptr, *cdsCredFiscais = nullptr;
};
