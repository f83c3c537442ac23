// The machinery every legal book shares: book and sheet numbers on the page headers, opening and closing
// terms printed inline at page ends, the two-pass print with its book configuration table, month book
// breaks, reserved pages and the page of a period without movement. A book configures it with its policy
// and keeps its own deviations in its own code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/rtl/SysUtils.h"

class TnrwBaseDll;
class TnrwReport;
class TnClientDataSet;
class TnDMControleLivro;
class TnDMReport;
class TnpqPowerParam;
class TnpqParamItem;
class TField;

// What differs from one legal book to another.
struct LegalBookPolicy {
  int BookType = 1;  // the book's own type, also the default of "pTipoLivro"
  // Terms sub-report modules: portrait text and graphic (model 1), landscape text and graphic. An empty
  // landscape name falls back to the portrait one (books without a landscape form).
  String TermsPortrait = "TermsSubReport";
  String TermsPortraitGraphic = "TermsSubReportGrafico";
  String TermsLandscape;
  String TermsLandscapeGraphic;
  bool MonthBookBreak = true;
  bool ReservedPage = true;
  bool SkipQuestionUnattended = true;
  // The question before the numbering is recorded, and the notice when the user declines it.
  String NumberingQuestion = "Deseja realmente atualizar a numeração dos livros e páginas no controle dos livros?";
  String CancelNotice = "A impressão foi cancelada pelo usuário.";
  bool SendDataEncExercSocial = true;  // the twelfth terms parameter
  bool NumbersInCountingPass = false;  // "pNumLivro"/"pNumFolha" written in both passes
  bool PageNumberIsSheet = true;       // the engine's page number follows the sheet taken
  // Amount format: the first mask up to the limit, the second above it.
  String AmountMask = "##,###,##0.00";
  String LargeAmountMask = "########0.00";
  double LargeAmountLimit = 99999999;
  bool EmptyAmountsWhenCounting = false;  // amounts are "" outside the drawing pass
  // The page of a period without movement and the reserved page.
  int BlankSection = 16;
  String BlankLabel = "EtiSemMovimento";
  String BlankValue = "pDescricao";
  int BlankClosingSection = 14;  // model 1, printed when it fits; 0 for none
  std::vector<String> BlankShapes = {"LinhaVerticalSemMovimento", "LinhaVertical76"};  // model 1, portrait only
  bool BlankShapesHiddenInPortrait = false;  // the shapes above hidden in portrait, shown in landscape
  bool BlankClosingEveryModel = false;       // the closing section in the text models too
  int BlankFirstStep = 1;                    // the first diagonal line printed (the lines before it are left out)
  int BlankSteps = 0;                        // diagonal lines; 0: 24 on portrait pages, 15 on landscape
  // The diagonal's second run, after the centre text, starts that text's length in characters plus this many
  // steps further right.
  int BlankOffset = 15;
  // The report's text-model value set after every page header: in text model 2, or on every header whatever the
  // model with TextModelEveryModel; 0 sets none.
  int TextModelValue = 144;
  bool TextModelEveryModel = false;
  // The closing term of an establishment's last book comes from the page end that finds the period cursor past
  // its last row; false: from the run after the establishment only. Either way FimEstabelecimento closes a book
  // still open, and the term prints once per establishment.
  bool LastClosingAtPageEnd = true;
  // The numbering is recorded at the end of every pass of a two-pass print, not only of the drawing one.
  bool RecordEveryPass = false;
  // The tax of the unassessed-stretch warning: " : Não foi efetuada a apuração <this> no período (d1 a d2)".
  String UnassessedTax = "dos impostos estaduais";
};

// One per book instance; it lives as long as the instance so that the configuration table and the terms
// sub-report survive from the counting pass to the drawing pass.
class FISHOST_API LegalBook {
 public:
  LegalBook(TnrwBaseDll& book, LegalBookPolicy policy);
  ~LegalBook();
  LegalBook(const LegalBook&) = delete;
  LegalBook& operator=(const LegalBook&) = delete;

  const LegalBookPolicy& Policy() const { return FPolicy; }

  // Numbering state (the books read and write these directly).
  int FLivAtual = 0;
  int FFolhaAtual = 0;
  int FTotPagina = 0;
  bool FQuebrarLivro = false;
  bool FTermo = false;
  bool FImpressaoReservado = false;
  bool FSegundaPassagem = false;
  bool FImprimirTermos = false;
  bool FAtualizarControleLivro = false;
  bool FRelatorioComposto = false;
  // An opening term was printed and its closing term not yet: per establishment, so that its last closing term
  // prints once whatever page ends follow it.
  bool FLivroAberto = false;
  int FModeloImpressao = 0;
  TDateTime FPeriodoInicial, FPeriodoFinal;      // the period being printed, clipped to the activity
  TDateTime FPeriodoTermoIni, FPeriodoTermoFim;  // the dates given to the terms

  // Runs before a special page: the book resets the kind of its column header there.
  std::function<void()> OnPaginaEspecial;
  // A book's own month book break test (given the next period's end); the registers' test when unset.
  std::function<bool(TDateTime)> OnExisteOutroLivro;
  // A book's own form of the reserved page (given true), drawn instead of the kit's.
  std::function<void(bool)> OnPaginaSemMovimento;

  // --- Start of a pass ---
  // Reads "pImprimirTermos", "pAtualizarControleLivro", "pRelatorioComposto" and "ReportFor"; the pass is
  // the second when the configuration table already exists.
  void IniciarPassagem();
  // "pTipoLivro" as an integer, the policy's type when empty or not a number.
  int TipoLivro() const;
  bool EhLivroProprio() const { return TipoLivro() == FPolicy.BookType; }
  // "pOrientacao", trimmed, reads as the integer 1.
  bool EhPaisagem() const;
  // The question before recording the numbering; false (after the cancel notice) when refused. A refusal holds for
  // the print: the drawing pass of a two-pass print neither asks again nor prints.
  bool ConfirmarAtualizacaoLivro();
  void CriarControleLivro();
  TnDMControleLivro* ControleLivro() const { return FDMControleLivro; }
  void CriarConfigLivro();
  TnClientDataSet* ConfigLivro() const { return FConfigLivro.get(); }
  // Creates the terms sub-report module chosen by orientation and model (kept for the drawing pass).
  void CriarTermo();
  TnDMReport* Termo() const { return FDMRepAE; }

  // The term dates from the main data set's current row: the later of the start and the start of activity,
  // the earlier of the end and the end of activity.
  void CalcularPeriodoTermo(TnClientDataSet* main, TDateTime dataInicial, TDateTime dataFinal);
  // An empty end of activity means the establishment is still active.
  static TDateTime FimAtividade(const TField* field);
  static TDateTime InicioAtividade(const TField* field);
  // The main data set's establishment is active on some day of the range: one that is not has no period to print.
  bool AtivoEntre(TDateTime inicio, TDateTime fim) const;

  // Before the first page of an establishment: the service's setters in their order (the range only on the
  // book's own type), counters to zero.
  void IniciarEstabelecimento(int empresa, int estab, TDateTime dataInicial, TDateTime dataFinal);
  void ZerarPaginas() { FTotPagina = 0; }
  // Shows only the periods of the table that overlap the establishment's activity (the main data set's row),
  // so that the walk, its look-ahead for book breaks and its last-period test see only periods that print.
  void FiltrarPeriodosAtividade(TnClientDataSet* periodos, const String& campoInicial, const String& campoFinal);
  // After an establishment's last period: the closing term of a book still open, then the numbering warnings
  // (left to the book that gives them after every period).
  void FimEstabelecimento(bool verificarNumeracao = true);
  // Walks the main data set from its first row, one establishment a row, with the runner's progress after
  // each (before each with progressoAntes, so that a cancel skips the establishment it reports); stops when
  // the progress is cancelled.
  void PercorrerEstabelecimentos(TnClientDataSet* main, const std::function<void()>& imprimirEstabelecimento,
                                 bool progressoAntes = false);

  // --- Layout ---
  // Before the report: the label "etiDuasPassagens" shows "@PageCount", which makes the engine run the book
  // twice, only when the terms are printed.
  void PrepararDuasPassagens();
  // The landscape form of a portrait layout: the named objects move right (or widen) by the extra width of the
  // landscape grid, from the portrait geometry remembered at their first adjustment; the soPaisagem objects
  // show only in landscape. The book keeps the geometry: it outlives a kit made again between runs.
  struct AjustePaisagem {
    String Nome;
    bool Esquerda;  // moves its left edge; otherwise widens
  };
  using GeometriaRetrato = std::map<String, std::pair<int, int>>;
  static void AjustarPaisagem(TnrwReport* rep, bool paisagem, const std::vector<AjustePaisagem>& ajustes,
                              const std::vector<String>& soPaisagem, GeometriaRetrato& retrato);

  // --- Page events ---
  // The page header's numbering (before section 1): a sheet from the service on numbered pages, empty
  // texts on the backs when only fronts are numbered.
  void NumerarPagina();
  // Terms at a page end. lastPeriodDone: the establishment's last period has been printed (the closing term of
  // its last book, once, when the policy takes it from the page end).
  void DoAfterPage(bool lastPeriodDone);

  // --- Terms ---
  void ImprimirTermo(int tipoTermo, int numLivro, int numFolha);
  void ConfigurarTermo(int tipoTermo, int numLivro, int numFolha);
  // The closing term on the sheet after the last one the service gave (inline registers included): the sheet
  // is taken from the numbering, so it is recorded and the next print continues after it.
  void ImprimirTermoEncerramento();
  // A term asked for now would print.
  bool TermoImprimivel() const;

  // --- Month book break and special pages ---
  // After a period, with the period table on the next row (nextPeriodEnd: its DataFinal).
  bool ExisteOutroLivro(TDateTime nextPeriodEnd);
  // CONTROLELIVRO.INCLIVROMES of the establishment and book type lists the month.
  bool LivroQuebraNoMes(int mes);
  void ImprimirEspacoReservado(TDateTime nextPeriodEnd);
  // passos: the diagonal lines on each side of the title when a book counts them itself (-1: the policy's).
  void ImprimirPeriodoSemMovimentacao(bool reservado, int passos = -1);
  // The same page on other sections than the policy's, for a book whose layout models number their sections
  // differently: the diagonal's section, its first line and number of lines, the closing section (0 none).
  void AjustarPaginaSemMovimento(int secao, int primeiroPasso, int passos, int fechamento);

  // --- Messages and recording ---
  // After each establishment: the warnings about a missing numbering set-up (none for a book printed inside
  // another on the outer book's type, none for an establishment that printed nothing).
  void VerifNumeracaoLivro();
  // " : Não foi efetuada a apuração " + the policy's tax (IPI: "do IPI") + " no período (d1 a d2)".
  void AvisoPeriodoNaoApurado(TDateTime d1, TDateTime d2, bool ipi = false);
  // After the last establishment: records the numbering when asked, on the book's own type, on the single
  // or the drawing pass (every pass with RecordEveryPass).
  void AtualizarControleLivro();
  // End of a pass: the service is freed on the book's own type; the table and the terms on the drawing pass.
  void FinalizarPassagem();
  void LiberarTudo();

  String FormatarValor(double valor, bool zeroComoTexto) const;

  bool Continuo() const;
  // A page end, except in continuous printing.
  void ForcarFimPagina();

  // Panel rules of the terms parameters (enable the signatures with the terms, the accountant code with
  // his signature): LegalBookPanel's.
  static void DoParamChange(TnpqPowerParam* params, TnpqParamItem* item, bool comDataEncExercSocial);

 private:
  bool Drawing() const;

  TnrwBaseDll& FBook;
  LegalBookPolicy FPolicy;
  TnDMControleLivro* FDMControleLivro = nullptr;
  std::unique_ptr<TnClientDataSet> FConfigLivro;
  TnDMReport* FDMRepAE = nullptr;
  bool FNumeracaoAusente = false;
  bool FRecusado = false;
};
