// The DMED check summary: per establishment, the health-service exits of a period to natural persons with their
// DMED lines (takers, beneficiaries, amounts), per entry or per taker, the difference between a document and its
// DMED amounts, daily and period totals, and a page for an establishment without movement. The graphic model
// stripes its lines and fills each page's end with striped empty rows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "reports/conference/common/Conference.h"

class TDmedCheckSummary : public listings::TListing {
 public:
  explicit TDmedCheckSummary(TnrwReport* rep);
  ~TDmedCheckSummary() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  // The ORDER BY list of an order code (1, 2, 3, 5, 6), with the daily totals or not; "" for any other code.
  static String GetOrdenacao(int ordenacao, int totalizar);

 protected:
  void ReleaseRun() override;
  void DoAfterSection(TObject* Sender, int Section) override;

 private:
  void IniciarParametros();
  String GetSqlDados() const;
  bool ImprimirEstab();
  void ProcessarMovimento();
  bool EhMesmoLancamento() const;
  bool EhMesmoBeneficiario() const;
  bool EhNovoDia() const;
  String ChaveTomador() const;
  void ImprimirLcto(double valor);
  void ImprimirDetalhe();
  void ImprimirValorTexto(const String& texto, double valor);
  void ImprimirLinha();
  void ImprimirTitulo();
  void ImprimirPeriodoSemMov();
  void LimparParams();
  void QuebrarPagina();
  void VerificarQuebra(int section);
  void DoBeforeSection(TObject* Sender, int Section);

  std::unique_ptr<TnClientDataSet> curDados;
  TDateTime FDataInicial, FDataFinal, AOldDataLctoFis, FDataNascimento;
  int64_t AOldChaveLctoFis = 0, FLctoInicial = 0, FLctoFinal = 0;
  int FCorZebra = 14540253;
  String FOLdChaveBenef, FOldChaveTom, FNomePessoa, FCPFBen, FEspecie, FFiltroCodigoPessoa;
  bool FGrafico = false;
  double FTotalDiario = 0, FTotal = 0, FDiferenca = 0, FValor = 0;
  int FOrdenacao = 1, FImpTotal = 0, FBandaTitulo = 9, FBandaDetalhe = 10;
};
