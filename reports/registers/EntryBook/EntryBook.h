// The entries register ("Registro de Entradas", book type 1): for each establishment, period by period, every
// entry document with one line per CFOP, rate and tax, page and period totals, with book and sheet numbers,
// opening and closing terms, reserved pages and month book breaks from the legal-book kit.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/registers/common/Deducoes.h"

class TnDMPowerParam;
class TnFisListarMovimentoIPI;
class TField;

namespace EntryBook {

// Amounts kept per page, period and summary key.
struct TRecTotal {
  double ValorContabil = 0, BaseCalculo = 0, ValorImposto = 0, Isentas = 0, Outras = 0, ValorExcAdic = 0;
};

bool TotalTemValor(const TRecTotal& t);
void ZerarTotal(TRecTotal& t);
void SomarTotal(TRecTotal& into, const TRecTotal& from);

class TEntryBook : public TnrwBaseDll {
 public:
  explicit TEntryBook(TnrwReport* rep);
  ~TEntryBook() override;
  static String Versao() { return "[versao: 1.1.101.0]"; }
  void ImprimirInterno() override;
  void DepoisConfigurar(TObject* parent) override;

 private:
  // --- Events ---
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void AjustarLayout(TObject* Sender);

  // --- Run ---
  void LerParametros();
  void CriarObjetos();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo();
  void EscreverCabecalhoPeriodo();
  void LiberarPassagem();
  void ImprimirListaEmitentes();

  // --- Lines and totals ---
  void BindEntrada();
  String ChaveDocumento() const;
  String FormatarValor(double valor, bool zeroComoTexto) const { return FKit.FormatarValor(valor, zeroComoTexto); }
  void LimparParametros();
  void ImprimirLancamentos();
  void PreencherDocumento(bool novoDocumento);
  void ImprimirLinha();
  bool TemDetalhePendente() const;
  void ImprimirDetalhesPendentes();
  int ContarLinhasDocumento();
  bool PrecisaQuebrarPagina(int numeroNFAnterior);
  void ImprimirTotalPagina();
  void PreencherTotais(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st);
  void ImprimirTotaisPeriodo();
  void SetTituloTotal(const String& caption);

  // --- IPI and ST steps of the line loop ---
  void CarregarCFOPDetalhe();
  void ImprimirIPINaoCreditado();
  void CalcularDeducoes(double& deducaoOutras, double& deducaoIsentas);
  void CriarMovimentoIPI();
  void MontarDetalheIPI(const Variant& chave, int cfop);

  // --- Period-end blocks ---
  void ImprimirResumoOperacoes();
  void ImprimirResumos();
  void ImprimirResumoEstado();
  void ImprimirResumoCFOP();
  void ImprimirLinhaResumo(const String& codigo, const String& descricao, const String& imposto,
                           const TRecTotal& total);
  bool ImprimirGrupoResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st, const String& descricao,
                           bool separador);
  void ImprimirSeparadorResumo();

  bool EhPaisagem() const { return FKit.EhPaisagem(); }
  bool Modelo1() const { return FKit.FModeloImpressao == 1; }

  LegalBook FKit;

  // Run settings.
  TDateTime FDataInicial, FDataFinal;
  bool FListarEmitente = false;
  int FTotalizacao = 3;
  bool FEmitirLinhaHorizontal = false;
  bool FTotalEstado = false;
  bool FTotalCFOP = false;
  bool FImprimirComplementar = false;
  int FOrdem = 1;
  bool FListarEmitentes = false;
  int FDetalhe = 20;
  bool FQuebrarPorAliquotaCfop = true;

  // Per-period state.
  bool FTemSubs = false;
  bool FTemIPI = false;
  int FTipoCabecalho = 1;
  bool FPodeEmitirLinhaH = false;
  bool FImpNul = false;
  bool FDetalheProdIPI = false;

  // Objects kept from the counting pass to the drawing pass.
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  std::unique_ptr<TStringList> FListaDetalhe, FListaComplHist, FStrTemp;
  TnClientDataSet* cdsCFOPICMSSP = nullptr;
  TnpqLabel* FEtqTemp = nullptr;
  TnpqLabel* FEtqComplHist = nullptr;
  TnpqLabel* FEtqObs = nullptr;

  // The provider's cursors of the current establishment (the module's).
  TnClientDataSet* FEntrada = nullptr;
  TnClientDataSet* cdsCFOP = nullptr;
  TnClientDataSet* cdsOperacaoFis = nullptr;
  TnClientDataSet* cdsPISCOFINS = nullptr;

  // IPI movement by product of the period, when the SP option deducts IPI and ST, and the deductions the
  // period's lines took, by CFOP and by the emitter's state.
  std::unique_ptr<TnFisListarMovimentoIPI> FGerarMovimentoIPI;
  TnClientDataSet* cdsMovimentoIPI = nullptr;
  std::unique_ptr<RegistersCommon::TabelaDeducoes> FLstTotalEstadoCFOP;

  // Entry cursor columns, bound per establishment.
  struct Campos {
    TField *CodigoPessoa, *SiglaEstado, *DataLctoFis, *DataEmissao, *NumeroNF, *EspecieNF, *SerieNF, *SubSerieNF,
        *CodigoCFOP, *ValorContabil, *BaseImposto, *AliqImposto, *ValorImposto, *IsentasImposto, *OutrasImposto,
        *TipoImposto, *ComplHist, *ContaCtbLivro, *ValorExVlrAdicional, *ChaveLcto, *NomePessoa, *TipoInscr,
        *InscrFederal, *InscrEstad, *SiglaEstadoPessoa, *CodigoOperacaoFis;
  } F{};
  TField* FOutrasDet = nullptr;

  // Document state.
  String FOldChave, FCodigoCFOP, FoldCodigoCFOP;
  String FOldChaveDetalheIPITotalizacao, FOldChaveDetalheIPI;
  bool FNovoDocumento = false;

  TRecTotal FTotalPagICMS, FTotalPagIPI, FTotalPagSubs;
  TRecTotal FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs;
  TRecTotal FRecDetalhaIPI;

  // Portrait geometry of the objects the landscape form moves, taken at the first adjustment.
  LegalBook::GeometriaRetrato FGeometriaRetrato;
};

}  // namespace EntryBook
