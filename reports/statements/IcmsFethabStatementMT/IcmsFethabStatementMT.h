// The FETHAB statement of MT: per establishment of the main data set and its ICMS assessment period holding
// "pDataInicial", every FETHAB line recorded with the assessment (TOTALICMSFETHAB), then a summary of entries and
// exits by percentage and UPF value with the totals, the part paid at the act and the part to pay. Quantities are
// shown in thousands ("pConvUnidadeMedida", on by default), the amounts then worked out in that same basis.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;

namespace icmsfethabstatementmt {

struct TMapDado : nFieldMap {
  NFIELD(DATA);
  NFIELD(NUMERONF);
  NFIELD(DESCRPRODUTO);
  NFIELD(DESTINACAO);
  NFIELD(QUANTIDADE);
  NFIELD(PERCENTUAL);
  NFIELD(VALORUPF);
  NFIELD(VALOR);
  NFIELD(PAGOATO);
};

struct TMapSint : nFieldMap {
  NFIELD(ORIGEM);
  NFIELD(PERCENTUAL);
  NFIELD(QUANTIDADE);
  NFIELD(VALOR);
  NFIELD(QUANTIDADEPAGO);
  NFIELD(VALORPAGO);
  NFIELD(VALORUPF);
};

}  // namespace icmsfethabstatementmt

class TIcmsFethabStatementMT : public TnrwBaseDll {
 public:
  explicit TIcmsFethabStatementMT(TnrwReport* rep);
  ~TIcmsFethabStatementMT() override;
  static String Versao() { return "[versao: 1.1.96.0]"; }
  void ImprimirInterno() override;

  void DoAfterSection(TObject* Sender, int Section);
  void DoBeforeSection(TObject* Sender, int Section);

 private:
  // Whether the establishment printed (it has FETHAB lines in its period).
  bool ImprimirEstabelecimento(int empresa, int estab);
  void ValidarApuracao(int empresa, int estab);
  void LerOpcoes(int empresa, int estab);
  void AbrirDadosFethab(int empresa, int estab);
  void AbrirSintetico(int empresa, int estab);
  void ImprimirDetalhamento();
  void ImprimirDetalhe();
  void ImprimirCabecalhoColunas();
  void ImprimirLinhaEmBranco();
  void ImprimirResumo();
  void ImprimirOrigem(int origem, int secao);
  void ImprimirTotalOrigem(int origem);
  void LinhaResumo(const String& descricao, double quantidade, double valor);
  void CompletarPagina();
  void Liberar();

  TDateTime FDataEntrada;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  int FDecimaisUPF = 2;
  bool FImprimindoFETHAB = false;
  bool FConvUnidadeMedida = true;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> cdsDadosFethab;
  std::unique_ptr<TnClientDataSet> cdsSintetico;
  std::unique_ptr<icmsfethabstatementmt::TMapDado> FMap;
  std::unique_ptr<icmsfethabstatementmt::TMapSint> FMapSint;
};
