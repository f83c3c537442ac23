// The exits register ("Registro de Saídas", models P2 and P2-A; book type 2, or 23 simplified): for each
// establishment, period by period, every exit document with one line per CFOP, tax and rate, cupons fiscais
// of a day grouped, page and period totals, summaries by operation, state and CFOP, and observations, with
// book and sheet numbers, terms, reserved pages and month book breaks from the legal-book kit.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/registers/common/Deducoes.h"

class TnDMPowerParam;
class TnFisListarMovimentoIPI;
class TField;

namespace ExitBook {

// Amounts kept per line, page, period and summary key; the rate is carried by the line only.
struct TRecTotal {
  double ValorContabil = 0, BaseCalculo = 0, Aliquota = 0, ValorImposto = 0, Isentas = 0, Outras = 0;
};

bool TotalTemValor(const TRecTotal& t);
void ZerarTotal(TRecTotal& t);
void SomarTotal(TRecTotal& into, const TRecTotal& from);

// The amount format of this book: "###,##0.00", without separators above 999999; a zero is "0,00" or empty.
String FormatarValorSaida(double valor, bool zeroComoTexto);

class TExitBook : public TnrwBaseDll {
 public:
  explicit TExitBook(TnrwReport* rep);
  ~TExitBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DepoisConfigurar(TObject* parent) override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  // --- Events ---
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void AjustarLayout(TObject* Sender);

  // --- Run ---
  void LerParametros();
  void PrepararKit();
  void CriarObjetos();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo();
  void FimDaPassagem();

  // --- Data load and cupom grouping ---
  void CarregarPeriodo();
  TnClientDataSet* AgruparCupons(TnClientDataSet* provedor);
  void BindSaida();
  String FiltroLancamentos(TDateTime inicio, TDateTime fim) const;
  void VerificarOpcoes();
  bool OpcaoIPIPorProduto();
  void CriarMovimentoIPI();
  void AgruparLinhasST();
  void CalcularDeducoes();

  // --- Lines and totals ---
  void EscreverCabecalhoPeriodo();
  String ChaveDocumento() const;
  void ValoresLinha();
  void LimparParametros();
  void ImprimirLancamentos();
  void PreencherDocumento();
  void ImprimirLinha();
  void ImprimirDetalhesPendentes();
  void ImprimirTotalPagina();
  void PreencherTotais(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st);
  void ImprimirTotaisPeriodo();
  String FormatarValor(double valor, bool zeroComoTexto) const { return FormatarValorSaida(valor, zeroComoTexto); }

  // --- Summaries and observations ---
  void FechamentoGrafico(int secao);
  void ImprimirSeparadorResumo();
  void ImprimirLinhaResumo(const String& imposto, const String& codigo, const String& descricao,
                           const TRecTotal& total);
  void ImprimirGrupoResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st, const String& rotulo,
                           bool separador);
  void ImprimirSubtotal(const String& rotulo, TRecTotal& total, bool linhaEmBranco);
  void ImprimirResumoOperacoes();
  bool AbrirResumo(const char* cursor);
  void ImprimirResumoEstado();
  void ImprimirResumoCFOP();
  void ImprimirObservacao();
  String FiltroPeriodo() const;  // of the current row of cdsPeriodo

  bool EhPaisagem() const { return FKit->EhPaisagem(); }
  bool Grafico() const { return FKit->FModeloImpressao == 1; }
  int TipoLivroProprio() const { return FSimplificado ? 23 : 2; }

  // The kit is made again when a first pass needs the other book type (plain or simplified).
  std::unique_ptr<LegalBook> FKit;

  // Run flags.
  TDateTime FDataInicial, FDataFinal;
  bool FSimplificado = false, FListarCFAgrupado = false, FTotalEstado = false, FTotalCFOP = false;
  bool FExibirDadosCliente = false, FImprimirComplementar = false, FEmitirLinhaH = false;
  int FTotalizacao = 3, FDetalheLongo = 13;
  bool FQuebrarPorAliquotaCfop = true;

  // Objects kept from the counting pass to the drawing pass.
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  std::unique_ptr<TStringList> FLista, FListaComplHist, FStrTemp, FAStrObs;
  TnpqLabel* FEtqTemp = nullptr;
  TnpqLabel* FEtqComplHist = nullptr;
  TnpqLabel* FEtqObs = nullptr;

  // Cursors of the current period (the provider's, or the grouped copy, which the book owns).
  TnClientDataSet* cdsSaida = nullptr;
  std::unique_ptr<TnClientDataSet> FSaidaAgrupada;
  TnClientDataSet* cdsCFOP = nullptr;
  TnClientDataSet* cdsOperacaoFis = nullptr;
  TnClientDataSet* cdsEstado = nullptr;
  TnClientDataSet* cdsTotal = nullptr;
  std::unique_ptr<TnFisListarMovimentoIPI> FGerarMovimentoIPI;
  TnClientDataSet* cdsMovimentoIPI = nullptr;

  struct Campos {
    TField *SiglaEstado, *DataLctoFis, *NumeroNF, *NumeroNFFinal, *EspecieNF, *SerieNF, *SubSerieNF, *CodigoCFOP,
        *ValorContabil, *BaseImposto, *AliqImposto, *ValorImposto, *IsentasImposto, *OutrasImposto, *TipoImposto,
        *ComplHist, *Contribuinte, *CodigoOperacaoFis, *ContaCtbLivro, *CDModelo, *ChaveLcto, *ValorContabilCFOP,
        *NomePessoa, *TipoInscr, *InscrFederal, *InscrEstad, *SiglaEstadoPessoa;
  } F{};

  // Line state.
  bool FEhNovoDoc = false, FRegAgrupado = false, FPodeEmitirLinhaH = false;
  bool FTemIPI = false, FTemSubs = false, FDetalheProdIPI = false, FDetalheProdIPISP = false;
  int FTipoCabecalho = 1;
  String FOldChaveDetalheIPI;
  TRecTotal FRecDetalhaIPI;
  // Deductions by CFOP and by state and kind of customer, for the summaries.
  RegistersCommon::TabelaDeducoes FDeducoes;

  TRecTotal FTotalLinha;
  TRecTotal FTotalPagICMS, FTotalPagIPI, FTotalPagSubs;
  TRecTotal FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs;
  TRecTotal FTotal, FTotalEst, FTotalContr;
  TRecTotal FTotalEstICMS, FTotalOutICMS, FTotalExtICMS, FTotalEstIPI, FTotalOutIPI, FTotalExtIPI;
  TRecTotal FTotalEstSubs, FTotalOutSubs, FTotalExtSubs;

  // Portrait geometry of the objects the landscape form moves, taken at the first adjustment.
  LegalBook::GeometriaRetrato FGeometriaRetrato;
};

}  // namespace ExitBook
