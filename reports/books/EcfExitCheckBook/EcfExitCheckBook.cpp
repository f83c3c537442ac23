// The ECF exit check book, text model: the run over establishments on the legal-book kit, the records of the source
// the SPED option names, the establishment's totals block and its observations.
#include "reports/books/EcfExitCheckBook/EcfExitCheckBook.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nutilspedfiscal.h"
#include "reports/books/common/ServicesBook.h"

namespace EcfExitCheckBook {

// Binds only the before-report handler, which prepares the two passes. The section and page
// handlers are bound by ImprimirInterno for one pass and cleared by LiberarPassagem.
TEcfExitCheckBook::TEcfExitCheckBook(TnrwReport* rep) : TnrwBaseDll(rep), FKit(*this, books::PoliticaEcf(false)) {
  Rep()->OnBeforeReport.Bind(this, &TEcfExitCheckBook::DoBeforeReport);
}

TEcfExitCheckBook::~TEcfExitCheckBook() {
  // The handler bound in the constructor points to this object, so it must be cleared before the
  // object dies. Rep() can be null here, hence the test.
  if (Rep()) Rep()->OnBeforeReport.Clear();
  LiberarModulos();
}

void TEcfExitCheckBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, false);
}

// --- Events ---

void TEcfExitCheckBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TEcfExitCheckBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

void TEcfExitCheckBook::DoAfterSection(TObject*, int Section) {
  // Section 8 follows every section 1. The test for 1 also keeps the nested print from setting off
  // another one.
  if (Section == 1) RepPrintSection(8);
}

void TEcfExitCheckBook::DoAfterPage(TObject*) { FKit.DoAfterPage(false); }

// --- Run ---

void TEcfExitCheckBook::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Nothing is bound or created yet, so leaving here needs no cleanup.
  if (!main || main->IsEmpty()) return;
  main->First();
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  FKit.IniciarPassagem();
  FOrdem = StrToIntDef(Trim(RepParam("oStep_1")), 0);
  // A refusal ends the pass here, before its section and page handlers are bound.
  if (!FKit.ConfirmarAtualizacaoLivro()) return;
  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TEcfExitCheckBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TEcfExitCheckBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TEcfExitCheckBook::DoAfterPage);
  // The run starts no earlier than the activity of the first establishment listed.
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DATAINICIOATIV"));
  // A date that cannot be parsed counts as zero, so the activity date replaces it as well. With
  // 01/01/2026 asked and activity from 15/01/2026, the parameter becomes 15/01/2026.
  // ImprimirObservacao reads it back from there.
  if (inicioAtiv > StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0)))
    RepParam("pDataInicial", DateToStr(inicioAtiv));
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  try {
    FKit.CriarControleLivro();
    // Only the first pass creates the observations module and the terms; the second uses the same
    // ones. Freeing first drops a module that an earlier run may have left behind.
    if (!FKit.FSegundaPassagem) {
      LiberarModulos();
      FDMObs = books::CriarObservacoes(7);
      books::CriarTermos(FKit, *this);
    }
    FRegistros = 0;
    // Sums left by a pass that stopped halfway must not enter this one.
    FTotais.Limpar();
    for (main->First(); !main->Eof(); main->Next())
      if (!ImprimirEstabelecimento()) break;
    FKit.AtualizarControleLivro();
  } catch (...) {
    // Handlers and pass state are released on failure too, and the exception then goes on to the
    // caller.
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TEcfExitCheckBook::LiberarModulos() {
  delete FDMObs;
  // The destructor, the first pass and LiberarPassagem can each call this, so the pointer is set
  // to null to make a repeated delete harmless.
  FDMObs = nullptr;
}

void TEcfExitCheckBook::LiberarPassagem() {
  cdsDadosReducao.reset();
  // After a pass that is not the normal drawing the module stays alive, because the second pass
  // does not create it again.
  if (IsDrawNormal()) LiberarModulos();
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

bool TEcfExitCheckBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
  const int estab = main->FieldByName("CODIGOESTAB")->AsInteger();
  // The establishment's option, not the records found, chooses the source.
  TnUtilSPEDFiscal* opcao = Nutilspedfiscal::ControleSPEDFis();
  opcao->SetCodigoEmpresa(empresa);
  opcao->SetCodigoEstab(estab);
  const bool sped = opcao->GetEhOpetanteSPED();
  cdsDadosReducao.reset(books::AbrirRegistrosEcf(sped, empresa, estab, FDataInicial, FDataFinal));
  TnClientDataSet* c = cdsDadosReducao.get();
  // An establishment without records prints nothing and takes no sheet.
  if (c->IsEmpty()) return true;
  // Counted before the loop as the upper bound handed to the progress display.
  const int total = c->RecordCount();
  FKit.IniciarEstabelecimento(empresa, estab, FDataInicial, FDataFinal);
  FKit.FPeriodoFinal = FDataFinal;
  FKit.FPeriodoTermoIni = FDataInicial;
  // The term ends at the close of activity when that comes before the end of the run.
  FKit.FPeriodoTermoFim = std::min(FDataFinal, LegalBook::FimAtividade(main->FindField("DATAENCERATIV")));
  books::EscreverEstabelecimentoEcf(*this);
  FKit.ImprimirTermo(1, 0, 0);
  // The record key is taken by position, as the first column of either source. These field
  // pointers are fetched once and follow the cursor through the loop.
  TField* chave = c->Fields(0);
  TField* data = c->FieldByName("DATALCTOFIS");
  TField* impressora = c->FieldByName("CODIGOIMPRESSORAFISCAL");
  bool continuar = true;
  for (c->First(); !c->Eof() && continuar; c->Next()) {
    books::EscreverRegistroEcf(*this, c, false);
    RepPrintSection(9);
    // Must run before Somar, which adds up the record together with the rate lines loaded here.
    // The same sped flag that opened the cursor goes with the key, so both refer to one source.
    FAliquotas.Carregar(sped, empresa, estab, chave->AsVariant());
    for (size_t i = 0; i < FAliquotas.Linhas(); ++i) {
      books::EscreverAliquotaRegistro(*this, FAliquotas, i, true);
      RepPrintSection(10);
    }
    FTotais.Somar(c, FAliquotas);
    RepParam("pDescrTotal", "");
    // Date and printer are remembered because the cursor is past its last record when
    // ImprimirTotal writes the caption.
    FOldDataLctoFis = DateToStr(DateOf(data->AsDateTime()));
    FOldCodImpFiscal = impressora->AsString();
    // A stop by the user ends the loop after the current record. Totals, observations and the
    // closing steps still run for what was printed, and the false result then ends the loop over
    // establishments.
    continuar = !Rep()->CSLShowProgress(++FRegistros, total);
  }
  ImprimirTotal();
  ImprimirObservacao(empresa, estab);
  FKit.ImprimirEspacoReservado(FDataFinal);
  FKit.FimEstabelecimento();
  if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  return continuar;
}

void TEcfExitCheckBook::ImprimirTotal() {
  // With order 1 the caption carries the date of the last record, as in "Total em: 03/02/2026";
  // any other value names that record's printer. The sums are the same either way.
  RepParam("pDescrTotal", FOrdem == 1 ? "Total em: " + FOldDataLctoFis : books::LegendaImpressora(FOldCodImpFiscal));
  RepPrintSection(13);
  if (FTotais.TemRegistro()) {
    FTotais.EscreverBase(*this);
    RepPrintSection(12);
  }
  for (size_t i = 0; i < FTotais.LinhasAliquota(); ++i) {
    FTotais.EscreverAliquota(*this, i);
    RepPrintSection(10);
  }
  // The next establishment adds into the same object, so it has to start empty.
  FTotais.Limpar();
  RepPrintSection(14);
}

void TEcfExitCheckBook::ImprimirObservacao(int empresa, int estab) {
  TnpqPowerParam* p = FDMObs->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  // The dates come from the report parameters, which hold the start date as adjusted by
  // ImprimirInterno.
  p->Param("pDataInicial")->SetValue(RepParam("pDataInicial"));
  p->Param("pDataFinal")->SetValue(RepParam("pDataFinal"));
  FDMObs->Executar();
  TnClientDataSet* obs = FDMObs->ResultCursor("nClientDataSet");
  // Without observations the heading is not printed either.
  if (obs->IsEmpty()) return;
  RepParam("pTipoResumo", "O B S E R V A Ç Õ E S");
  RepPrintSection(16);
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    // The text goes out whole, line breaks included, so one observation is one print of section
    // 17.
    RepParam("pTexto", texto->AsString());
    RepPrintSection(17);
  }
}

}  // namespace EcfExitCheckBook

FISREP_REPORT_CLASS(EcfExitCheckBook::TEcfExitCheckBook)
