// The production and stock register, graphic model: the run over establishments on the legal-book kit, the product
// blocks with their continued headings, the page without movement and the observations.
#include "reports/books/StockBookGraphic/StockBookGraphic.h"

#include <tuple>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/Classes.h"
#include "host/rtl/DateUtils.h"
#include "reports/books/common/ServicesBook.h"

namespace StockBookGraphic {

namespace {

// The column rules stop two units short of a block's closing rule.
constexpr int kRecuoLinhas = 2;
// Prints the register in its graphic layout, one establishment after another. ImprimirInterno
// prepares the pass and gives the kit ImprimirEstabelecimento as callback; that method sets the
// period, prints each product with ImprimirProduto and ends with the wrapped observations.
// FTipoCabecalho tells DoAfterSection whether a page header is followed by the product columns or
// by the plain closing section. The stock and observation modules can outlive a pass, so
// LiberarModulos is kept apart from LiberarPassagem, which clears what belongs to one pass.
const char* const kLinhasVerticais[] = {"Linha Vertical44", "Linha Vertical45"};

}  // namespace

TStockBookGraphic::TStockBookGraphic(TnrwReport* rep)
    : TnrwBaseDll(rep), FKit(*this, books::PoliticaEstoque(true, "Etiqueta41")) {
  Rep()->OnBeforeReport.Bind(this, &TStockBookGraphic::DoBeforeReport);
  FKit.OnPaginaEspecial = [this] { FTipoCabecalho = 1; };
}

// Releases the modules as well, because a pass for which IsDrawNormal is false leaves them alive.
TStockBookGraphic::~TStockBookGraphic() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  LiberarModulos();
}

void TStockBookGraphic::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, true);
}

// --- Events ---

void TStockBookGraphic::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TStockBookGraphic::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

// Every page header gets a follow-up: sections 9 and 13 on product pages, section 20 once
// FTipoCabecalho is 0.
void TStockBookGraphic::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho != 0) {
    RepPrintSection(9);
    RepPrintSection(13);
  } else {
    RepPrintSection(20);
  }
}

void TStockBookGraphic::DoAfterPage(TObject*) { FKit.DoAfterPage(false); }

// --- Run ---

void TStockBookGraphic::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  std::tie(FCompetInicial, FCompetFinal) = books::LerCompetencia(*this);
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  FKit.IniciarPassagem();
  FTipoCabecalho = 1;
  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TStockBookGraphic::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TStockBookGraphic::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TStockBookGraphic::DoAfterPage);
  try {
    if (!FKit.ConfirmarAtualizacaoLivro()) {
      LiberarPassagem();
      return;
    }
    FKit.CriarControleLivro();
    // The second pass works with the modules made by the first. Any left from an earlier run are
    // released before new ones are made, since FDMObs is a plain pointer and overwriting it would
    // leak the old object.
    if (!FKit.FSegundaPassagem) {
      LiberarModulos();
      FEstoque.Criar(FCompetInicial, FCompetFinal);
      FDMObs = books::CriarObservacoes(4);
      FDMObs->Params()->Param("pDataInicial")->SetValue(DateToStr(FCompetInicial));
      FDMObs->Params()->Param("pDataFinal")->SetValue(DateToStr(FCompetFinal));
      books::CriarTermos(FKit, *this);
    }
    FStrObs = std::make_unique<TStringList>();
    // A layout may lack this label; the null then makes ImprimirObservacao skip the wrapping.
    FEtqObs = Rep()->ObjectNameExists("etiObservacao") ? Rep()->LabelByName("etiObservacao") : nullptr;
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TStockBookGraphic::LiberarModulos() {
  FEstoque.Liberar();
  delete FDMObs;
  FDMObs = nullptr;
}

// Modules go only when IsDrawNormal is true, so that a following second pass still finds them. The
// string list, the kit's pass and the three handlers end with every pass.
void TStockBookGraphic::LiberarPassagem() {
  if (IsDrawNormal()) LiberarModulos();
  FStrObs.reset();
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

void TStockBookGraphic::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  const int estab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(empresa, estab, FCompetInicial, FCompetFinal);
  if (!FKit.AtivoEntre(FCompetInicial, FCompetFinal)) return;
  // Each establishment's pages and terms state its own activity; the module keeps the whole range.
  FKit.CalcularPeriodoTermo(main, FCompetInicial, FCompetFinal);
  // For a range of 01/03/2026 to 31/05/2026 and an activity ended on 30/04/2026, pages and terms
  // state 30/04/2026. FEstoque was created with the full range, so a movement of 05/05/2026 still
  // prints.
  FKit.FPeriodoFinal = FKit.FPeriodoTermoFim;
  RepParam("pDataPerIni", DateToStr(FKit.FPeriodoTermoIni));
  RepParam("pDataPerFim", DateToStr(FKit.FPeriodoTermoFim));
  RepParam("pInscrFed", books::InscricaoFederal(*this));
  RepParam("pInscrEstad", books::InscricaoEstadual(*this));
  // Leaves before a term or page is printed. A stock control starting on 02/03/2026 is already too
  // late for a range starting on 01/03/2026.
  if (books::ControleEstoquePosterior(*this, FCompetInicial)) return;
  FKit.ImprimirTermo(1, 0, 0);
  FTipoCabecalho = 1;
  FEstoque.Abrir(empresa, estab);
  TnClientDataSet* produtos = FEstoque.Produtos();
  for (produtos->First(); !produtos->Eof(); produtos->Next()) ImprimirProduto(produtos->RecNo() == 1);
  // The filter of the last product must go first, or the test below would judge the establishment
  // by that product alone.
  FEstoque.LimparFiltro();
  if (FEstoque.Movimento()->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false, books::LinhasDiagonal(true, produtos->RecordCount()));
    FKit.ForcarFimPagina();
  }
  FTipoCabecalho = 0;
  ImprimirObservacao(empresa, estab);
  FKit.ImprimirEspacoReservado(FKit.FPeriodoFinal);
  FKit.ForcarFimPagina();
  FKit.FimEstabelecimento();
}

void TStockBookGraphic::ImprimirProduto(bool primeiro) {
  FEstoque.EscreverProduto(*this);
  // Asks for room for the heading, the column titles, a line and the closing rule together, so a
  // product does not start at the foot of a page. Section 17 separates two products on the same
  // page and is not needed after a break.
  if (!Rep()->CanPrintSectionList({10, 11, 12, 13}))
    FKit.ForcarFimPagina();
  else if (!primeiro)
    RepPrintSection(17);
  RepPrintSection(11);
  // The product's own lines decide between the column headings and the closed heading.
  FEstoque.FiltrarProduto();
  TnClientDataSet* m = FEstoque.Movimento();
  if (m->IsEmpty()) {
    RepPrintSection(20);
    return;
  }
  RepPrintSection(12);
  for (bool primeiraLinha = true; !m->Eof(); m->Next(), primeiraLinha = false) {
    FEstoque.EscreverMovimento(*this);
    if (!Rep()->CanPrintSection({{10, 2}})) {
      // Before the first line there are no rows on the page to close.
      if (!primeiraLinha) FecharLinhas();
      FKit.ForcarFimPagina();
      CabecalhoContinuado(12);
    }
    RepPrintSection(10);
  }
  // Closes the rows before the totals. If the totals then need a new page, the repeated heading
  // ends with section 15 instead of the column titles of section 12, because no rows follow it.
  FecharLinhas();
  if (!Rep()->CanPrintSection(16)) {
    FKit.ForcarFimPagina();
    CabecalhoContinuado(15);
  }
  FEstoque.EscreverTotais(*this);
  RepPrintSection(16);
}

// The rules are layout objects that keep their position between prints, so they are moved up for
// section 13 and then back by the same amount. A rule at Top 10 prints at 8 and returns to 10;
// without the second move it would climb by 2 at each call. Names absent from the layout are
// passed over.
void TStockBookGraphic::FecharLinhas() {
  auto mover = [this](int delta) {
    for (const char* nome : kLinhasVerticais)
      if (Rep()->ObjectNameExists(nome)) {
        TnpqShape* s = Rep()->ShapeByName(nome);
        s->SetTop(s->Top() + delta);
      }
  };
  mover(-kRecuoLinhas);
  RepPrintSection(13);
  mover(kRecuoLinhas);
}

void TStockBookGraphic::CabecalhoContinuado(int secaoFinal) {
  books::ImprimirCabecalhoContinuado(*this, 11);
  RepPrintSection(secaoFinal);
}

void TStockBookGraphic::ImprimirObservacao(int empresa, int estab) {
  FDMObs->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  FDMObs->Params()->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  FDMObs->Executar();
  TnClientDataSet* obs = FDMObs->ResultCursor("nClientDataSet");
  if (obs->IsEmpty()) return;
  RepPrintSection(18);
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    FStrObs->SetText(texto->AsString());
    // Splits the text to fit the label; without the label, only the text's own line breaks divide
    // it. Each resulting line prints as one section 19.
    if (FEtqObs) Rep()->WrapText(FStrObs.get(), FEtqObs, true, true);
    for (int i = 0; i < FStrObs->Count(); ++i) {
      // When room runs out, section 15 closes the block before the page ends, just as it does
      // after the last observation.
      if (!Rep()->CanPrintSection(8)) {
        RepPrintSection(15);
        RepEndOfPage(true);
      }
      RepParam("pDescricao", FStrObs->Strings(i));
      RepPrintSection(19);
    }
    // Cleared so that the spacer line after an observation prints blank instead of repeating its
    // last line.
    RepParam("pDescricao", "");
    if (Rep()->CanPrintSection(24)) RepPrintSection(19);
  }
  RepPrintSection(15);
}

}  // namespace StockBookGraphic

FISREP_REPORT_CLASS(StockBookGraphic::TStockBookGraphic)
