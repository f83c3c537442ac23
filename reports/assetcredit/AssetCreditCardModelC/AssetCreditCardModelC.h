// The CIAP control sheet of model C: per establishment, for a period (a year), the identification of the taxpayer,
// the movement of the assets (entry credit, credit appropriated in the period, balance, and a line for a sale or a
// loss) and the monthly apportionment grid (taxed and total exits, coefficient, balance, monthly fraction and
// credit appropriated) built in memory from the appropriations.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "reports/assetcredit/common/AssetCredit.h"

class TnClientDataSetMem;

class TAssetCreditCardModelC : public assetcredit::TAssetCreditReport {
 public:
  explicit TAssetCreditCardModelC(TnrwReport* rep);
  ~TAssetCreditCardModelC() override;
  static String Versao() { return "[versao: 1.1.25.0]"; }
  void ImprimirInterno() override;

  struct TMapLctoBem : nFieldMap {
    NFIELD(CHAVELCTOBEM);
    NFIELD(NUMERONF);
    NFIELD(DATALCTOFIS);
    NFIELD(VALORCREDITOICMS);
    NFIELD(TIPOVENDA);
    NFIELD(DATAVENDA);
    NFIELD(NUMERONFVENDA);
    NFIELD(SAIDAS);
    NFIELD(DESCRBEM);
    NFIELD(DATALIMITECALCULO);
    NFIELD(VALORCREDITOICMSIND);
  };
  struct TMapCredito : nFieldMap {
    NFIELD(CHAVELCTOBEM);
    NFIELD(SEQ);
    NFIELD(PERIODOAPURACAO);
    NFIELD(DATAAPURACAO);
    NFIELD(VALORTOTALVENDAS);
    NFIELD(VALORTOTALISENTAS);
    NFIELD(VALORCREDITO);
    NFIELD(REGRACALCULO);
  };
  struct TMapQuery : nFieldMap {
    NFIELD(CodigoEmpresa);
    NFIELD(CodigoEstab);
    NFIELD(InscrEstad);
    NFIELD(InscrFederal);
    NFIELD(TipoInscr);
  };
  struct TMapDemApuracao : nFieldMap {
    NFIELD(Ano);
    NFIELD(Mes);
    NFIELD(Exportacao);
    NFIELD(Saidas);
    NFIELD(Creditamento);
    NFIELD(Acumulado);
    NFIELD(Fracao);
    NFIELD(Apropriado);
  };

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void AbrirBens();
  void ImprimirIdentificacao();
  void ImprimirMovimentacao();
  void ImprimirLinhaMovimento(TDateTime data, const String& documento, const String& texto, bool venda);
  void AbrirCreditos();
  void AcumularApuracao();
  void GravarApuracao(int ano, int mes, const String& fracao, double tributadas, double saidas, double coeficiente,
                      double saldo, double credito);
  void CriarDemApuracao();
  void ImprimirDemonstrativo();

  TDateTime FDataInicial, FDataFinal;
  int FModoImpressao = 2;
  double FChaveLctoBem = 0;
  bool FImpIdentificacao = false, FImpDemonstrBase = false, FImpDemonstrAPuracao = false;
  std::unique_ptr<TnClientDataSet> curLctoBem;
  std::unique_ptr<TnClientDataSetMem> cdsDemApuracao;
  std::unique_ptr<TnClientDataSet> curLctoBemCredito;
  std::unique_ptr<TMapCredito> FCredito;
  std::unique_ptr<TMapQuery> FMapQuery;
  std::unique_ptr<TMapDemApuracao> FDemApuracao;
  std::unique_ptr<TMapLctoBem> FLctoBem;
};
