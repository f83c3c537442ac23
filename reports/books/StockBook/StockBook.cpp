// The production and stock register, text model: the run over establishments on the legal-book kit with its modules
// made in every pass, the product blocks, the page without movement and the observations.
#include "reports/books/StockBook/StockBook.h"

#include <tuple>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/books/common/ServicesBook.h"

namespace StockBook {

// Prints the register one establishment at a time. ImprimirInterno reads the range, binds the
// section and page handlers for the pass, makes the stock and observation modules, and hands
// ImprimirEstabelecimento to the kit as the callback of its run over the main dataset. That method
// prints the products through ImprimirProduto, then the observations and the reserved page.
// FTipoCabecalho is the state it shares with DoAfterSection: while it is nonzero, a page header is
// followed by the column sections. Once the handlers are bound, the exits of the pass go through
// LiberarPassagem.
TStockBook::TStockBook(TnrwReport* rep) : TnrwBaseDll(rep), FKit(*this, books::PoliticaEstoque(false, "Etiqueta43")) {
  Rep()->OnBeforeReport.Bind(this, &TStockBook::DoBeforeReport);
  FKit.OnPaginaEspecial = [this] { FTipoCabecalho = 1; };
}

TStockBook::~TStockBook() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  delete FDMObs;
}

// --- Events ---

void TStockBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TStockBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

// Works on section 1 only, so the sections it prints itself cannot set it off again.
void TStockBook::DoAfterSection(TObject*, int Section) {
  if (Section != 1 || FTipoCabecalho == 0) return;
  RepPrintSection(9);
  RepPrintSection(11);
}

void TStockBook::DoAfterPage(TObject*) { FKit.DoAfterPage(false); }

// --- Run ---

void TStockBook::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  // Read before any handler is bound, so a range refused here by an exception leaves nothing to
  // release.
  std::tie(FCompetInicial, FCompetFinal) = books::LerCompetencia(*this);
  FKit.IniciarPassagem();
  FTipoCabecalho = 1;
  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TStockBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TStockBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TStockBook::DoAfterPage);
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  try {
    if (!FKit.ConfirmarAtualizacaoLivro()) {
      LiberarPassagem();
      return;
    }
    FKit.CriarControleLivro();
    // The modules live for one pass: the second pass of a two-pass print reads the stock again.
    FEstoque.Criar(FCompetInicial, FCompetFinal);
    delete FDMObs;
    FDMObs = books::CriarObservacoes(4);
    FDMObs->Params()->Param("pDataInicial")->SetValue(DateToStr(FCompetInicial));
    FDMObs->Params()->Param("pDataFinal")->SetValue(DateToStr(FCompetFinal));
    // The terms are created outside the second pass only, unlike the two modules above.
    if (!FKit.FSegundaPassagem) books::CriarTermos(FKit, *this);
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    // Reached only when the whole run ended without an exception; a failed run does not update the
    // book control.
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

// Ends a pass after success, refusal or failure. FDMObs goes back to null so that the next pass
// and the destructor can delete it again without harm. OnBeforeReport stays bound, since it
// belongs to the object and not to the pass.
void TStockBook::LiberarPassagem() {
  FEstoque.Liberar();
  delete FDMObs;
  FDMObs = nullptr;
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

void TStockBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  const int estab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(empresa, estab, FCompetInicial, FCompetFinal);
  if (!FKit.AtivoEntre(FCompetInicial, FCompetFinal) || books::ControleEstoquePosterior(*this, FCompetInicial)) return;
  // The pages show the whole range; the terms end with the establishment's activity.
  FKit.FPeriodoFinal = FCompetFinal;
  FKit.FPeriodoTermoIni = FCompetInicial;
  // With a March 2026 range and an activity ended on 20/03/2026, the terms end on 20/03/2026 while
  // pDataPerFim still shows 31/03/2026.
  FKit.FPeriodoTermoFim = std::min(FCompetFinal, LegalBook::FimAtividade(main->FindField("DataEncerAtiv")));
  RepParam("pDataPerIni",
           DateToStr(std::max(FCompetInicial, LegalBook::InicioAtividade(main->FindField("DataInicioAtiv")))));
  RepParam("pDataPerFim", DateToStr(FCompetFinal));
  RepParam("pInscrFed", books::InscricaoFederal(*this));
  RepParam("pInscrEstad", books::InscricaoEstadual(*this));
  FTipoCabecalho = 1;
  FKit.ImprimirTermo(1, 0, 0);
  FEstoque.Abrir(empresa, estab);
  TnClientDataSet* produtos = FEstoque.Produtos();
  for (produtos->First(); !produtos->Eof(); produtos->Next()) ImprimirProduto(produtos->RecNo() == 1);
  // ImprimirProduto leaves the dataset filtered on the last product. Without this call, a last
  // product with no lines would make the whole establishment look empty.
  FEstoque.LimparFiltro();
  if (FEstoque.Movimento()->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false, books::LinhasDiagonal(true, produtos->RecordCount()));
    FKit.ForcarFimPagina();
  } else if (Rep()->CanPrintSection(11)) {
    RepPrintSection(11);
  }
  // Pages opened from here on carry observations or reserved space, so their headers must not
  // bring sections 9 and 11.
  FTipoCabecalho = 0;
  ImprimirObservacao(empresa, estab);
  FKit.ImprimirEspacoReservado(FCompetFinal);
  FKit.ForcarFimPagina();
  FKit.FimEstabelecimento();
}

void TStockBook::ImprimirProduto(bool primeiro) {
  FEstoque.EscreverProduto(*this);
  // On a new page DoAfterSection prints section 11 under the header, so the separator is printed
  // here only when the product stays on the current page and is not the first.
  if (!Rep()->CanPrintSectionList({10, 11}))
    FKit.ForcarFimPagina();
  else if (!primeiro && Rep()->CanPrintSection(11))
    RepPrintSection(11);
  RepPrintSection(12);
  FEstoque.FiltrarProduto();
  TnClientDataSet* m = FEstoque.Movimento();
  if (m->IsEmpty()) return;
  // There is no First here: the loop relies on FiltrarProduto leaving the cursor on the product's
  // first line.
  for (; !m->Eof(); m->Next()) {
    FEstoque.EscreverMovimento(*this);
    if (!Rep()->CanPrintSection({{10, 2}})) {
      FKit.ForcarFimPagina();
      books::ImprimirCabecalhoContinuado(*this, 12);
    }
    RepPrintSection(10);
  }
  if (!Rep()->CanPrintSection(13)) {
    FKit.ForcarFimPagina();
    books::ImprimirCabecalhoContinuado(*this, 12);
  }
  FEstoque.EscreverTotais(*this);
  RepPrintSection(13);
}

// The dates of the query were set once for the pass; only the establishment changes here. The
// heading, section 15, is left out when there is no observation, and each record prints as one
// section 16 with its text unsplit.
void TStockBook::ImprimirObservacao(int empresa, int estab) {
  FDMObs->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  FDMObs->Params()->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  FDMObs->Executar();
  TnClientDataSet* obs = FDMObs->ResultCursor("nClientDataSet");
  if (obs->IsEmpty()) return;
  RepPrintSection(15);
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    RepParam("pDescricao", texto->AsString());
    RepPrintSection(16);
  }
}

}  // namespace StockBook

FISREP_REPORT_CLASS(StockBook::TStockBook)
