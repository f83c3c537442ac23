// The ECF exit check book, graphic model: the run over establishments and months on the legal-book kit, the records
// with their rate lines, the printer blocks' totals and the observations.
#include "reports/books/EcfExitCheckBookGraphic/EcfExitCheckBookGraphic.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/Classes.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/books/common/ServicesBook.h"

namespace EcfExitCheckBookGraphic {

namespace {

// Handed to GerarDataPeriodo to cut the run into the monthly rows that ImprimirEstabelecimento
// walks.
constexpr int kMensal = 3;

}  // namespace

// Only the before-report handler lives as long as the object; the section and page handlers are
// bound anew in each pass.
TEcfExitCheckBookGraphic::TEcfExitCheckBookGraphic(TnrwReport* rep)
    : TnrwBaseDll(rep), FKit(*this, books::PoliticaEcf(true)) {
  Rep()->OnBeforeReport.Bind(this, &TEcfExitCheckBookGraphic::DoBeforeReport);
}

TEcfExitCheckBookGraphic::~TEcfExitCheckBookGraphic() {
  // The handler holds a pointer to this object and must not outlive it, but the report itself may
  // already be gone.
  if (Rep()) Rep()->OnBeforeReport.Clear();
  LiberarModulos();
}

// --- Events ---

void TEcfExitCheckBookGraphic::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TEcfExitCheckBookGraphic::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

// Printing section 8 raises this event again with number 8, which the test ignores.
void TEcfExitCheckBookGraphic::DoAfterSection(TObject*, int Section) {
  if (Section == 1) RepPrintSection(8);
}

void TEcfExitCheckBookGraphic::DoAfterPage(TObject*) { FKit.DoAfterPage(false); }

// --- Run ---

void TEcfExitCheckBookGraphic::LerParametros() {
  FKit.IniciarPassagem();
  FOrdem = StrToIntDef(Trim(RepParam("oStep_1")), 0);
  // The second pass must keep the dates read by the first. By then pDataInicial and pDataFinal
  // hold the bounds of the last month printed: after a run from 01/01 to 28/02, reading them again
  // would leave only 01/02 to 28/02.
  if (FKit.FSegundaPassagem) return;
  // The run starts no earlier than the activity of the first establishment listed.
  TnClientDataSet* main = DataSet();
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DATAINICIOATIV"));
  if (inicioAtiv > StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0)))
    RepParam("pDataInicial", DateToStr(inicioAtiv));
  // These fields keep the whole range of the run, while the parameters of the same name are
  // overwritten month by month.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
}

void TEcfExitCheckBookGraphic::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  main->First();
  LerParametros();
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  // A refusal leaves before this pass binds its section and page handlers.
  if (!FKit.ConfirmarAtualizacaoLivro()) return;
  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TEcfExitCheckBookGraphic::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TEcfExitCheckBookGraphic::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TEcfExitCheckBookGraphic::DoAfterPage);
  // The label gives the width for wrapping observations. A layout without it leaves the pointer
  // null, and the texts are then printed unwrapped.
  FEtqObs = Rep()->ObjectNameExists("pTexto") ? Rep()->LabelByName("pTexto") : nullptr;
  try {
    FKit.CriarControleLivro();
    // What is built here serves both passes: the wrapping buffer, the observations module, the
    // terms and the list of months. LiberarPassagem therefore keeps it until the normal drawing
    // ends.
    if (!FKit.FSegundaPassagem) {
      FStrObs = std::make_unique<TStringList>();
      LiberarModulos();
      FDMObs = books::CriarObservacoes(7);
      books::CriarTermos(FKit, *this);
      cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, kMensal));
      // Months are walked in Seq order.
      cdsPeriodo->SetIndexFieldNames("Seq");
    }
    FRegistro = FTotalRegistro = 0;
    FTotais.Limpar();
    for (main->First(); !main->Eof(); main->Next())
      if (!ImprimirEstabelecimento()) break;
    FKit.AtualizarControleLivro();
  } catch (...) {
    // Cleanup runs on failure as well, before the exception is passed on.
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TEcfExitCheckBookGraphic::LiberarModulos() {
  delete FDMObs;
  // Set to null because several paths call this, the destructor among them.
  FDMObs = nullptr;
}

void TEcfExitCheckBookGraphic::LiberarPassagem() {
  // Only the normal drawing releases the shared objects. Freeing cdsPeriodo or FDMObs after an
  // earlier pass would leave the second one without them, since it skips their creation.
  if (IsDrawNormal()) {
    LiberarModulos();
    FStrObs.reset();
    cdsPeriodo.reset();
    cdsDadosReducao.reset();
    cdsDadosReducaoSped.reset();
  }
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

// Narrows the cursor to the days from inicio to fim, both included, and goes to the first match.
// The filter stays on, so ImprimirMes then sees just that month.
bool TEcfExitCheckBookGraphic::FiltrarMes(TnClientDataSet* cursor, TDateTime inicio, TDateTime fim) {
  cursor->SetFiltered(false);
  cursor->SetFilter("DATALCTOFIS >= '" + DateToStr(inicio) + "' and DATALCTOFIS <= '" + DateToStr(fim) + "'");
  cursor->SetFiltered(true);
  cursor->First();
  return !cursor->IsEmpty();
}

bool TEcfExitCheckBookGraphic::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
  const int estab = main->FieldByName("CODIGOESTAB")->AsInteger();
  // Both sources are opened once for the whole range and then filtered month by month, because the
  // choice between them is made for each month.
  cdsDadosReducao.reset(books::AbrirRegistrosEcf(false, empresa, estab, FDataInicial, FDataFinal));
  cdsDadosReducaoSped.reset(books::AbrirRegistrosEcf(true, empresa, estab, FDataInicial, FDataFinal));
  // Set by IniciarEstabelecimento at the first record found in any month; until then nothing of
  // this establishment is printed.
  FEstabelecimentoIniciado = false;
  FTotalRegistro = cdsPeriodo->RecordCount();
  bool continuar = true;
  for (cdsPeriodo->First(); !cdsPeriodo->Eof() && continuar; cdsPeriodo->Next()) {
    const TDateTime inicio = DateOf(cdsPeriodo->FieldByName("DataInicial")->AsDateTime());
    const TDateTime fim = DateOf(cdsPeriodo->FieldByName("DataFinal")->AsDateTime());
    // The month's bounds are written before its records print, so sections drawn in this month
    // carry them and not the run's dates.
    RepParam("pDataInicial", DateToStr(inicio));
    RepParam("pDataFinal", DateToStr(fim));
    // A month of SPED Z reductions is printed from them alone.
    if (FiltrarMes(cdsDadosReducaoSped.get(), inicio, fim))
      ImprimirMes(cdsDadosReducaoSped.get(), true);
    else if (FiltrarMes(cdsDadosReducao.get(), inicio, fim))
      ImprimirMes(cdsDadosReducao.get(), false);
    else
      continue;
    // ImprimirMes closes a block only when the printer changes, so the last block of the month is
    // still open here. A printer with records in January and February therefore gets two totals
    // blocks.
    ImprimirTotalImpressora();
    VerificarQuebraPagina();
    // Progress counts months with records; an empty month goes on to the next one without reaching
    // this. A stop still lets the closing steps below run.
    continuar = !Rep()->CSLShowProgress(++FRegistro, FTotalRegistro);
  }
  // An establishment without records prints nothing and takes no sheet.
  if (!FEstabelecimentoIniciado) return continuar;
  // Printed only if it still fits, so that this line alone does not open a page.
  if (Rep()->CanPrintSection(14)) RepPrintSection(14);
  ImprimirObservacao(empresa, estab);
  FKit.ImprimirEspacoReservado(FDataFinal);
  FKit.FimEstabelecimento();
  if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  return continuar;
}

// Called from ImprimirMes at the first record, which keeps the opening term away from an
// establishment without any. It passes the range of the whole run, not the month being printed.
void TEcfExitCheckBookGraphic::IniciarEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FKit.IniciarEstabelecimento(main->FieldByName("CODIGOEMPRESA")->AsInteger(),
                              main->FieldByName("CODIGOESTAB")->AsInteger(), FDataInicial, FDataFinal);
  FKit.FPeriodoFinal = FDataFinal;
  FKit.FPeriodoTermoIni = FDataInicial;
  // With a run to 31/03/2026 and activity closed on 20/02/2026, the term ends on 20/02/2026.
  FKit.FPeriodoTermoFim = std::min(FDataFinal, LegalBook::FimAtividade(main->FindField("DATAENCERATIV")));
  books::EscreverEstabelecimentoEcf(*this);
  FKit.ImprimirTermo(1, 0, 0);
  FEstabelecimentoIniciado = true;
}

void TEcfExitCheckBookGraphic::ImprimirMes(TnClientDataSet* cursor, bool sped) {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
  const int estab = main->FieldByName("CODIGOESTAB")->AsInteger();
  // The key is the first column in both sources; sped tells FAliquotas.Carregar which one it
  // belongs to.
  TField* chave = cursor->Fields(0);
  TField* data = cursor->FieldByName("DATALCTOFIS");
  TField* impressora = cursor->FieldByName("CODIGOIMPRESSORAFISCAL");
  // The loop header has no step: Next is called inside the body so that the following record's
  // printer can be compared with the one just printed.
  for (cursor->First(); !cursor->Eof();) {
    if (!FEstabelecimentoIniciado) IniciarEstabelecimento();
    books::EscreverRegistroEcf(*this, cursor, true);
    // The room tested is that of section 10, the rate line, before the record's section 9 is
    // drawn. If it is lacking, section 14 closes the page and the record starts on the next one.
    // Continuous output skips this.
    if (!Rep()->CanPrintSection(10) && !Rep()->CSLContinuo()) {
      RepPrintSection(14);
      Rep()->SetCSLIsPageEnd(true);
    }
    RepPrintSection(9);
    FAliquotas.Carregar(sped, empresa, estab, chave->AsVariant());
    for (size_t i = 0; i < FAliquotas.Linhas(); ++i) {
      books::EscreverAliquotaRegistro(*this, FAliquotas, i, false);
      // Tested before each rate line, since a record may have several and the page can fill up
      // between them.
      VerificarQuebraPagina();
      RepPrintSection(10);
    }
    // Needs the rate lines of this same record, loaded just above.
    FTotais.Somar(cursor, FAliquotas);
    RepParam("pDescrTotal", "");
    VerificarQuebraPagina();
    // Taken before Next, because the totals caption describes the last record of the block and the
    // cursor will already be on another one.
    FOldDataLctoFis = DateToStr(DateOf(data->AsDateTime()));
    FOldCodImpFiscal = impressora->AsString();
    cursor->Next();
    // Each change of printer closes its block; the month's last block is closed by the run.
    if (!cursor->Eof() && impressora->AsString() != FOldCodImpFiscal) ImprimirTotalImpressora();
  }
}

// Prints and resets the open block. FOrdem selects the caption only: for a printer with records on
// 05/01 and 06/01, order 1 gives "Total em 06/01/2026" and any other value the printer's caption.
// Blocks break at the same records in both cases.
void TEcfExitCheckBookGraphic::ImprimirTotalImpressora() {
  RepParam("pDescrTotal", FOrdem == 1 ? "Total em " + FOldDataLctoFis : books::LegendaImpressora(FOldCodImpFiscal));
  VerificarQuebraPagina();
  RepPrintSection(13);
  if (FTotais.TemRegistro()) {
    FTotais.EscreverBase(*this);
    VerificarQuebraPagina();
    RepPrintSection(12);
  }
  for (size_t i = 0; i < FTotais.LinhasAliquota(); ++i) {
    FTotais.EscreverAliquota(*this, i);
    VerificarQuebraPagina();
    RepPrintSection(10);
  }
  // Without this the next printer or month would add to the sums just printed.
  FTotais.Limpar();
}

void TEcfExitCheckBookGraphic::ImprimirObservacao(int empresa, int estab) {
  TnpqPowerParam* p = FDMObs->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  // The fields are used here because pDataInicial and pDataFinal now hold only the last month
  // walked, and observations are wanted for the whole run.
  p->Param("pDataInicial")->SetValue(DateToStr(FDataInicial));
  p->Param("pDataFinal")->SetValue(DateToStr(FDataFinal));
  FDMObs->Executar();
  TnClientDataSet* obs = FDMObs->ResultCursor("nClientDataSet");
  // No observations, no heading.
  if (obs->IsEmpty()) return;
  RepParam("pTipoResumo", "O B S E R V A Ç Õ E S");
  VerificarQuebraPagina();
  RepPrintSection(18);
  RepPrintSection(16);
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    FStrObs->SetText(texto->AsString());
    // Wraps the lines of FStrObs to the label, so one observation may become several prints of
    // section 17, each with its own page check.
    if (FEtqObs) Rep()->WrapText(FStrObs.get(), FEtqObs, true, true);
    for (int i = 0; i < FStrObs->Count(); ++i) {
      RepParam("pTexto", FStrObs->Strings(i));
      VerificarQuebraPagina();
      RepPrintSection(17);
    }
    // An empty line separates the observations, but is dropped when it no longer fits on the page.
    RepParam("pTexto", "");
    if (Rep()->CanPrintSection(17)) RepPrintSection(17);
  }
  RepPrintSection(14);
}

void TEcfExitCheckBookGraphic::VerificarQuebraPagina() {
  // The book closes its pages itself, whatever the continuous setting.
  if (Rep()->CanPrintSection(18)) return;
  // Reached when section 18 no longer fits. That one measure is used before any kind of line, so
  // callers need not know the height of what they print next. Section 14 is drawn before the page
  // is marked as ended.
  RepPrintSection(14);
  Rep()->SetCSLIsPageEnd(true);
}

}  // namespace EcfExitCheckBookGraphic

FISREP_REPORT_CLASS(EcfExitCheckBookGraphic::TEcfExitCheckBookGraphic)
