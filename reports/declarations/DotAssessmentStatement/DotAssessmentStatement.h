// The yearly DOT of the ES establishments: the operations of "TnFisDPListarDadosICMSESDOT" under the titles of quadros
// A, B and C and, with "pDetalhamento", the detail of some operations by municipality with a total each (a page end
// after every detail total that is not 0). "pValorZerado" leaves the zero rows out of both lists.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/modules/asm/ListarDadosICMSESDOT.h"
#include "host/report/BaseDll.h"
#include "host/report/CabecalhoRelatorio.h"

namespace dot_es {
struct TMapApuracaoDOT : nFieldMap {
  NFIELD(CODIGOEMPRESA);
  NFIELD(CODIGOESTAB);
  NFIELD(DATATOTAL);
  NFIELD(SEQ);
  NFIELD(CODIGOOPERACAOFIS);
  NFIELD(CODIGOMUNIC);
  NFIELD(SIGLAESTADO);
  NFIELD(VALORTOTAL);
  NFIELD(DESCROPERACAOFIS);
};
struct TMapDetalhe : nFieldMap {
  NFIELD(CODIGOOPERACAOFIS);
  NFIELD(CODIGOMUNIC);
  NFIELD(SIGLAESTADO);
  NFIELD(NOMEMUNIC);
  NFIELD(VALORTOTAL);
};
}  // namespace dot_es

class TDotAssessmentStatement : public TnrwBaseDll {
 public:
  explicit TDotAssessmentStatement(TnrwReport* rep);
  ~TDotAssessmentStatement() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void Calcular();
  void ImprimirOperacoes();
  void ImprimirTituloQuadro(int codigo);
  void ImprimirDetalhes();
  void ImprimirTituloDetalhe(int codigo);
  void ImprimirTotalDetalhe();

  double FTotal = 0;
  String FDescricao;
  bool FPodeImprimirA = true, FPodeImprimirB = true, FOmitirValorZerado = false, FListarDetalhamento = false;
  TDateTime FDataInicial, FDataFinal;
  TField *Fld_CodigoEmpresa = nullptr, *Fld_CodigoEstab = nullptr;
  dot_es::TMapApuracaoDOT* FMapApuracaoDOT = nullptr;
  dot_es::TMapDetalhe* FMapDetalhe = nullptr;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnFisDPListarDadosICMSESDOT> FListarDadosICMSESDOT;
  TnClientDataSet *cdsOperacoesDot = nullptr, *cdsDetalheDot = nullptr;
};
