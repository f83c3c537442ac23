// What the first-generation assessment books (ICMS of the other states, RS, SC, AL, simplified RS, IPI) share:
// the assessed periods, the page events on the legal-book kit, the movement by CFOP with its subtotals, the
// summary with its balance items, the complementary debits, the observations and the ST and DIFAL/FCP blocks.
// A book derives from TAssessmentBook, runs its own ImprimirInterno and overrides the steps it prints otherwise.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"

class TnDMPowerParam;
class TnClientDataSet;
class TStringList;
class TnpqLabel;
class TField;

namespace assessment {

// The five amounts of a movement band.
struct TRecTotal {
  double ValorContabil = 0, BaseCalculo = 0, ValorImposto = 0, Isentas = 0, Outras = 0;
};

void IniciarTotal(TRecTotal& total);
void CalcularTotal(TRecTotal& total, const TRecTotal& detalhe);
// The five amounts add up to more than zero (a negative group prints no subtotal).
bool ValidarTotal(const TRecTotal& total);

// The group of a CFOP by its first character: 1 or 5 in the state, 2 or 6 other states, 3 or 7 abroad, 0 none.
int GrupoCFOP(const String& cfop);

// "(=) Saldo" -> "Saldo"; any other text unchanged.
String RetirarSinais(const String& descricao);

// The state is one of the ";"-separated codes of the list, compared whole and without regard to case. An
// empty state is never refused.
bool EstadoRecusado(const String& estado, const String& lista);

// The kit's settings of the assessment books: book type, numbers written in both passes, no twelfth terms
// parameter, special pages on section 12 with the label "etiTexto" and the closing line 17.
LegalBookPolicy PoliticaApuracao(int tipoLivro, bool pularPerguntaSemUsuario);

// The "#,##0.00" amounts of the books.
String FormatarValor(double valor);

// A calculation module made by its class name; what is not a calculation module is freed and refused.
TnDMPowerParam* CriarModulo(const String& nome);
// A module's result cursor by name; a missing one is an error naming it.
TnClientDataSet* Cursor(TnDMPowerParam* m, const char* nome);
void SetParam(TnDMPowerParam* m, const char* nome, const String& valor);
// The fiscal lines provider ("TnFisDPListarLctoFisFisco") as the ICMS books read it: ICMS only, entries and
// exits, totals by CFOP.
TnDMPowerParam* CriarModuloLancamentosICMS();
// The ST and DIFAL/FCP modules' "ListaUF" property (null without a module).
TStringList* ListaUF(TnDMPowerParam* m);

// The state parameter of a book whose tables and module are named after it: only the two-letter code of a
// state of ESTADO reaches a table, column or module name; anything else is refused with a message that
// gives the book's own state as the example.
String ValidarParametroEstado(const String& texto, const char* exemplo = "RS");
// The state's tables "OPCAOICMS<UF>" (unless the book reads no options) and "TOTALICMS<UF>" exist; a
// message names the first that does not.
void ValidarTabelasEstado(const String& estado, bool opcoes = true);

// The assessed-period cursor's two dates.
struct TMapPeriodo {
  TField* DataInicial = nullptr;
  TField* DataFinal = nullptr;
  void Bind(TnClientDataSet* ds);
};

// Column-header kinds the page header is followed by.
enum TipoCabecalho { tcNenhum = 0, tcMovimento = 1, tcObservacao = 2 };

class TAssessmentBook : public TnrwBaseDll {
 public:
  TAssessmentBook(TnrwReport* rep, LegalBookPolicy policy);
  ~TAssessmentBook() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 protected:
  // --- Events ---
  void DoBeforeReport(TObject* Sender);
  virtual void DoBeforeSection(TObject* Sender, int Section);
  virtual void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void InstalarEventos();
  void RemoverEventos();

  // --- Run ---
  // The opening of a pass: nothing to do without establishments; the message list, the parameters and the
  // book type; in the first pass the numbering confirmation and the date check (datasAntes: the dates are
  // checked before the question). False when the run ends here.
  bool IniciarExecucao(bool datasAntes = false);
  // One pass over the establishments: the events, the book-numbering service, the modules in the first
  // pass, the terms period, the walk and the recording; LiberarPassagem whatever happens.
  void ExecutarPassagem(bool progressoAntes = false);
  // The book's calculation modules: created in the first pass, freed at the end of the drawing pass.
  virtual void CriarModulos() {}
  virtual void LiberarModulos() {}
  // Before the walk: the labels the bands and the observations wrap to.
  virtual void PrepararPassagem();
  virtual void ImprimirEstabelecimento() {}
  // The pass's cursors, and in the drawing pass the modules; the events are removed.
  virtual void LiberarPassagem();
  // "pDataInicial", "pDataFinal", "pEstado", "pDetalhe" and the kit's flags.
  void LerParametros();
  // The terms sub-report, whose failure to be created becomes a kind 0 message.
  void CriarTermoOuAvisar();
  // The assessed periods of the current establishment for the tax type (1 ICMS, 10 IPI), ordered by start;
  // with another type, the periods assessed under either, each once.
  void CriarCurPeriodoApuradoFis(int tipoImposto, int outroTipo = 0);
  // The establishment's ICMS options of the state ("OPCAOICMS<UF>" assessed, on or before the report's
  // end, newest first; maisColunas: more columns after the regime) and the regime in force at the printed
  // end of the period (0 without an option), the cursor left on its option.
  void CriarCurOpcaoICMS(const String& maisColunas = "");
  int BuscarRegimeApuracao();
  // "pNomeEstab", "pInscrFed", "pInscrEstad" from the main data set's row.
  void EscreverEstabelecimento();
  // FPeriodoInicial and FPeriodoFinal clipped to the activity, "pDataPeriodoIni" and "pDataPeriodoFim".
  void CalcularPeriodo(bool primeiro);
  // Walks the periods: the uncovered-days warnings, the opening term, the book's period steps, the next
  // period with its reserved page and page end.
  void ImprimirPeriodos(bool ipi);
  virtual void ImprimirPeriodo() = 0;
  // A period the book does not print is passed over by the walk (the book gives its own warning).
  virtual bool PeriodoImprimivel() { return true; }
  void AvisoPeriodoNaoApurado(TDateTime d1, TDateTime d2, bool ipi = false);
  // The month book break after a period, the period cursor on the next row. fimDoMes: only a next period
  // that ends on the last day of its month opens a new book.
  bool ExisteOutroLivro(bool fimDoMes);
  TDateTime PeriodoDataInicial() const;
  TDateTime PeriodoDataFinal() const;

  // --- Movement by CFOP ---
  // cdsDetalhe and cdsCFOP from the lines provider, ordered, the CFOPs reduced to four digits.
  void CarregarMovimento(TnDMPowerParam* fisco);
  virtual void ListarMovimento(const String& origem);
  // The bands of the filtered cdsDetalhe: one per four-digit CFOP, the subtotals per first digit, the grand
  // total under its label and the closing section.
  void ImprimirLinhasMovimento(bool entradas, const String& rotuloTotalGeral);
  // Before each line: the column header of a side printed under the other on one page.
  virtual void AntesDaLinhaMovimento(bool entradas) {}
  // The five amounts of the current line.
  virtual TRecTotal LerLinhaMovimento(bool entradas);
  // The account a CFOP band shows: by default that of the CFOP's last line.
  virtual String ContaDaBanda(const String& cfop, const String& contaDaLinha) { return contaDaLinha; }
  void ValidarBanda(const String& codigo, const String& descricao, const TRecTotal& valor, int secao);
  void ImprimirBanda(const String& codigo, const String& descricao, const TRecTotal& valor, int secao);
  virtual void LimparParametros();

  // --- Summary, complementary debits, observations ---
  void ListarResumo(TnDMPowerParam* totalICMS);
  // The summary module's "cdsDados" bound and ordered (filtered when a filter is given), on its first row;
  // the page-header kind 0. False when it has no row.
  bool AbrirResumo(TnDMPowerParam* totalICMS, const String& filtro = "");
  // A block title of the summary; every block but the first closes the one before.
  void AbrirBlocoResumo(const String& titulo, bool primeiraLinha);
  // When a summary line no longer fits: the block's closing line, a page end and, in the graphic layout,
  // the continuation header.
  void VerificarQuebraResumo();
  // Keeps only a positive balance of the two items (the other is deleted through a shared clone).
  static void PodarSaldos(TnClientDataSet* resumo, int saldoDevedor, int saldoCredor);
  void CriarCurComplementares();
  // limiteQuebra: observations longer than this are wrapped to the label (graphic layout).
  void ImprimirObservacao(TnDMPowerParam* obs, int limiteQuebra = 115);

  // --- ST and DIFAL/FCP ---
  void ImprimirSubTributEDifalFCP(TnDMPowerParam* st, TnDMPowerParam* difal);
  // The same with the own state given (the state list puts it first).
  void ImprimirSubTributEDifalFCP(TnDMPowerParam* st, TnDMPowerParam* difal, const String& estadoProprio);
  void CarregarDMSubTributEDifal(TnDMPowerParam* st, TnDMPowerParam* difal);
  virtual void ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf);
  void ImprimirApuracaoDIFALFCP(TnDMPowerParam* difal, const String& uf);
  void ImprimirSTEDifalVerificandoQuebraPagina();
  // One line of a substitution or DIFAL/FCP quadro, its value already set: the text and the keep-together
  // print.
  virtual void ImprimirLinhaQuadro(const String& texto, bool difal);
  // The closing line of a substitution or DIFAL/FCP quadro, when it fits.
  virtual void FecharQuadroST();
  // The titles letter-spaced, the own state FEstado.
  virtual String GetNomeQuadroSTOuDIFAL(const String& siglaEstado, int tipo);
  // "ICMS - <quadro> NO ESTADO" for the own state, else "... OUTROS ESTADOS" and the state's name when ESTADO
  // has it; letter-spaced or plain.
  String NomeQuadroSTOuDIFAL(const String& siglaEstado, int tipo, const String& proprio, bool espacado);
  virtual void ImprimirNomeQuadro(const String& nomeQuadro);
  void CriarCurEstado();

  bool Modelo1() const { return FKit.FModeloImpressao == 1; }
  bool Continuo() const;
  void FimPagina();

  LegalBook FKit;
  int FTipoCabecalho = tcMovimento;
  bool FImpDetalhe = false;
  String FEstado;
  TDateTime FDataInicial, FDataFinal;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;

  std::unique_ptr<TStringList> FStrLista;
  TnpqLabel* FEtqDescrCFOP = nullptr;
  TnpqLabel* FEtqObs = nullptr;

  // Owned by the book, kept across establishments and freed at the end of the pass.
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  std::unique_ptr<TnClientDataSet> curInfoCompl;
  std::unique_ptr<TnClientDataSet> curEstado;
  std::unique_ptr<TnClientDataSet> curOpcaoICMS;
  TMapPeriodo FMapPeriodo;

  // The modules' cursors.
  TnClientDataSet* cdsDetalhe = nullptr;
  TnClientDataSet* cdsCFOP = nullptr;
  TnClientDataSet* cdsResumo = nullptr;
  TnClientDataSet* cdsSubstTrib = nullptr;
  TnClientDataSet* cdsObs = nullptr;
};

}  // namespace assessment
