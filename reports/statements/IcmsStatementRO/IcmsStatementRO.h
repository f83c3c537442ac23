// The monthly ICMS statement of Rondônia: per establishment, the entries and exits by CFOP for the state, the other
// states and abroad, the assessment, the stock, the complementary information, the anticipated credit and the
// state debts of "TnFisDPGerarICMSRO", most values written through the statement's parameter record.
#pragma once

#include <memory>

#include "reports/statements/common/RecordStatement.h"

namespace icmsstatementro {

// The output values, each the report parameter of its name.
struct TnReportParams : nParamMap {
  NPARAM(pQuebra);
  NPARAM(pOmitirValorZerado);
  NPARAM(pImposto);
  NPARAM(pOutras);
  NPARAM(pIsentas);
  NPARAM(pBaseCalculo);
  NPARAM(pValorContabil);
  NPARAM(pCFOP);
  NPARAM(pInscrEstadual);
  NPARAM(pInscrFederal);
  NPARAM(pTitulo);
  NPARAM(pValor);
  NPARAM(pOperacao);
  NPARAM(pDescricao);
  NPARAM(pDocumento);
  NPARAM(pParcela);
  NPARAM(R1);
  NPARAM(R2);
  NPARAM(R3);
  NPARAM(R4);
  NPARAM(R5);
  NPARAM(R6);
};

}  // namespace icmsstatementro

class TIcmsStatementRO : public statements::TRecordStatement {
 public:
  explicit TIcmsStatementRO(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.96.0]"; }

 protected:
  void Preparar() override;
  TnpqParamItem* QuebraRegistro() const override { return FParams->pQuebra; }
  void ImprimirDemonstracao() override;

 private:
  void ImprimirTituloGrupo(const char* titulo);
  void ImprimirCFOPs(const char* subtitulo, TnClientDataSet* ds);
  void ImprimirApuracao();
  void ImprimirEstoque();
  void ImprimirInfCompl();
  void ImprimirCredFisAnt();
  void ImprimirDebitosEstaduais();
  bool Omitir() const;

  std::unique_ptr<icmsstatementro::TnReportParams> FParams;
  TnClientDataSet *cdsEntEstado = nullptr, *cdsEntOutEstado = nullptr, *cdsEntExterior = nullptr,
                  *cdsSaiEstado = nullptr, *cdsSaiOutEstado = nullptr, *cdsSaiExterior = nullptr,
                  *cdsCredFisAnt = nullptr, *cdsApuracao = nullptr, *cdsInfCompl = nullptr, *cdsEstoqueInv = nullptr,
                  *cdsDebEstadual = nullptr;
};
