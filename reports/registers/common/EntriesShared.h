// What both entries registers (the register and its model P1) do the same way: the run over establishments and
// periods on the legal-book kit, the provider's modules and cursors, the emitter list, the operations summary, and
// the steps over the provider's cursor.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "host/rtl/System.h"

class TnClientDataSet;
class TnDMPowerParam;
class TnpqLabel;
class TnFisListarMovimentoIPI;
class TField;

namespace RegistersCommon {

// Among the cursor's visible rows, the ICMS-ST rows (TIPOIMPOSTO 13) of one entry (CHAVELCTO) become a single row
// carrying the sums of BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO and OUTRASIMPOSTO (rounded to 4 decimals): the
// last one read keeps them, the others are deleted. The cursor's order, range and filter stay as they were.
void AgruparLinhasST(TnClientDataSet& entrada);

// The book's observations of the period (module "TnGemDPListarControleLivroObs", already given "pTipoLivro"):
// nothing when there are none; otherwise antesTitulo, the heading (23 in model 1, 13 otherwise) and the texts,
// in model 1 wrapped to etiObservacao on section 24 lines (14 and a page end when 22 no longer fits, 14 at the
// end), otherwise one section 14 per text.
void ImprimirObservacoes(TnrwBaseDll& book, TnDMPowerParam& modulo, TnClientDataSet& periodo, bool modelo1,
                         const TnpqLabel* etiObservacao, const std::function<void()>& antesTitulo);

// Other ICMS operations (39801) of a GO establishment in the period, each on a line and then their total. Nothing,
// and no page end, without rows; otherwise antesTitulo, a page end (unless continuous) and the heading.
void ImprimirOutrasOperacoesGO(TnrwBaseDll& book, const LegalBook& kit, TnClientDataSet& periodo, int secaoTitulo,
                               int secaoLinha, const std::function<void()>& antesTitulo);

struct OpcoesAnexosRS {
  bool Modelo1 = false;        // the graphic layout model
  int SecaoFecho = 27;         // closing section in model 1
  bool QuebraModelo1 = false;  // model 1: the closing section and a page end when section 22 no longer fits
  int LinhasAposXIV = 1;       // blank lines after the total of annex XIV
};

// RS annexes XIV (other credits) and XV (other debits) recorded in LCTOFISENTANEXORS for the establishment of the
// main data set's current row between inicio and fim: by annex and supplier's state, with state and annex totals.
// limparLinha clears the book's line values.
void ImprimirAnexosRS(TnrwBaseDll& book, const LegalBook& kit, TDateTime inicio, TDateTime fim, const OpcoesAnexosRS& o,
                      const std::function<void()>& limparLinha);

// Columns of the provider's entry lines both registers read. The emitter's columns may be absent unless asked for.
struct CamposEntrada {
  TField *CodigoPessoa, *SiglaEstado, *DataLctoFis, *DataEmissao, *NumeroNF, *EspecieNF, *SerieNF, *SubSerieNF,
      *CodigoCFOP, *ValorContabil, *ValorContabilCFOP, *BaseImposto, *AliqImposto, *ValorImposto, *IsentasImposto,
      *OutrasImposto, *TipoImposto, *CodigoOperacaoFis, *ComplHist, *ContaCtbLivro, *ValorExVlrAdicional, *ChaveLcto,
      *NomePessoa, *TipoInscr, *InscrFederal, *InscrEstad, *SiglaEstadoPessoa;
  void Mapear(TnClientDataSet& entrada, bool exigirEmitente);
};

// "serie/subserie" when both are given, otherwise whichever is.
String SerieSubSerie(const String& serie, const String& subSerie);

// The emitter's registration under a document: by kind of registration (1 CPF, 2 CNPJ, 3 CEI, 4 state only) in the
// graphic model, federal and state numbers with the state otherwise.
String TextoInscricaoEmitente(bool modelo1, int tipoInscr, const String& federal, const String& estadual,
                              const String& uf);

// Operation codes of the ICMS-ST lines of the operations summary, by the establishment's state.
String CodigosOperacaoST(const String& uf);

// The text in a lookup cursor's column for a key, " " when the cursor lacks the key.
String DescricaoChave(TnClientDataSet* cursor, const Variant& chave, const char* campo);

// Adds the named amounts of a total record into another.
template <class T, class... M>
void SomarCampos(T& into, const T& from, M T::*... campos) {
  ((into.*campos += from.*campos), ...);
}

// The subtotal caption of a CFOP class (1 in the state, 2 other states, 3 abroad), and whether the next key of a
// walk by CFOP (empty after the last) leaves the class.
const char* TextoSubtotalCFOP(int classe);
bool FimClasseCFOP(int classe, const std::vector<Variant>& proxima);

// The run both entries registers share: parameters, the fiscal-lines and observations modules, the period table,
// the walk over establishments and periods with terms, reserved pages and the emitter list, and the release at
// the end of a pass. A register supplies its periods and the hooks where it differs.
class TRegistroEntradas : public TnrwBaseDll {
 public:
  TRegistroEntradas(TnrwReport* rep, LegalBookPolicy politica);
  ~TRegistroEntradas() override;
  void ImprimirInterno() override;

 protected:
  // A column header printed under the page header while FTipoCabecalho is Tipo: the section in the graphic model
  // and in the others (0: none), and the shapes shown while it prints in the graphic model.
  struct CabecalhoColunas {
    int Tipo;
    int SecaoGrafico;
    int SecaoTexto;
    std::vector<String> Formas;
  };
  // Sections of the emitter list: its opening, each emitter's line, its closing, and what follows a page end
  // inside it (after the closing section and the page end).
  struct SecoesLCE {
    std::vector<int> Abertura;
    int Linha;
    int Fecho;
    std::vector<int> Reabertura;
  };
  // The operations summary: how a register clears its line values and prints one line, its closing section
  // (0: none), whether a blank line follows each operation total, and whether a zero tax prints "0,00".
  struct OpcoesOperacoes {
    std::function<void()> Limpar;
    std::function<void()> ImprimirLinha;
    int SecaoFecho = 0;
    bool LinhaAposTotalOperacao = false;
    bool ImpostoZeroComoTexto = true;
  };

  // --- Where the registers differ ---
  virtual void AntesDaImpressao() {}  // the main data set has rows
  virtual void LerParametros();
  virtual void CriarObjetosProprios() {}  // every pass, before the objects kept from the counting pass
  virtual void CriarTermo() { FKit.CriarTermo(); }
  virtual void IniciarEstabelecimento() {}  // the provider has run and the columns are bound
  virtual void IniciarPeriodo() {}
  virtual void ImprimirPeriodo() = 0;
  virtual void ImprimirListaEmitentes() = 0;
  virtual bool LiberarNoFimDaPassagem() const { return IsDrawNormal(); }
  virtual void LiberarObjetosProprios(bool liberar) { (void)liberar; }
  virtual void DoBeforeSection(TObject* Sender, int Section);

  // --- Shared steps ---
  void DoAfterSection(TObject* Sender, int Section);
  bool Modelo1() const { return FKit.FModeloImpressao == 1; }
  String FormatarValor(double valor, bool zeroComoTexto) const { return FKit.FormatarValor(valor, zeroComoTexto); }
  // Each named value takes its amount formatted (a zero as "0,00" or empty), or, unless preencher, empty.
  void PreencherValores(std::initializer_list<std::pair<String, double>> valores, bool zeroComoTexto,
                        bool preencher = true);
  // The period's entry lines that the operation filter admits, in the order of the index given (which starts with
  // DATALCTOFIS).
  void FiltrarPeriodo(const String& filtroOperacao, const String& indice);
  // The not-credited IPI rows (LCTOFISENTCFOPDET) of the establishment and period: opened once, refreshed after.
  void AbrirNaoCreditado(const char* sql, const char* indice);
  // The IPI movement by product of the establishment and period (register mode).
  void GerarMovimentoIPI(bool quebrarPorAliquota);
  // The establishment and period values of the period header; the federal registration formatted as kind
  // tipoInscrFederal (computed from the establishment's TipoInscr by the register).
  void PreencherCabecalhoEstabelecimento(int tipoInscrFederal);
  // Date, number, species, series, emission, emitter and state of a document line.
  void PreencherIdentificacao(TDateTime data, const String& numero, const String& especie, const String& serie,
                              const String& subSerie, const String& emissao, const String& pessoa, const String& uf);
  // The same values as printed, for a register that keeps them across the lines of a document.
  struct TextoIdentificacao {
    String Ano, Dia, Numero, Especie, Serie, Emissao, Pessoa, UF;
  };
  static TextoIdentificacao FormatarIdentificacao(TDateTime data, const String& numero, const String& especie,
                                                  const String& serie, const String& subSerie, const String& emissao,
                                                  const String& pessoa, const String& uf);
  void PreencherIdentificacao(const TextoIdentificacao& t);
  void ImprimirEmitentes(const SecoesLCE& secoes);
  // The entry lines of special fiscal operations of the period by tax and operation, with state totals for ST;
  // false when the period has none.
  bool ImprimirOperacoes(const OpcoesOperacoes& o);
  // A totals cursor of the provider filtered to the period and indexed; null when absent or empty.
  TnClientDataSet* TotaisDoPeriodo(const char* nome, const char* indice);
  // The period's totals by state and by CFOP, on a new page under the summaries' column header (kind 2); null,
  // and no page end, when the period has none. The state names come in estados.
  TnClientDataSet* AbrirResumoEstado(TnClientDataSet*& estados);
  TnClientDataSet* AbrirResumoCFOP();
  void ImprimirSeparadorResumo();

  LegalBook FKit;
  std::vector<CabecalhoColunas> FCabecalhos;
  int FTipoCabecalhoLCE = 3;

  // Run settings.
  TDateTime FDataInicial, FDataFinal;
  bool FListarEmitente = false, FListarEmitentes = false, FEmitirLinhaHorizontal = false;
  bool FTotalEstado = false, FTotalCFOP = false, FImprimirComplementar = false;
  int FTotalizacao = 3, FOrdenar = 1;

  // Period state.
  bool FTemIPI = false;
  int FTipoCabecalho = 1;
  bool FPodeEmitirLinhaH = false;

  // Objects kept from the counting pass to the drawing pass.
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnClientDataSet* cdsCFOPICMSSP = nullptr;
  TField* FOutrasNaoCreditado = nullptr;
  TnpqLabel* FEtqTemp = nullptr;
  TnpqLabel* FEtqObs = nullptr;

  // The provider's cursors of the current establishment (the module's).
  TnClientDataSet* cdsEntrada = nullptr;
  TnClientDataSet* cdsCFOP = nullptr;
  TnClientDataSet* cdsOperacaoFis = nullptr;
  CamposEntrada F{};

  // IPI movement by product of the period, when a register asks for it.
  std::unique_ptr<TnFisListarMovimentoIPI> FGerarMovimentoIPI;
  TnClientDataSet* cdsMovimentoIPI = nullptr;

 private:
  void DoBeforeReport(TObject* Sender);
  void DoAfterPage(TObject* Sender);
  void CriarObjetos();
  void ImprimirEstabelecimento();
  void LiberarPassagem();
};

}  // namespace RegistersCommon
