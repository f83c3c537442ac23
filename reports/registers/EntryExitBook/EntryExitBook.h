// The combined register of entries and exits (book type 10): for each establishment, sub-period by sub-period,
// entry and exit documents in one date-ordered list with credit and debit columns, the period total, the
// summaries by CFOP and by state and the book's observations, on the legal-book kit.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"

class TnDMPowerParam;
class TField;
class TStringList;

namespace EntryExitBook {

// One line's amounts, or the period total: credit (entries) and debit (exits) sides.
struct TRecTotal {
  double BaseCredito = 0, OutrasIsentasEnt = 0, CreditoFiscal = 0;
  double BaseDebito = 0, OutrasIsentasSai = 0, DebitoProprio = 0;
  bool Cancelada = false;  // neither cleared nor added by ZerarTotal/SomarTotal
};

// The six amounts summed and rounded to cents are not zero (negative adjustments count).
bool TotalTemValor(const TRecTotal& t);
void ZerarTotal(TRecTotal& t);
void SomarTotal(TRecTotal& into, const TRecTotal& from);

// Amounts of a summary key.
struct TRecTotalResumo {
  double ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, IsentasImposto = 0, OutrasImposto = 0;
};

void IniciarTotal(TRecTotalResumo& t);
void CalcularTotal(TRecTotalResumo& total, const TRecTotalResumo& detalhe);
bool SubtotalTemValor(const TRecTotalResumo& t);

class TEntryExitBook : public TnrwBaseDll {
 public:
  explicit TEntryExitBook(TnrwReport* rep);
  ~TEntryExitBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DepoisConfigurar(TObject* parent) override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  // --- Events ---
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void DoBeforePrint(TObject* Sender);

  // --- Run ---
  void LerParametros();
  void CriarObjetos();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo(bool primeiro, TDateTime inicioAtiv, TDateTime fimAtiv);
  void PreencherCabecalho();
  void ImprimirObservacao();
  void ImprimirNomeQuadro(const String& nome);
  void LiberarPassagem();

  // --- Lines and totals ---
  void CarregarIndicesMovimentacao();
  void LimparParametros();
  void ImprimirLancamentos();
  void ImprimirValores(const TRecTotal& r);
  void ImprimirSeCouber(int section);
  void ImprimirLinhaEmBranco();
  void FecharPaginaSeNaoCouber(int fechamento, int teste);

  // --- Summaries by CFOP and by state ---
  void FiltrarPeriodo(TnClientDataSet* ds);
  void ImprimirResumoCFOP();
  void ImprimirResumoEstado();
  void ImprimirLinhaResumo(const String& codigo, const String& descricao, const String& imposto,
                           const TRecTotalResumo& r);
  void ImprimirTituloResumo(const String& texto);
  void ImprimirSubtotal(const TRecTotalResumo& icms, const TRecTotalResumo& ipi, const String& titulo,
                        bool linhaAposTitulo);
  String FormatarValor(double valor, bool zeroComoTexto = true) const {
    return FKit.FormatarValor(valor, zeroComoTexto);
  }

  bool EhPaisagem() const { return FKit.EhPaisagem(); }
  bool Continuo() const;

  LegalBook FKit;

  // Run settings.
  TDateTime FDataInicial, FDataFinal;
  int FTotalizacao = 3;
  bool FExibirLinhaHorizontal = false;
  bool FExibirDadosCliente = false;
  bool FTotalEstado = false;
  bool FTotalCFOP = false;

  int FTipoCabecalho = 1;
  bool FControle = false;
  TRecTotal FTotalPeriodo;

  // Objects kept from the counting pass to the drawing pass.
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  std::unique_ptr<TStringList> FLista;
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnpqLabel* FEtqTemp = nullptr;
  TnpqLabel* FEtqComplHist = nullptr;

  // The lines module's cursors of the current establishment (the module's own).
  TnClientDataSet* cdsMovimentacao = nullptr;

  // Line cursor columns, bound once per establishment.
  TField *ixOrigem = nullptr, *ixDataLctoFis = nullptr, *ixNumeroNF = nullptr, *ixNumeroNFFinal = nullptr,
         *ixSerieNF = nullptr, *ixSubSerieNF = nullptr, *ixSiglaEstado = nullptr, *ixBaseCalculo = nullptr,
         *ixIsentasImposto = nullptr, *ixOutrasImposto = nullptr, *ixAliqImposto = nullptr, *ixValorImposto = nullptr,
         *ixComplHist = nullptr, *ixCancelada = nullptr, *ixEmitenteNF = nullptr, *ixCodigoPessoa = nullptr,
         *ixNomePessoa = nullptr, *ixSiglaEstadoPessoa = nullptr, *ixInscrFederal = nullptr, *ixInscrEstad = nullptr;

  // Portrait geometry of the objects the landscape form moves, taken at the first adjustment.
  LegalBook::GeometriaRetrato FGeometriaRetrato;
};

}  // namespace EntryExitBook
