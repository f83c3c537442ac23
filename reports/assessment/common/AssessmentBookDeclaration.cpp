// The declaration books' period, CFOP movement, AP quadros and complementary information, and ST and DIFAL/FCP
// pages on the sections of the model printed.
#include "reports/assessment/common/AssessmentBookDeclaration.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"

namespace assessment {

namespace {

// Prints a declaration book's period: the CFOP movement first, then the assessment quadros, then
// the complementary information, with the ST and DIFAL/FCP pages as a separate step, one page
// start per state. The rows come from cursors of the calculation module, which must already hold
// the period's figures. Most section numbers come from S(), so the same steps serve the graphic
// and the text model. Values reach the page through report parameters that keep their last
// content, so the order of setting, printing and clearing them matters throughout. The AOld fields
// hold the row just read while its cursor already stands on the next one.
const char* const kEntradasSaidas = "E N T R A D A S / S A Í D A S";

}  // namespace

const SecoesDeclaracao& SecoesGrafico() {
  static const SecoesDeclaracao s{.Cabecalho = 8,
                                  .Regua = 12,
                                  .Linha = 9,
                                  .FimBloco = 12,
                                  .DepoisEntradas = 13,
                                  .Sonda = 18,
                                  .TituloQuadro = {10, 12},
                                  .LinhaQuadro = 11,
                                  .FimQuadro = 12,
                                  .FimApuracao = {12},
                                  .AntesEstado = 12,
                                  .SemMovimentoLinha = 17,
                                  .SemMovimentoPassos = 24,
                                  .SemMovimentoPrimeiro = 2,
                                  .SemMovimentoFecho = 12,
                                  .InfoCabecalho = 15,
                                  .InfoLinha = 16};
  return s;
}

// A role left at 0 switches its step off: this model has no room probe, no section after the
// entries and no closing rule on the page without movement. The section lists may differ in length
// between the models: a quadro title takes one section here and two in the graphic model, the end
// of the assessment two here and one there.
const SecoesDeclaracao& SecoesTexto() {
  static const SecoesDeclaracao s{.Cabecalho = 9,
                                  .Regua = 15,
                                  .Linha = 10,
                                  .FimBloco = 12,
                                  .DepoisEntradas = 0,
                                  .Sonda = 0,
                                  .TituloQuadro = {13},
                                  .LinhaQuadro = 14,
                                  .FimQuadro = 15,
                                  .FimApuracao = {12, 15},
                                  .AntesEstado = 14,
                                  .SemMovimentoLinha = 24,
                                  .SemMovimentoPassos = 20,
                                  .SemMovimentoPrimeiro = 1,
                                  .SemMovimentoFecho = 0,
                                  .InfoCabecalho = 20,
                                  .InfoLinha = 21};
  return s;
}

// FDecl is a reference, not a copy, so the LivroDeclaracao passed in must outlive the book.
TAssessmentBookDeclaration::TAssessmentBookDeclaration(TnrwReport* rep, const PerfilLivro& perfil,
                                                       const LivroDeclaracao& livro)
    : TAssessmentBookProvider(rep, perfil, livro.Provedor), FDecl(livro) {}

// --- Run ---

void TAssessmentBookDeclaration::DoBeforeSection(TObject* Sender, int Section) {
  TAssessmentBookProvider::DoBeforeSection(Sender, Section);
  if (Section == 1 && !EhGrafico()) Rep()->SetAjusteTexto(144);
}

// The base method runs first, then the two further cursors are looked up by name in FDM; Cursor
// raises an error naming one that is missing, so a module without them stops here and not in the
// middle of a page.
void TAssessmentBookDeclaration::GetDMsLivro() {
  TAssessmentBookProvider::GetDMsLivro();
  cdsApuracao = Cursor(FDM, "cdsApuracao");
  cdsRecolhimento = Cursor(FDM, "cdsRecolhimento");
}

// The answer is a parameter of the module itself, so it is only meaningful for the period the
// module last ran for. Any value other than "0" lets the period print.
bool TAssessmentBookDeclaration::PeriodoImprimivel() {
  if (FDM->Params()->Param("pExisteApuracao")->GetAsString() != "0") return true;
  AvisoPeriodoNaoApurado(PeriodoDataInicial(), PeriodoDataFinal());
  return false;
}

void TAssessmentBookDeclaration::ImprimirMovimentoEApuracao() {
  ImprimirEntradasSaidas();
  ImprimirApuracao();
  ImprimirInfoCompl();
}

// --- CFOP movement ---

void TAssessmentBookDeclaration::ImprimirEntradasSaidas() {
  if (!FEntradas->IsEmpty()) {
    ImprimirQuadro(FEntradas, true);
    if (FImpMovimento == 1) QuebrarPagina();
  }
  if (!FSaidas->IsEmpty()) {
    ImprimirQuadro(FSaidas, false);
    QuebrarPagina();
  }
  if (!FEntradas->IsEmpty() || !FSaidas->IsEmpty()) return;
  if (FImpMovimento == 1) {
    ImprimirPeriodoSemMovimentacao("E N T R A D A S");
    ImprimirPeriodoSemMovimentacao("S A Í D A S");
  } else {
    ImprimirPeriodoSemMovimentacao(kEntradasSaidas);
  }
}

void TAssessmentBookDeclaration::ValoresMovimento(bool entradas) {
  RepParam("pTipoMovimento", FImpMovimento == 2 ? kEntradasSaidas : entradas ? "E N T R A D A S " : "S A Í D A S");
  RepParam("pTipoOp", entradas ? "Crédito" : "Débito");
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
}

// The end section is printed before the parameters are cleared, and the room for what follows is
// tested last, once the block's full height is on the page.
void TAssessmentBookDeclaration::ImprimirQuadro(TnClientDataSet* ds, bool entradas) {
  const SecoesDeclaracao& s = S();
  ListarQuadroMovimento(ds, entradas);
  RepPrintSection(s.FimBloco);
  LimparParametros();
  // The page end is forced even in continuous print: a block never starts where its heading does not fit.
  if (!Rep()->CanPrintSection(8))
    RepEndOfPage(true);
  else if (FImpMovimento == 2 && entradas && s.DepoisEntradas)
    RepPrintSection(s.DepoisEntradas);
}

// Reads one row ahead: a line is printed when the next row has another code, a subtotal when it
// has another first digit. With rows 1102 of 100, 1102 of 50, 1403 of 30 and 2102 of 20 joined by
// code, it prints 1102 with 150, 1403 with 30, subtotal 180, then 2102 with 20, subtotal 20, and
// the grand total 200. Group totals are reset only at the start of the block, so the rows must
// arrive ordered by code; a group that came back later would print its earlier amounts again.
void TAssessmentBookDeclaration::ListarQuadroMovimento(TnClientDataSet* ds, bool entradas) {
  const SecoesDeclaracao& s = S();
  const ColunasMovimento& c = FLivro.Colunas;
  const bool juntar = !FDecl.UmaLinhaPorRegistro;
  ValoresMovimento(entradas);
  IniciarTotais();
  TRecTotal linha;
  RepPrintSection(s.Cabecalho);
  RepPrintSection(s.Regua);
  TField* codigo = ds->FieldByName(c.Codigo);
  TField* descricao = ds->FieldByName(FDecl.Descricao);
  TField* conta = ds->FieldByName(FDecl.Conta);
  TField* valores[] = {ds->FieldByName(c.Contabil), ds->FieldByName(c.Base),
                       ds->FieldByName(entradas ? c.ImpostoEntradas : c.ImpostoSaidas), ds->FieldByName(c.Isentas),
                       ds->FieldByName(c.Outras)};
  // Indexed by GrupoCFOP. Entry 0 is null because a code of no group has no subtotal, which is why
  // both uses below test the group first; such a line still enters the grand total.
  TRecTotal* grupos[] = {nullptr, &FTotalEstado, &FTotalOutroEstado, &FTotalExterior};
  for (ds->First(); !ds->Eof();) {
    // The row is copied before Next, since the fields follow the cursor. Among joined rows each
    // copy replaces the one before, so the printed account and description are those of the code's
    // last row, while the amounts add up.
    AOldCodCtb = conta->AsInteger();
    AOldCodCFOP = codigo->AsString();
    AOldDescCFOP = descricao->AsString();
    CalcularTotal(linha, {valores[0]->AsFloat(), valores[1]->AsFloat(), valores[2]->AsFloat(), valores[3]->AsFloat(),
                          valores[4]->AsFloat()});
    ds->Next();
    const bool fim = ds->Eof();
    // The end is tested first, so the last code is printed without being compared to a row that
    // does not exist.
    if (fim || !juntar || codigo->AsString() != AOldCodCFOP) {
      LimparParametros();
      RepParam("pCodigoCFOP", AOldCodCFOP);
      RepParam("pDescrCFOP", AOldDescCFOP);
      RepParam("pContaCtb", AOldCodCtb != 0 ? IntToStr(AOldCodCtb) : String());
      ImprimirQuebrando(s.Linha, linha);
      if (const int g = GrupoCFOP(AOldCodCFOP)) CalcularTotal(*grupos[g], linha);
      CalcularTotal(FTotalGeral, linha);
      // Reset only after a printed line; until then the amounts of joined rows stay in it.
      IniciarTotal(linha);
    }
    // The next row's code is read by its digits: a group goes on while they start as this code does.
    const String proxima = fim ? String() : Nutil::LimparStrToInteger(codigo->AsString(), "0");
    if (!fim && Copy(proxima, 1, 1) == Copy(AOldCodCFOP, 1, 1)) continue;
    const int g = GrupoCFOP(AOldCodCFOP);
    // Joined books pass true and get an empty line after each subtotal. For the grand total the
    // flag is inverted: one-line-per-row books get the empty line before it, and joined books get
    // none.
    if (g && ValidarTotal(*grupos[g])) ValidarBanda("***", TextoTotalGrupo(g), "", *grupos[g], s.Linha, juntar);
  }
  if (ValidarTotal(FTotalGeral))
    ValidarBanda("***", entradas ? "Total Geral Entradas" : "Total Geral Saídas", "", FTotalGeral, s.Linha, !juntar);
}

// A description wrapped to three lines prints code and account on the first, text alone on the
// second and the amounts on the third; a single line carries everything. The lines before the last
// show no amounts because the caller cleared the parameters before setting the code and
// description.
void TAssessmentBookDeclaration::ImprimirQuebrando(int secao, const TRecTotal& total) {
  if (FDecl.UmaLinhaPorRegistro) {
    EscreverValores(total);
    RepPrintSection(secao);
    return;
  }
  TStringList linhas;
  linhas.SetText(AOldDescCFOP);
  // An empty description still needs one line, otherwise the loop would not run and the code's
  // amounts would be missing from the page.
  if (linhas.Count() == 0) linhas.Add("");
  if (Length(linhas.Text()) > 38 && Rep()->ObjectNameExists("etiDescrCFOP"))
    Rep()->WrapText(&linhas, Rep()->LabelByName("etiDescrCFOP"), true, true);
  for (int i = 0; i < linhas.Count(); ++i) {
    RepParam("pDescrCFOP", linhas.Strings(i));
    if (i == linhas.Count() - 1) EscreverValores(total);
    // Checked for every wrapped line, so a long description may continue on the next page under a
    // repeated heading.
    VerificarBanda();
    RepPrintSection(secao);
    if (i == 0) {
      RepParam("pContaCtb", "");
      RepParam("pCodigoCFOP", "");
    }
  }
}

// The probe section is only measured. When it no longer fits, the block is closed on the old page
// before the page end, and the heading and rule are repeated on the new one. In continuous print
// and in the text model nothing happens.
void TAssessmentBookDeclaration::VerificarBanda() {
  const SecoesDeclaracao& s = S();
  if (!EhGrafico() || Continuo() || !s.Sonda || Rep()->CanPrintSection(s.Sonda)) return;
  RepPrintSection(s.FimBloco);
  QuebrarPagina();
  RepPrintSection(s.Cabecalho);
  RepPrintSection(s.Regua);
}

// Prints a subtotal or grand total. The band itself goes to the model's line section, while secao
// is used only for the empty line around it. The flag pularLinha puts that line before the total
// in a book of one line per row and after it in the others.
void TAssessmentBookDeclaration::ValidarBanda(const String& codigo, const String& descricao, const String& conta,
                                              const TRecTotal& valor, int secao, bool pularLinha) {
  const SecoesDeclaracao& s = S();
  if (FDecl.UmaLinhaPorRegistro) {
    // The line before the total: an empty quadro line closing a full page (no quadro values of a page before),
    // or an empty movement line.
    if (!Continuo() && EhGrafico() && s.Sonda && !Rep()->CanPrintSection(s.Sonda)) {
      for (const char* nome : {"pTexto", "pValor", "pValor1", "pAuxiliar"}) RepParam(nome, "");
      RepPrintSection(s.LinhaQuadro);
      RepEndOfPage(true);
    } else if (pularLinha) {
      LimparParametros();
      RepPrintSection(secao);
    }
  } else {
    VerificarBanda();
  }
  // Set only now, because the empty line above clears the same parameters.
  RepParam("pDescrCFOP", descricao);
  RepParam("pCodigoCFOP", codigo);
  RepParam("pContaCtb", conta);
  EscreverValores(valor);
  RepPrintSection(s.Linha);
  if (pularLinha && !FDecl.UmaLinhaPorRegistro) {
    LimparParametros();
    RepPrintSection(secao);
  }
}

void TAssessmentBookDeclaration::ImprimirPeriodoSemMovimentacao(const String& titulo) {
  DesenharPeriodoSemMovimentacao(titulo);
  QuebrarPagina();
}

// Ends the current page first, so the drawing starts on a fresh one, and leaves its own page open:
// a caller that needs the page closed uses ImprimirPeriodoSemMovimentacao.
void TAssessmentBookDeclaration::DesenharPeriodoSemMovimentacao(const String& titulo) {
  const SecoesDeclaracao& s = S();
  QuebrarPagina();
  RepParam("pTexto", "");
  RepParam("pTipoMovimento", titulo);
  for (int secao : {8, 12, 17}) RepPrintSection(secao);
  // The first step is passed before the number of steps, the reverse of their order in
  // SecoesDeclaracao; both are plain ints, so a swap would go unnoticed.
  FKit.AjustarPaginaSemMovimento(s.SemMovimentoLinha, s.SemMovimentoPrimeiro, s.SemMovimentoPassos,
                                 s.SemMovimentoFecho);
  FKit.ImprimirPeriodoSemMovimentacao(false);
}

// --- Quadros ---

void TAssessmentBookDeclaration::ImprimirApuracao() {
  const SecoesDeclaracao& s = S();
  RepParam("pTipoMovimento", "");
  cdsApuracao->SetFilter("Tipo <> 1");
  cdsApuracao->SetFiltered(true);
  TField* tipo = cdsApuracao->FieldByName("Tipo");
  TField* descr = cdsApuracao->FieldByName("Descr");
  TField* valor = cdsApuracao->FieldByName("Valor");
  int anterior = 0;
  for (cdsApuracao->First(); !cdsApuracao->Eof();) {
    if (tipo->AsInteger() != anterior) {
      anterior = tipo->AsInteger();
      ImprimirTituloQuadro(anterior);
    }
    RepParam("pTexto", descr->AsString());
    RepParam("pAuxiliar", tipo->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepPrintSection(s.LinhaQuadro);
    cdsApuracao->Next();
    // Only between two quadros: the last one is closed by the FimApuracao sections below.
    if (!cdsApuracao->Eof() && tipo->AsInteger() != anterior) RepPrintSection(s.FimQuadro);
  }
  for (int secao : s.FimApuracao) RepPrintSection(secao);
}

// Types 2, 3 and 4 map to entries 0, 1 and 2. Another type gets an empty title, but its title
// sections are still printed, which also keeps the previous title from showing again.
void TAssessmentBookDeclaration::ImprimirTituloQuadro(int tipo) {
  static const char* const kTitulos[] = {"D É B I T O  D O  I M P O S T O", "C R É D I T O  D O  I M P O S T O",
                                         "A P U R A Ç Ã O  D O S  S A L D O S"};
  ImprimirNomeQuadro(tipo >= 2 && tipo <= 4 ? kTitulos[tipo - 2] : "");
}

// One line per row of the cursor, each parameter fed from its paired column. Without rows only the
// heading is printed.
void TAssessmentBookDeclaration::ImprimirInfoCompl() {
  const SecoesDeclaracao& s = S();
  RepPrintSection(s.InfoCabecalho);
  struct {
    const char* Param;
    const char* Coluna;
  } const colunas[] = {{"pNormal", "ValNormal"},
                       {"pImportacao", "ValImportacao"},
                       {"pDifAliqImob", "ValDifAliqImob"},
                       {"pDifAliqMater", "ValDifAliqMat"},
                       {"pSubsTribut", "ValSubsTrib"}};
  TField* descr = cdsRecolhimento->FieldByName("Descr");
  for (cdsRecolhimento->First(); !cdsRecolhimento->Eof(); cdsRecolhimento->Next()) {
    RepParam("pDetalhamento", descr->AsString());
    for (const auto& c : colunas) RepParam(c.Param, FormatarValor(cdsRecolhimento->FieldByName(c.Coluna)->AsFloat()));
    RepPrintSection(s.InfoLinha);
  }
}

// The threshold counts the description's own characters: one of exactly the limit is not wrapped.
void TAssessmentBookDeclaration::ImprimirTextoQuebrando(const String& texto) {
  TStringList linhas;
  linhas.Add(texto);
  const int limite = FPerfil.LimiteQuebraST;
  // A limit of 0 wraps every text and a negative one wraps none. The label gives the width, so a
  // layout without it prints the text on one line.
  if ((limite == 0 || (limite > 0 && Length(texto) > limite)) && Rep()->ObjectNameExists(FPerfil.EtiquetaQuebraST))
    Rep()->WrapText(&linhas, Rep()->LabelByName(FPerfil.EtiquetaQuebraST), true, true);
  for (int i = 0; i < linhas.Count(); ++i) {
    RepParam("pTexto", linhas.Strings(i));
    // The caller sets the values beforehand; they go out with the first line and are then blanked
    // so that continuation lines do not repeat them.
    if (i > 0)
      for (const char* nome : {"pValor", "pAuxiliar", "pValor1"}) RepParam(nome, "");
    RepPrintSection(S().LinhaQuadro);
  }
}

// --- ST and DIFAL/FCP ---

void TAssessmentBookDeclaration::ImprimirSubTributEDifalFCP() {
  CarregarModulosST();
  std::unique_ptr<TStringList> ufs(
      Nfissfuncoes_u::AgruparListasString(ListaUF(FDMSubstTrib), ListaUF(FDMDifalFCP), FPerfil.Estado));
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    if (Rep()->CanPrintSection(12)) {
      // The text model's separator is a quadro line: an empty one, not the last line printed again.
      for (const char* nome : {"pTexto", "pValor", "pValor1", "pAuxiliar"}) RepParam(nome, "");
      RepPrintSection(S().AntesEstado);
    }
    QuebrarPagina();
    ImprimirSubstituicaoTributaria(FDMSubstTrib, uf);
    ImprimirApuracaoDIFALFCP(FDMDifalFCP, uf);
  }
}

// The caller has already set pValor, so it is left alone. The other two are cleared because
// pAuxiliar would otherwise still hold the type of the last assessment row.
void TAssessmentBookDeclaration::ImprimirLinhaQuadro(const String& texto, bool) {
  RepParam("pAuxiliar", "");
  RepParam("pValor1", "");
  ImprimirTextoQuebrando(texto);
}

// Serves both the assessment quadros and the ST and DIFAL/FCP ones, so a change here shows in all
// of them.
void TAssessmentBookDeclaration::ImprimirNomeQuadro(const String& titulo) {
  RepParam("pTipoResumo", titulo);
  for (int secao : S().TituloQuadro) RepPrintSection(secao);
}

}  // namespace assessment
