// The issuers list of the entries book: the run over the establishments, the numbered page header and the
// reserved page, on the legal-book kit.
#include "reports/listings/IssuerList/IssuerList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Prints, for each establishment, the parties of its entry documents as a numbered annex of a
// legal book. ImprimirInterno settles the period and the numbering question, sets up the book
// control and walks the establishments; ImprimirEstab queries the parties and prints them one by
// one. Page headers come from the before-section event, which numbers the page first, and the kit
// calls back for the reserved page. The kit holds the numbering state throughout, and the
// numbering is recorded only after the walk over the establishments succeeds.
constexpr int kTopo1 = 8, kTopo2 = 9, kTopoGrafico = 10, kFechamento = 11, kEmitente = 12, kReservado = 13;
constexpr int kTipoLivro = 1, kAnexo = 1;

// The columns of the reserved page's lines that stop short of its caption, and those of the closing line that the
// reserved page leaves out.
const char* const kLinhasReservado[] = {"Linha Vertical21", "Linha Vertical22", "Linha Vertical23", "Linha Vertical24"};
const char* const kLinhasFechamento[] = {"Linha Vertical15", "Linha Vertical17", "Linha Vertical18",
                                         "Linha Vertical19"};

LegalBookPolicy PoliticaEmitentes() {
  LegalBookPolicy p;
  p.BookType = kTipoLivro;
  p.MonthBookBreak = false;
  p.PageNumberIsSheet = false;
  p.NumberingQuestion = "Deseja realmente atualizar a numeção dos livros e páginas no Controle dos Livros?";
  p.CancelNotice = "Processo cancelado pelo usuário.";
  return p;
}

// The other columns all belong to the party, so distinct folds its many entries into one row. Both
// dates are included, and the order is by party code, not by name. The four parameters are filled
// by position in ImprimirEstab.
const char* const kSqlEmitentes =
    "select distinct L.CODIGOPESSOA, P.NOMEPESSOA, P.SIGLAESTADO, P.INSCRFEDERAL, P.INSCRESTAD, P.TIPOINSCR, "
    "P.INSCRPROD, P.PRODUTRURAL from LCTOFISENT L, PESSOA P where L.CODIGOPESSOA = P.CODIGOPESSOA and "
    "L.CODIGOEMPRESA = :CodigoEmpresa and L.CODIGOESTAB = :CodigoEstab and L.DATALCTOFIS between :DataInicial and "
    ":DataFinal order by L.CODIGOPESSOA";

}  // namespace

// The callback captures this object and ignores its argument; the kit is a member, so the two end
// together.
TIssuerList::TIssuerList(TnrwReport* rep) : TListing(rep), FKit(*this, PoliticaEmitentes()) {
  // The reserved page is this book's own.
  FKit.OnPaginaSemMovimento = [this](bool) { ImprimePeriodoSemMovimentacao(); };
}

TIssuerList::~TIssuerList() = default;

// The fldPes_ pointers refer to this data set and must not be used afterwards; ImprimirEstab
// fetches them again before printing.
void TIssuerList::ReleaseRun() { curLctoPessoa.reset(); }

void TIssuerList::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  Rep()->MsgConfigurar({"Mensagem"});
  const TnpqPowerParam* params = Rep()->GetParams();
  FDataInicial = StrToDateDef(Trim(params->GetValues("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(params->GetValues("pDataFinal")), TDateTime(0));
  FKit.IniciarPassagem();
  if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
  // Unattended, the question is not asked: the numbering is recorded as the parameter says.
  if (!FKit.ConfirmarAtualizacaoLivro()) return;
  // The value 1 selects the graphic model, which Grafico() tests; a missing or unreadable value
  // gives 0.
  FModoImpressao = StrToIntDef(Trim(params->GetValues("ReportFor")), 0);
  Rep()->OnBeforeSection.Bind(this, &TIssuerList::DoBeforeSection);

  // Declared before the book control is created, so the kit is released even when a later step
  // throws.
  struct Liberar {
    LegalBook& kit;
    ~Liberar() { kit.LiberarTudo(); }
  } liberar{FKit};
  FKit.CriarControleLivro();
  TnDMControleLivro* controle = FKit.ControleLivro();
  controle->SetTipoLivro(kTipoLivro);
  controle->SetDataInicial(FDataInicial);
  controle->SetDataFinal(FDataFinal);
  controle->SetLivroAnexo(kAnexo);
  FKit.FPeriodoFinal = FDataFinal;
  // A walk that returns false leaves the book control without the new numbering.
  if (ForEachEstablishment([this] { return ImprimirEstab(); })) FKit.AtualizarControleLivro();
}

bool TIssuerList::ImprimirEstab() {
  TnClientDataSet* main = DataSet();
  // The kit is told of the establishment before any of its sections print, since the page header
  // numbers the page through it.
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  TnpqPowerParam* params = Rep()->GetParams();
  params->SetValues("pNomeEstab", main->FieldByName("NomeEstab")->AsString());
  const int tipo = main->FieldByName("TipoInscr")->AsInteger();
  // The formatter is given the registration type less one, so a stored 2 goes in as 1.
  params->SetValues("pInscrFed", Xorbfuncoes_u::FormatarInscrFederal(
                                     tipo - 1, main->FieldByName("InscrFederal")->AsString(), FCodigoEmpresa, true));
  params->SetValues("pInscrEstad", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(
                                                                main->FieldByName("InscrEstad")->AsString()));

  listings::OpenOrRefresh(curLctoPessoa, kSqlEmitentes,
                          VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal}));
  TnClientDataSet* c = curLctoPessoa.get();
  // Fetched for every establishment, so the pointers match the data set whether the call above
  // opened it or refreshed it.
  fldPes_CodigoPessoa = c->FieldByName("CODIGOPESSOA");
  fldPes_NomePessoa = c->FieldByName("NOMEPESSOA");
  fldPes_SiglaEstado = c->FieldByName("SIGLAESTADO");
  fldPes_InscrFederal = c->FieldByName("INSCRFEDERAL");
  fldPes_InscrEstad = c->FieldByName("INSCRESTAD");
  fldPes_TipoInscr = c->FieldByName("TIPOINSCR");
  fldPes_InscrProd = c->FieldByName("INSCRPROD");
  fldPes_ProdutRural = c->FieldByName("PRODUTRURAL");

  if (!c->IsEmpty()) {
    for (c->First(); !c->Eof(); c->Next()) {
      // Sets the parameters only; the section itself is printed below, after the page has been
      // closed if need be.
      ImprimirEmitente();
      // In the graphic model the table is closed at the foot of a page and the issuer goes on the next one.
      if (Grafico() && !Continuous() && c->RecNo() > 1 &&
          Rep()->PosicaoY() + Rep()->GetSections(kEmitente)->Height() + Rep()->GetSections(kFechamento)->Height() >
              Rep()->LimiteInferior()) {
        // The test asks for room for the issuer and the closing line together, so the closing line
        // still fits when the next issuer does not. With heights 5 and 3 and a limit of 100,
        // position 92 goes on and 93 closes the page. The first issuer is exempt, as there is no
        // table to close yet.
        RepPrintSection(kFechamento);
        // Ends the page here, so that the issuer printed next opens the following one with its
        // headings.
        Rep()->SetCSLIsPageEnd(true);
      }
      RepPrintSection(kEmitente);
    }
    if (Grafico()) RepPrintSection(kFechamento);
    // Reached only when the establishment had issuers; the reserved page below is asked for either
    // way.
    FKit.VerifNumeracaoLivro();
  }
  // A sheet printed on both sides is not left with its back to the next establishment.
  FKit.ImprimirEspacoReservado(FDataFinal);
  return true;
}

void TIssuerList::ImprimirEmitente() {
  RepParam("pCodigoPessoa", fldPes_CodigoPessoa->AsString());
  RepParam("pNomePessoa", fldPes_NomePessoa->AsString());
  const String uf = fldPes_SiglaEstado->AsString();
  RepParam("pSiglaEstadoPessoa", uf);
  // The producer registration replaces the state one only when both hold, state RS and the rural
  // producer mark "1".
  const bool produtor = uf == "RS" && fldPes_ProdutRural->AsString() == "1";
  RepParam("pInscrEstadPessoa", Xorbfuncoes_u::FormatarInscricaoEstadual(produtor ? fldPes_InscrProd->AsString()
                                                                                  : fldPes_InscrEstad->AsString()));
  // For type 4 the federal number is blanked and the state becomes "EX". This must come after the
  // state was set above, which it overwrites; the choice of state registration still used the
  // stored state.
  if (fldPes_TipoInscr->AsInteger() == 4) {
    RepParam("pInscrFederalPessoa", "");
    RepParam("pSiglaEstadoPessoa", "EX");
  } else {
    RepParam("pInscrFederalPessoa", fldPes_InscrFederal->AsString());
  }
}

void TIssuerList::DoBeforeSection(TObject*, int Section) {
  if (Section != 1) return;
  // Numbers the page before the headings are printed, so they carry its book and sheet.
  FKit.NumerarPagina();
  RepPrintSection(kTopo1);
  RepPrintSection(kTopo2);
  if (Grafico()) RepPrintSection(kTopoGrafico);
}

void TIssuerList::ImprimePeriodoSemMovimentacao() {
  TnrwReport* rep = Rep();
  TnpqPowerParam* params = rep->GetParams();
  // Changes the height by the units given; it is called with -4 and later with 4, so the shapes
  // end as they began.
  auto encurtar = [&](int unidades) {
    for (const char* nome : kLinhasReservado) {
      TnpqShape* s = rep->ShapeByName(nome);
      s->SetHeight(s->Height() + unidades);
    }
  };
  if (Grafico()) encurtar(-4);
  params->SetValues("pNomePessoa", "");
  // Each line moves the marks three blanks to the right, from 3 on the first to 72 on the
  // twenty-fourth.
  for (int i = 1; i <= 24; ++i) {
    params->SetValues("pNomePessoa", String(static_cast<size_t>(3 * i), ' ') + "**");
    RepPrintSection(kReservado);
  }
  TnpqLabel* etiqueta = rep->LabelByName("Etiqueta17");
  // Centred for the caption alone; the marks rely on left alignment, as their blanks set the
  // position.
  etiqueta->SetAlignment(taCenter);
  params->SetValues("pNomePessoa", "     E S P A Ç O     R E S E R V A D O     ");
  // Measured from the parameter, so it has to follow the caption's assignment and precede the next
  // change of it.
  const int n = Length(params->GetValues("pNomePessoa")) + 15;
  RepPrintSection(kReservado);
  etiqueta->SetAlignment(taLeftJustify);
  for (int j = 1; j <= 22; ++j) {
    params->SetValues("pNomePessoa", String(static_cast<size_t>(3 * (j + n)), ' ') + "**");
    // Lines that no longer fit are dropped, so the marks do not run over onto another page.
    if (rep->CanPrintSection(kReservado)) RepPrintSection(kReservado);
  }
  if (!Grafico()) return;
  // The same section closes the ordinary tables, so the shapes hidden for this page are shown
  // again right after it.
  for (const char* nome : kLinhasFechamento) rep->ShapeByName(nome)->SetVisible(false);
  if (rep->CanPrintSection(kFechamento)) RepPrintSection(kFechamento);
  for (const char* nome : kLinhasFechamento) rep->ShapeByName(nome)->SetVisible(true);
  encurtar(4);
}

FISREP_REPORT_CLASS(TIssuerList)
