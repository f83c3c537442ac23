// The legal-book kit: numbering, terms, two passes, book breaks and special pages shared by the books.
#include "host/fiscal/LegalBook.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/LegalBookPanel.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/report/BaseDll.h"
#include "host/report/DMReport.h"
#include "host/report/Ndialogs.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Further than any period a book prints: the end of activity of an establishment still active.
constexpr double kSemFim = 2958465.0;  // 31/12/9999

}  // namespace

// The book is kept by reference and asked for parameters throughout, so it has to outlive the kit.
// The policy is the kit's own copy, which AjustarPaginaSemMovimento may change later.
LegalBook::LegalBook(TnrwBaseDll& book, LegalBookPolicy policy) : FBook(book), FPolicy(std::move(policy)) {}

// LiberarTudo reads "pTipoLivro" to decide who owns the numbering service, so the book must still
// answer parameters when the kit is destroyed.
LegalBook::~LegalBook() { LiberarTudo(); }

bool LegalBook::Drawing() const { return FBook.IsDrawNormal(); }

bool LegalBook::Continuo() const { return FBook.Rep()->CSLContinuo(); }

void LegalBook::ForcarFimPagina() {
  if (!Continuo()) FBook.RepEndOfPage(true);
}

void LegalBook::IniciarPassagem() {
  // Must run before CriarConfigLivro in the same pass: a table created first would make a counting
  // pass look like the drawing one, and no closing term would be recorded.
  FSegundaPassagem = FConfigLivro != nullptr;
  FImprimirTermos = FBook.RepParam("pImprimirTermos") == "1";
  FAtualizarControleLivro = FBook.RepParam("pAtualizarControleLivro") == "1";
  FRelatorioComposto = FBook.RepParam("pRelatorioComposto") == "1";
  FModeloImpressao = StrToIntDef(Trim(FBook.RepParam("ReportFor")), 0);
  // A print that records its numbering holds each book from the moment it reads where the book starts.
  if (FAtualizarControleLivro && EhLivroProprio()) Ndmcontrolelivro_u::BookRecord::Expect();
}

// An empty or unreadable parameter gives the policy's type, which also makes EhLivroProprio true:
// a book is taken as printed on its own unless another type is passed to it.
int LegalBook::TipoLivro() const { return StrToIntDef(Trim(FBook.RepParam("pTipoLivro")), FPolicy.BookType); }

bool LegalBook::EhPaisagem() const { return StrToIntDef(Trim(FBook.RepParam("pOrientacao")), 0) == 1; }

bool LegalBook::ConfirmarAtualizacaoLivro() {
  // Tested before the shortcuts below. The drawing pass would otherwise return true through
  // FSegundaPassagem although the user had already declined.
  if (FRecusado) return false;
  if (!FAtualizarControleLivro || FRelatorioComposto || FSegundaPassagem) return true;
  if (FPolicy.SkipQuestionUnattended && Nutil::EhCloud()) return true;
  // The dialog returns the index of the chosen button, so 0 is "Sim"; any other result cancels the
  // print.
  if (Ndialogs::nMessageDlg(FPolicy.NumberingQuestion, Ndialogs::mtConfirmation, {"Sim", "Não"}, 0, 1, 1) == 0)
    return true;
  FBook.Rep()->MsgMensagem(0, FPolicy.CancelNotice);
  FRecusado = true;
  return false;
}

void LegalBook::CriarControleLivro() {
  // On its own type the book owns the service and frees the previous one before taking another.
  // Inside an outer book the pointer is simply replaced, because the outer book does the freeing.
  if (FDMControleLivro && EhLivroProprio()) {
    delete FDMControleLivro;
    FDMControleLivro = nullptr;
  }
  FDMControleLivro = Ndmcontrolelivro_u::CriarControleLivro();
}

void LegalBook::CriarConfigLivro() {
  if (FConfigLivro) return;
  auto t = std::make_unique<TnClientDataSetMem>();
  t->FieldDefs().Add("CodigoEmpresa", ftInteger);
  t->FieldDefs().Add("CodigoEstab", ftInteger);
  t->FieldDefs().Add("DataPeriodo", ftDate);
  t->FieldDefs().Add("NumLivro", ftInteger);
  t->FieldDefs().Add("QtdeFolhas", ftInteger);
  t->CreateDataSet();
  t->SetLogChanges(false);
  // The index fields and their order must match the key ImprimirTermo gives to FindNearest. The
  // date comes before the book number, so the rows of an establishment follow the order in which
  // its books closed.
  t->SetIndexFieldNames("CodigoEmpresa;CodigoEstab;DataPeriodo;NumLivro");
  FConfigLivro = std::move(t);
}

void LegalBook::CriarTermo() {
  // The module made in the counting pass is reused by the drawing pass; only FinalizarPassagem or
  // LiberarTudo lets another be created.
  if (FDMRepAE) return;
  const bool grafico = FModeloImpressao == 1;
  String nome = grafico ? FPolicy.TermsPortraitGraphic : FPolicy.TermsPortrait;
  // The portrait name is chosen first and replaced only when the policy has a landscape one. For
  // example, a landscape graphic print with an empty TermsLandscapeGraphic still uses
  // TermsPortraitGraphic.
  if (EhPaisagem()) {
    const String& paisagem = grafico ? FPolicy.TermsLandscapeGraphic : FPolicy.TermsLandscape;
    if (!paisagem.empty()) nome = paisagem;
  }
  TComponent* m = Nutilform::CriarDMNovo(nome, nullptr);
  FDMRepAE = dynamic_cast<TnDMReport*>(m);
  if (!FDMRepAE) {
    // The module was created without an owner and FDMRepAE is null here, so it has to be destroyed
    // before the exception or nothing would ever free it.
    Nutilform::DestruirDMDefinitivo(m);
    throw Exception("Módulo " + nome + " não é um relatório");
  }
}

TDateTime LegalBook::InicioAtividade(const TField* field) {
  // A missing start becomes day zero, earlier than the periods a book prints, so it never narrows
  // a range.
  if (!field || field->IsNull()) return TDateTime(0);
  return field->AsDateTime();
}

TDateTime LegalBook::FimAtividade(const TField* field) {
  if (!field || field->IsNull()) return TDateTime(kSemFim);
  TDateTime d = field->AsDateTime();
  // A stored zero date counts as empty too. Returned as it is, it would place the end of activity
  // before every period and exclude the establishment.
  return d == 0 ? TDateTime(kSemFim) : d;
}

bool LegalBook::AtivoEntre(TDateTime inicio, TDateTime fim) const {
  TnClientDataSet* main = FBook.DataSet();
  if (!main || main->IsEmpty()) return true;
  // Two ranges overlap when each starts no later than the other ends, with both limits included.
  // Activity starting on 15/03 overlaps 01/03 to 31/03, but not 01/02 to 28/02. With no current
  // establishment the answer is true.
  return InicioAtividade(main->FindField("DataInicioAtiv")) <= fim &&
         FimAtividade(main->FindField("DataEncerAtiv")) >= inicio;
}

void LegalBook::CalcularPeriodoTermo(TnClientDataSet* main, TDateTime dataInicial, TDateTime dataFinal) {
  FPeriodoTermoIni = dataInicial;
  FPeriodoTermoFim = dataFinal;
  if (!main || main->IsEmpty()) return;
  const TDateTime inicio = InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fim = FimAtividade(main->FindField("DataEncerAtiv"));
  // The range can only shrink. For a print of 01/01 to 31/12 and an establishment that started on
  // 10/03 and is still active, the terms state 10/03 to 31/12.
  if (inicio > FPeriodoTermoIni) FPeriodoTermoIni = inicio;
  if (fim < FPeriodoTermoFim) FPeriodoTermoFim = fim;
}

void LegalBook::IniciarEstabelecimento(int empresa, int estab, TDateTime dataInicial, TDateTime dataFinal) {
  if (FDMControleLivro) {
    FDMControleLivro->SetTipoLivro(TipoLivro());
    FDMControleLivro->SetCodigoEmpresa(empresa);
    FDMControleLivro->SetCodigoEstab(estab);
    // A book printed inside another numbers on the outer book's range: the sheets continue from the history
    // before that range, and the outer book records it.
    if (EhLivroProprio()) {
      FDMControleLivro->SetDataInicial(dataInicial);
      FDMControleLivro->SetDataFinal(dataFinal);
    }
  }
  // With zero pages counted, the next page is a front and takes a sheet. Clearing FLivroAberto
  // keeps a book left open by the previous establishment from being closed under this one.
  FLivAtual = 0;
  FTotPagina = 0;
  FLivroAberto = false;
}

void LegalBook::FiltrarPeriodosAtividade(TnClientDataSet* periodos, const String& campoInicial,
                                         const String& campoFinal) {
  TnClientDataSet* main = FBook.DataSet();
  String filtro;
  if (main && !main->IsEmpty()) {
    const TDateTime inicio = InicioAtividade(main->FindField("DataInicioAtiv"));
    const TDateTime fim = FimAtividade(main->FindField("DataEncerAtiv"));
    // A period is kept when it ends on or after the start of activity and begins on or before its
    // end. Each limit is added only when it exists: a start of 10/03/2020 with no end filters on
    // campoFinal alone.
    if (inicio.Value > 0) filtro = campoFinal + " >= '" + DateToStr(inicio) + "'";
    if (fim.Value < kSemFim) filtro += (filtro.empty() ? "" : " and ") + campoInicial + " <= '" + DateToStr(fim) + "'";
  }
  // Set even when empty, so that the limits of the previous establishment do not stay on the
  // table.
  periodos->SetFilter(filtro);
  periodos->SetFiltered(!filtro.empty());
}

void LegalBook::FimEstabelecimento(bool verificarNumeracao) {
  // The last period's page end closes the book only when that period was the table's last: periods skipped
  // after it (a regime, no movement of their own) leave the book open here.
  if (FLivroAberto && !FTermo) {
    ImprimirTermoEncerramento();
    ForcarFimPagina();
  }
  if (verificarNumeracao) VerifNumeracaoLivro();
}

void LegalBook::NumerarPagina() {
  const bool escrever = Drawing() || FPolicy.NumbersInCountingPass;
  // FTotPagina counts the sides already started, so an even value means a front. When only fronts
  // are numbered, sides 0, 2 and 4 take a sheet and sides 1 and 3 get empty texts.
  if (FDMControleLivro && (FDMControleLivro->GetImpressaoTodasPaginas() || FTotPagina % 2 == 0)) {
    // The sheet is taken in the counting pass as well, even when its text is not written, because
    // the closing terms recorded in that pass depend on these numbers.
    FDMControleLivro->PegarLivroFolha(FLivAtual, FFolhaAtual, FPeriodoFinal);
    if (FPolicy.PageNumberIsSheet) FBook.Rep()->SetPageNo(FFolhaAtual);
    if (escrever) {
      FBook.RepParam("pNumLivro", "Livro: " + FormatFloat("0000", FLivAtual));
      FBook.RepParam("pNumFolha", FDMControleLivro->DescricaoFolha + ": " + FormatFloat("0000", FFolhaAtual));
    }
  } else if (escrever) {
    FBook.RepParam("pNumFolha", "");
    FBook.RepParam("pNumLivro", "");
  }
  // Counted after the parity test above; moving it up would number the backs instead of the
  // fronts.
  ++FTotPagina;
  // The text models start their pages lower on the sheet.
  if (FPolicy.TextModelValue > 0 && (FPolicy.TextModelEveryModel || FModeloImpressao == 2))
    FBook.Rep()->SetValorModeloTexto(FPolicy.TextModelValue);
}

void LegalBook::DoAfterPage(bool lastPeriodDone) {
  // ImprimirTermo forces page ends of its own. While FTermo is set they return here at once, so a
  // term cannot start another term.
  if (!FImprimirTermos || FTermo) return;
  if (lastPeriodDone && FPolicy.LastClosingAtPageEnd) {
    // Every page end after the last period finds the cursor exhausted: only the first closes the book.
    if (!FLivroAberto) return;
    ImprimirTermoEncerramento();
  } else {
    // The book is full when the last sheet taken equals its capacity: with QtdeFolhasLivro at 50,
    // the page end of sheet 50 closes it and opens the next. A break requested by
    // ImprimirEspacoReservado through FQuebrarLivro follows the same path.
    const bool cheio = FDMControleLivro && FFolhaAtual == FDMControleLivro->QtdeFolhasLivro;
    if (!cheio && !FQuebrarLivro) return;
    ImprimirTermoEncerramento();
    // The zeros stand in for values not known yet; in the drawing pass ImprimirTermo replaces them
    // with the recorded book and sheet numbers.
    ImprimirTermo(1, 0, 0);
    FQuebrarLivro = false;
  }
  ForcarFimPagina();
}

// FImpressaoReservado holds terms back while a reserved page prints, since the page end forced for
// that page also reaches DoAfterPage.
bool LegalBook::TermoImprimivel() const { return FImprimirTermos && FDMRepAE && !FImpressaoReservado; }

void LegalBook::ImprimirTermoEncerramento() {
  if (!TermoImprimivel()) return;
  // These are the values used when there is no numbering service: after sheet 37 the term goes on
  // 38. With a service, TakeTermSheet has the final word and the result is stored back, so later
  // pages number from it.
  int livro = FLivAtual, folha = FFolhaAtual + 1;
  if (FDMControleLivro) {
    FDMControleLivro->TakeTermSheet(livro, folha);
    FLivAtual = livro;
    FFolhaAtual = folha;
  }
  ImprimirTermo(2, livro, folha);
}

void LegalBook::ImprimirTermo(int tipoTermo, int numLivro, int numFolha) {
  if (!TermoImprimivel()) return;
  FLivroAberto = tipoTermo == 1;
  // The guard lowers FTermo on every way out, exceptions included. Left raised, it would silence
  // all later terms and the closing in FimEstabelecimento.
  struct Flag {
    bool& f;
    explicit Flag(bool& b) : f(b) { f = true; }
    ~Flag() { f = false; }
  } termo(FTermo);
  // Ends the page in progress so that the term starts on its own. It has to come after FTermo is
  // raised.
  ForcarFimPagina();
  TnClientDataSet* main = FBook.DataSet();
  const int empresa = main ? main->FieldByName("CodigoEmpresa")->AsInteger() : 0;
  const int estab = main ? main->FieldByName("CodigoEstab")->AsInteger() : 0;
  if (tipoTermo == 1 && FSegundaPassagem && FConfigLivro) {
    // The counting pass recorded every closing term: the opening of a book states what its closing will.
    numLivro = FLivAtual + 1;
    numFolha = 0;
    // FindNearest stops at the first key not below the one given. After book 2 closes on 31/01,
    // searching for 31/01 and book 3 skips the row of book 2 and reaches, say, book 3 closed on
    // 30/06 with 50 sheets. The company and establishment are compared because the nearest row may
    // belong to the next establishment; then book FLivAtual + 1 with 0 sheets stays.
    if (FConfigLivro->FindNearest({empresa, estab, FPeriodoFinal, FLivAtual + 1}) && !FConfigLivro->Eof() &&
        FConfigLivro->FieldByName("CodigoEmpresa")->AsInteger() == empresa &&
        FConfigLivro->FieldByName("CodigoEstab")->AsInteger() == estab) {
      numLivro = FConfigLivro->FieldByName("NumLivro")->AsInteger();
      numFolha = FConfigLivro->FieldByName("QtdeFolhas")->AsInteger();
    }
  }
  // Only the counting pass writes rows. The drawing pass prints the same closing terms and would
  // otherwise duplicate them.
  if (tipoTermo == 2 && !FSegundaPassagem && FConfigLivro) {
    FConfigLivro->Append();
    FConfigLivro->FieldByName("CodigoEmpresa")->SetAsInteger(empresa);
    FConfigLivro->FieldByName("CodigoEstab")->SetAsInteger(estab);
    FConfigLivro->FieldByName("DataPeriodo")->SetAsDateTime(FPeriodoFinal);
    FConfigLivro->FieldByName("NumLivro")->SetAsInteger(numLivro);
    FConfigLivro->FieldByName("QtdeFolhas")->SetAsInteger(numFolha);
    FConfigLivro->Post();
  }
  ConfigurarTermo(tipoTermo, numLivro, numFolha);
  FBook.RepInterno(FDMRepAE);
  // The side count restarts with the next book, so its first page is a front and takes a sheet.
  if (tipoTermo == 2) FTotPagina = 0;
}

// The term module has its own parameters, so everything it prints is copied here before each run.
// The dates come from CalcularPeriodoTermo, which must have run for the current establishment.
void LegalBook::ConfigurarTermo(int tipoTermo, int numLivro, int numFolha) {
  if (!FDMRepAE) return;
  TnpqPowerParam* p = FDMRepAE->GetParams();
  TnClientDataSet* main = FBook.DataSet();
  p->Param("pTermo")->SetValue(IntToStr(tipoTermo));
  p->Param("pTipoLivro")->SetValue(FBook.RepParam("pTipoLivro"));
  p->Param("pNumeroLivro")->SetValue(IntToStr(numLivro));
  p->Param("pNumeroFolha")->SetValue(IntToStr(numFolha));
  p->Param("pDataInicial")->SetValue(DateToStr(FPeriodoTermoIni));
  p->Param("pDataFinal")->SetValue(DateToStr(FPeriodoTermoFim));
  p->Param("pAssinCont")->SetValue(FBook.RepParam("pAssinCont"));
  p->Param("pCodigoCont")->SetValue(FBook.RepParam("pCodigoCont"));
  p->Param("pAssinSocio")->SetValue(FBook.RepParam("pAssinSocio"));
  p->Param("pCodigoEmpresa")->SetValue(main ? main->FieldByName("CodigoEmpresa")->AsString() : "");
  p->Param("pCodigoEstab")->SetValue(main ? main->FieldByName("CodigoEstab")->AsString() : "");
  if (FPolicy.SendDataEncExercSocial) p->Param("pDataEncExercSocial")->SetValue(FBook.RepParam("pDataEncExercSocial"));
}

bool LegalBook::ExisteOutroLivro(TDateTime nextPeriodEnd) {
  if (!FPolicy.MonthBookBreak) return false;
  const int novoMes = MonthOf(nextPeriodEnd);
  // Periods ending in the same month never break the book. Going from 31/03 to 30/04, the question
  // is whether month 4 is listed.
  if (MonthOf(FPeriodoFinal) == novoMes) return false;
  return LivroQuebraNoMes(novoMes);
}

bool LegalBook::LivroQuebraNoMes(int novoMes) {
  TnClientDataSet* main = FBook.DataSet();
  if (!main) return false;
  const String where = Nutil::ValorParaSQL(main->FieldByName("CodigoEmpresa"), "=", true) + " and " +
                       Nutil::ValorParaSQL(main->FieldByName("CodigoEstab"), "=", true) + " and " +
                       "TIPOLIVRO = " + Nutil::ValorParaSQL(Variant(TipoLivro()), ftInteger) + " and ANEXO = 0";
  Variant v;
  // Uses the shared query module when there is one, otherwise a temporary one on the shared
  // connection that lives only for this lookup.
  if (nDMSQLDataSet) {
    v = nDMSQLDataSet->PegarValorCampo("CONTROLELIVRO", "INCLIVROMES", where);
  } else {
    TnDMSQLDataSet local(nullptr, nDMConexao);
    v = local.PegarValorCampo("CONTROLELIVRO", "INCLIVROMES", where);
  }
  if (v.IsNull() || v.IsEmpty()) return false;
  // Separators around both the list and the month make the match exact: "1; 10" becomes ";1;10;",
  // where month 1 is found as ";1;" and month 0 is not found inside 10. No record or an empty
  // field means no break.
  const String lista = ";" + StringReplace(v.AsString(), " ", "", rfReplaceAll) + ";";
  return Pos(";" + IntToStr(novoMes) + ";", lista) > 0;
}

void LegalBook::ImprimirEspacoReservado(TDateTime nextPeriodEnd) {
  // The answer stays in FQuebrarLivro until the next page end, where DoAfterPage prints the two
  // terms and clears it. This call must therefore come before that page end.
  FQuebrarLivro = OnExisteOutroLivro ? OnExisteOutroLivro(nextPeriodEnd) : ExisteOutroLivro(nextPeriodEnd);
  // An odd count means the last page was a front whose back is still blank. After 3 pages in
  // front-and-back printing, the fourth becomes the reserved page; when the book breaks here, none
  // is printed.
  if (FPolicy.ReservedPage && !FQuebrarLivro && FDMControleLivro && FDMControleLivro->GetFrenteVerso() &&
      FTotPagina % 2 == 1) {
    struct Flag {
      bool& f;
      explicit Flag(bool& b) : f(b) { f = true; }
      ~Flag() { f = false; }
    } reservado(FImpressaoReservado);
    ForcarFimPagina();
    if (OnPaginaSemMovimento)
      OnPaginaSemMovimento(true);
    else
      ImprimirPeriodoSemMovimentacao(true);
  }
  // With terms, the count restarts at the closing term instead; without them each period starts
  // again on a front.
  if (!FImprimirTermos) FTotPagina = 0;
}

// Draws a diagonal of "**" marks by printing the same section repeatedly with more leading spaces
// each time, puts the title in the middle, and carries the diagonal on below it.
void LegalBook::ImprimirPeriodoSemMovimentacao(bool reservado, int passos) {
  TnrwReport* rep = FBook.Rep();
  const String& valor = FPolicy.BlankValue;
  FBook.RepParam(valor, "");
  if (OnPaginaEspecial) OnPaginaEspecial();
  const bool paisagem = EhPaisagem();
  const bool grafico = FModeloImpressao == 1;
  auto shapes = [&](bool visible) {
    for (const String& s : FPolicy.BlankShapes)
      if (rep->ObjectNameExists(s)) rep->ShapeByName(s)->SetVisible(visible);
  };
  // By default the shapes show in portrait and hide in landscape; BlankShapesHiddenInPortrait
  // reverses that. Names the layout lacks are skipped, and all the shapes are shown again at the
  // end for the pages that follow.
  if (grafico) shapes(FPolicy.BlankShapesHiddenInPortrait ? paisagem : !paisagem);
  TnpqLabel* label = rep->LabelByName(FPolicy.BlankLabel);
  // The diagonal runs past the page on purpose: the label, which may carry other texts on other pages, cuts it
  // without noting a fault while this page prints.
  struct Clip {
    TnpqLabel* l;
    bool was;
    ~Clip() { l->SetClip(was); }
  } clip{label, label->Clip()};
  label->SetClip(true);
  const int passo = paisagem ? 4 : 3;
  // The caller's count wins, even when it is 0, then a positive policy count, then the default for
  // the orientation. In portrait with the defaults, the 24 lines are indented by 3, 6 and so on up
  // to 72 spaces.
  const int n = passos >= 0 ? passos : FPolicy.BlankSteps > 0 ? FPolicy.BlankSteps : paisagem ? 15 : 24;
  for (int i = FPolicy.BlankFirstStep; i <= n; ++i) {
    FBook.RepParam(valor, String(static_cast<size_t>(passo * i), ' ') + "**");
    FBook.RepPrintSection(FPolicy.BlankSection);
  }
  label->SetAlignment(taCenter);
  if (reservado) {
    label->Font().Size = 12;
    label->Font().Style = fsBold;
    FBook.RepParam(valor, "            E M     B R A N C O            ");
  } else {
    FBook.RepParam(valor, "P E R Í O D O    S E M    M O V I M E N T O");
  }
  // Measured while the parameter still holds the title, since the loop below overwrites it. A
  // 40-character title with BlankOffset 15 gives 55, so the first portrait line after it has 3 *
  // 56 = 168 spaces.
  const int l = Length(FBook.RepParam(valor)) + FPolicy.BlankOffset;
  FBook.RepPrintSection(FPolicy.BlankSection);
  label->SetAlignment(taLeftJustify);
  label->Font().Size = 8;
  label->Font().Style = 0;
  for (int j = 1; j <= n; ++j) {
    FBook.RepParam(valor, String(static_cast<size_t>(passo * (j + l)), ' ') + "**");
    // Lines that no longer fit are dropped, which keeps the second run from spilling onto another
    // page.
    if (rep->CanPrintSection(FPolicy.BlankSection)) FBook.RepPrintSection(FPolicy.BlankSection);
  }
  if ((grafico || FPolicy.BlankClosingEveryModel) && FPolicy.BlankClosingSection > 0 &&
      rep->CanPrintSection(FPolicy.BlankClosingSection))
    FBook.RepPrintSection(FPolicy.BlankClosingSection);
  if (grafico) shapes(true);
}

void LegalBook::AjustarPaginaSemMovimento(int secao, int primeiroPasso, int passos, int fechamento) {
  // The policy itself is changed, so the new sections hold for every later page of this kit until
  // the next call. Zero passos brings back the orientation's default count.
  FPolicy.BlankSection = secao;
  FPolicy.BlankFirstStep = primeiroPasso;
  FPolicy.BlankSteps = passos;
  FPolicy.BlankClosingSection = fechamento;
}

void LegalBook::VerifNumeracaoLivro() {
  // A book printed inside another numbers on the outer book's set-up, which the outer book checks; an establishment
  // that printed nothing has no book to set up.
  if (!EhLivroProprio()) return;
  // Warning only while drawing keeps a two-pass print from giving the same message twice.
  if (!FDMControleLivro || !Drawing() || !FDMControleLivro->TookSheets() || FDMControleLivro->GetExisteNumeracaoLivro())
    return;
  const String prefixo = Xorbfuncoes_u::CriarTextoItemEmpresa(FBook.DataSet(), true);
  FBook.Rep()->MsgMensagem(1,
                           prefixo + " : Não foi encontrada a implantação da numeração das páginas para este livro.");
  if (FAtualizarControleLivro)
    FBook.Rep()->MsgMensagem(
        1, prefixo + " : Adicionada implantação da numeração das páginas para este livro (valores padrão).");
}

void LegalBook::AvisoPeriodoNaoApurado(TDateTime d1, TDateTime d2, bool ipi) {
  const String prefixo = Xorbfuncoes_u::CriarTextoItemEmpresa(FBook.DataSet(), true);
  const String imposto = ipi ? String("do IPI") : FPolicy.UnassessedTax;
  FBook.Rep()->MsgMensagem(1, prefixo + " : Não foi efetuada a apuração " + imposto + " no período (" + DateToStr(d1) +
                                  " a " + DateToStr(d2) + ")");
}

void LegalBook::AtualizarControleLivro() {
  // Needs the service, so it has to run before FinalizarPassagem; after that the pointer is null
  // and nothing is recorded.
  if (!FAtualizarControleLivro || !FDMControleLivro || !EhLivroProprio()) return;
  // A print without terms has no counting pass to skip, so it records at once. With terms,
  // recording waits for the drawing pass unless the policy says otherwise.
  if (FImprimirTermos && !FSegundaPassagem && !FPolicy.RecordEveryPass) return;
  FDMControleLivro->InserirPeriodoBanco(FImprimirTermos);
}

void LegalBook::FinalizarPassagem() {
  // The counting pass leaves the table and the terms module for the drawing pass. Dropping the
  // table after drawing also makes the next print begin as a first pass.
  if (Drawing()) {
    FConfigLivro.reset();
    Nutilform::DestruirDMDefinitivo(FDMRepAE);
  }
  // A book printed inside another leaves the service to the outer book.
  if (EhLivroProprio()) {
    delete FDMControleLivro;
  }
  // Cleared in both cases, so every pass has to call CriarControleLivro again before numbering
  // pages.
  FDMControleLivro = nullptr;
}

// Drops everything whatever the pass, unlike FinalizarPassagem, so it also covers a print that
// stopped after counting.
void LegalBook::LiberarTudo() {
  FConfigLivro.reset();
  Nutilform::DestruirDMDefinitivo(FDMRepAE);
  if (FDMControleLivro && EhLivroProprio()) delete FDMControleLivro;
  FDMControleLivro = nullptr;
}

String LegalBook::FormatarValor(double valor, bool zeroComoTexto) const {
  if (FPolicy.EmptyAmountsWhenCounting && !Drawing()) return "";
  // Only an exact zero is treated this way; 0.001 goes through the mask and shows as a rounded
  // zero even when zeroComoTexto is false.
  if (valor == 0) return zeroComoTexto ? "0,00" : "";
  // The limit itself still uses the first mask. Above it the thousands separators go, which leaves
  // room for more digits: 123456789.1 prints as 123456789,10.
  return FormatFloat(valor > FPolicy.LargeAmountLimit ? FPolicy.LargeAmountMask : FPolicy.AmountMask, valor);
}

void LegalBook::PercorrerEstabelecimentos(TnClientDataSet* main, const std::function<void()>& imprimirEstabelecimento,
                                          bool progressoAntes) {
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof();) {
    if (progressoAntes && FBook.Rep()->CSLShowProgress(++feitos, total)) break;
    // The callback works on the current row of main and must leave the cursor there, because the
    // loop advances from wherever it stands.
    imprimirEstabelecimento();
    main->Next();
    if (!progressoAntes && FBook.Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void LegalBook::PrepararDuasPassagens() {
  if (!FBook.Rep()->ObjectNameExists("etiDuasPassagens")) return;
  // Read straight from the parameter because this runs before the report, when IniciarPassagem has
  // not yet filled FImprimirTermos.
  const bool termos = StrToIntDef(Trim(FBook.RepParam("pImprimirTermos")), 0) == 1;
  FBook.RepObjCaption("etiDuasPassagens", termos ? "@PageCount" : "");
}

void LegalBook::AjustarPaisagem(TnrwReport* rep, bool paisagem, const std::vector<AjustePaisagem>& ajustes,
                                const std::vector<String>& soPaisagem, GeometriaRetrato& retrato) {
  rep->SetOrientation(paisagem ? poLandscape : poPortrait);
  const PageSetup& page = rep->Page();
  // The extra width in layout units: with 132 landscape and 96 portrait columns at 5 units each,
  // it is 180, and an object at 400 moves to 580.
  const int delta = (page.Landscape.Columns - page.Portrait.Columns) * page.UnitsPerColumn;
  for (const AjustePaisagem& a : ajustes) {
    if (!rep->ObjectNameExists(a.Nome)) continue;
    TnpqObject* o = rep->GetObjects(rep->GetObjectNameIndex(a.Nome));
    // try_emplace keeps the first geometry stored for a name, so repeated calls start from the
    // same values and the shift never adds up. The first call must therefore find the objects in
    // their portrait positions.
    const auto [left, width] = retrato.try_emplace(a.Nome, o->Left(), o->Width()).first->second;
    if (a.Esquerda)
      o->SetLeft(paisagem ? left + delta : left);
    else
      o->SetWidth(paisagem ? width + delta : width);
  }
  for (const String& nome : soPaisagem)
    if (rep->ObjectNameExists(nome)) rep->GetObjects(rep->GetObjectNameIndex(nome))->SetVisible(paisagem);
}

void LegalBook::DoParamChange(TnpqPowerParam* params, TnpqParamItem* item, bool comDataEncExercSocial) {
  LegalBookPanel::DoParamChange(params, item, comDataEncExercSocial);
}
