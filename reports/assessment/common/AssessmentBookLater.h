// What the fourteen later-generation ICMS assessment books share: the run over the establishments and their
// assessed periods on the legal-book kit, the CFOP movement with its subtotals and the page of a period without
// movement, the ST and DIFAL/FCP pages of every state involved, a quadro block and a list of state debits.
// A book is a profile record (what it differs in as data) and the hooks of its own quadros.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reports/assessment/common/AssessmentBook.h"

class TnCabecalhoRelatorio;

namespace assessment {

enum class TituloST { Simples, Espacado };
// How a movement line prints: bold totals in the graphic model and, when a quadro title no longer fits twice, the
// closing rule and a page end first; bold totals in every model and no quadro test; plain, no quadro test.
enum class BandaMovimento { Padrao, NegritoSempre, SemEstilo };

// How often a page that starts inside the state debits repeats their title under its header.
enum class TituloDebitos { Sempre, UmaVez, Nunca };

// What a later book differs in, one record per book (the defaults are the DF book's).
struct PerfilLivro {
  const char* Estado = "";  // the book's state: the own state of the ST and DIFAL/FCP state list
  // The range check (raised before the numbering question) and, when set, the messages of a date that is no
  // date (otherwise a message naming the parameter).
  const char* MensagemDatas = "A data inicial deve ser inferior a data final.";
  const char* MensagemDataInicialInvalida = nullptr;
  const char* MensagemDataFinalInvalida = nullptr;
  bool AvisarDiasIniciais = false;     // the days of the range before the first assessed period are warned
  bool SubstituicaoTributaria = true;  // the ST and DIFAL/FCP pages are printed
  bool STSobPedido = false;            // the ST quadros only with "pImprimirApuracaoST" 1 (DIFAL/FCP always)
  // The movement comes from the state's own module (AssessmentBookProvider), not from the lines provider.
  bool MovimentoDoModulo = false;
  BandaMovimento Banda = BandaMovimento::Padrao;
  TituloST Titulos = TituloST::Simples;
  bool TitulosPeloEstadoDoLivro = false;  // the titles' own state is Estado, not "pEstado"
  int SecReguaTituloST = 0;               // a rule printed after each ST or DIFAL/FCP title; 0 none
  // An ST or DIFAL/FCP line is wrapped to this label when its text with its line break is longer than the
  // limit; 0 always, -1 never.
  int LimiteQuebraST = 95;
  const char* EtiquetaQuebraST = "pTexto";
  const char* TotalNoEstado = "Total No Estado";
  // Sections: the movement's heading, column titles and lines; a quadro's title, lines and rule; the page of
  // a period without movement (its text line and the number of its diagonal steps); the state debits' title and
  // lines; the closing rule of a block.
  int SecMovimentoCabecalho = 8, SecMovimentoTitulos = 14, SecMovimentoLinha = 9;
  int SecQuadroTitulo = 10, SecQuadroLinha = 11, SecQuadroRegua = 12;
  int SecSemMovimento = 13, LinhasSemMovimento = 24;
  int SecDebitoTitulo = 19, SecDebitoLinha = 20, SecFechamento = 21;
  TituloDebitos RepetirTituloDebitos = TituloDebitos::Sempre;
  // A movement line gathers the next rows whose codes agree with its own in their first four characters (otherwise
  // only a row whose code cuts to the line's whole code).
  bool LinhaPelosQuatroDigitos = false;
  // The heads line under a quadro title: text, auxiliary and value columns.
  const char* CabecalhoTexto = "Descrição";
  const char* CabecalhoAuxiliar = "";
  const char* CabecalhoValor = "Valor";
  // Items of a quadro whose amount goes to the auxiliary column (code ranges, bounds included).
  std::vector<std::pair<int, int>> CodigosAuxiliares = {};
  // The blanks before an other operation's observation under its quadro line.
  int RecuoOutrasOperacoes = 4;
  // The modules (and the book's own) made in the first pass of a two-pass print serve the drawing pass, which
  // frees them; otherwise every pass makes and frees its own.
  bool ModulosEntrePassagens = false;
};

// The record of the book of a state ("DF", "BA"...); raises for a state without a later-generation book.
const PerfilLivro& Perfil(const String& estado);

// Which block a new page repeats under its page header.
enum CabecalhoLater { chNenhum = 0, chMovimento = 1, chDebitos = 7, chQuadro = 8 };

class TAssessmentBookLater : public TAssessmentBook {
 public:
  TAssessmentBookLater(TnrwReport* rep, const PerfilLivro& perfil);
  ~TAssessmentBookLater() override;
  void ImprimirInterno() override;

 protected:
  // --- The book's hooks ---
  // Its own modules, after the shared ones; its cursors and modules freed at the end of every pass.
  virtual void CriarModulosLivro() {}
  virtual void LiberarObjetosLivro() {}
  // After the parameters, before the numbering question: what the book refuses to print (raises).
  virtual void VerificarConfiguracao() {}
  // The establishment's own cursors, once its assessed periods are known (whether it has any or not).
  virtual void AbrirCursoresEstabelecimento() {}
  // Before the modules run for the period (the period already set): option objects, the book's own cursors.
  virtual void ConfigurarPeriodoLivro() {}
  // The state's modules run for the period (before the movement), and their cursors taken again.
  virtual void ExecutarDMsLivro() {}
  virtual void GetDMsLivro() {}
  // The period's CFOP movement: by default cdsDetalhe and cdsCFOP of the lines provider run for the period (none
  // when the movement comes from the state's module).
  virtual void CarregarMovimentoCFOP();
  // The other operations of the book's table for the clipped period, listed under their quadro lines; empty when
  // the book has none.
  virtual String GetSQLOutraOperacao() { return ""; }
  // The state's blocks, between the movement and the ST and DIFAL/FCP pages.
  virtual void ImprimirApuracao() = 0;
  // The two sections the report header object is made with.
  virtual std::pair<int, int> SecoesCabecalho() const { return {8, 8}; }
  // What a period prints between its opening term and its ST and DIFAL/FCP pages: the movement, a page end and
  // ImprimirApuracao.
  virtual void ImprimirMovimentoEApuracao();

  // --- Run ---
  // The parameters, the pass state and the range check; a date text that is no date is refused by name.
  void ValidarParams();
  void CriarObjetos();
  void DestruirObjetos();
  void ImprimirEstabelecimento() override;
  void ImprimirPeriodo() override;
  void ExecutarDMs();
  void GetDMs();
  void DoAfterSection(TObject* Sender, int Section) override;
  // The lines provider (created at its first use) run for the establishment over the dates given.
  TnDMPowerParam* ExecutarDMFisco(TDateTime inicio, TDateTime fim);
  // The days of the range before the first assessed period, when the book warns them.
  void VerificarPeriodoInicial();

  // --- CFOP movement ---
  virtual void VerificarPeriodoSemMovimento();
  // The period has movement of either side (whatever filter its cursors hold).
  virtual bool PeriodoComMovimento();
  virtual void ImprimirPeriodoSemMovimentacao(const String& movimento);
  virtual void ListarEntradas() { ListarLado(true); }
  virtual void ListarSaidas() { ListarLado(false); }
  virtual void ListarLado(bool entradas);
  // The exits' heading: with each side on its own pages a page of their own; otherwise their heading under the
  // entries of the same page, or a new page when it would not fit.
  void IniciarSaidas(bool entradasComLinhas);
  // 1 the state (first digit 1 or 5), 2 other states (2 or 6), 3 abroad (3 or 7), 0 none.
  static int GrupoCFOP(const String& codigo);
  TRecTotal* TotalDoGrupo(int grupo);
  // The subtotal line of the CFOP's group, when its amounts add up to more than zero.
  void FecharGrupo(const String& codigo);
  void ImprimirTotalGeral(bool entradas);
  // valores: the last line shows the amounts.
  void ImprimirBanda(const String& codigo, const String& descricao, const TRecTotal& valor, int secao,
                     const String& conta, bool negrito, bool valores = true);
  void IniciarTotais();
  // The five amounts of a movement line.
  void EscreverValores(const TRecTotal& valor);
  // "Total No Estado" (the profile's text), "Total Outro Estado", "Total Exterior" for the groups 1 to 3.
  String TextoTotalGrupo(int grupo) const;

  // --- Quadros and state debits ---
  // The profile's heads under the title (bold in the graphic model unless plain), the page ended first when the
  // title, the rule and that many lines no longer fit; then the header-repeat code given (by default a new page
  // repeats nothing).
  void ImprimirTituloApuracao(const String& titulo, int cabecalhoDepois = chQuadro, bool negrito = true,
                              int linhas = 1);
  // A quadro of the state's module: the title block (for an empty cursor too, unless vazioSemTitulo), one line per
  // row with the text and amount given, what the book prints under each line (DepoisDaLinhaQuadro), and the
  // closing rule after the last row.
  void ImprimirQuadro(TnClientDataSet* ds, const String& titulo, TField* texto, TField* valor);
  void ImprimirQuadro(TnClientDataSet* ds, const String& titulo, const std::function<String()>& texto, TField* valor,
                      bool vazioSemTitulo);
  virtual void DepoisDaLinhaQuadro(TnClientDataSet* ds) {}
  void ImprimirLinhaApuracao(const String& texto, const String& valor, const String& auxiliar);
  // The item's amount goes to the auxiliary column (the profile's codes).
  bool ColunaAuxiliar(double codigo) const;
  // The other operations of the period (GetSQLOutraOperacao), run at its first period and re-run for the others.
  void CriarCurOutraOperacao();
  // Those of one operation code (or of a range of codes), indented under its quadro line, their amounts in the
  // auxiliary column.
  void ImprimirOutrasOperacoes(int codigo) { ImprimirOutrasOperacoes(codigo, codigo); }
  void ImprimirOutrasOperacoes(int de, int ate);
  // The state debits: a closing rule alone when there are none; otherwise the title (again under each page
  // header while they print, as the profile says, or only under the next one when the code is kept) and one line
  // per row, whose values the book writes.
  void ImprimirDebitosEstaduais(TnClientDataSet* ds, const std::function<void()>& valoresLinha,
                                bool manterCabecalho = false);

  // --- ST and DIFAL/FCP ---
  // The quadros of each state are the family's (ImprimirSubstituicaoTributaria, ImprimirApuracaoDIFALFCP) on
  // these sections, titles and line wraps.
  virtual void ImprimirSubTributEDifalFCP();
  // Both modules run for the period (its own dates by default).
  virtual void CarregarModulosST();
  void ImprimirLinhaQuadro(const String& texto, bool difal) override;
  void FecharQuadroST() override;
  String GetNomeQuadroSTOuDIFAL(const String& uf, int tipo) override;
  void ImprimirNomeQuadro(const String& titulo) override;
  void ImprimirTextoQuebrando(const String& texto);

  const PerfilLivro& FPerfil;
  int FImpMovimento = 0;
  bool FImprimirApuracaoST = false;  // "pImprimirApuracaoST" 1, read when the profile asks for it
  bool FTemMovEntrada = false, FTemMovSaida = false;
  TRecTotal FDetalhe, FTotalEstado, FTotalOutroEstado, FTotalExterior, FTotalGeral;

  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMSubstTrib = nullptr;
  TnDMPowerParam* FDMDifalFCP = nullptr;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> curOutraOper;

 private:
  void LiberarModulosComuns();
  bool FPrimeiroPeriodo = false;
  bool FImpressaoCancelada = false;
  bool FModulosMantidos = false;  // the modules of the first pass are there for the drawing pass
};

}  // namespace assessment
