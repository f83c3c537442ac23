// The combined register: the run over establishments and sub-periods, the page events it hangs on the
// legal-book kit, the observations, and the document lines with the period total.
#include "reports/registers/EntryExitBook/EntryExitBook.h"

#include <algorithm>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/LegalBookPanel.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace EntryExitBook {

namespace {

// One constant feeds the kit policy, the pTipoLivro parameter and the observations query, so all
// three ask for the same book type.
constexpr int kTipoLivro = 10;

// Builds the settings the kit takes once, at construction. Section and object names here must
// match the report layout, since the kit receives them as plain numbers and strings.
LegalBookPolicy Politica() {
  LegalBookPolicy p;
  p.BookType = kTipoLivro;
  p.TermsLandscape = "TermsSubReportPaisagem";
  p.TermsLandscapeGraphic = "TermsSubReportGraficoPaisagem";
  p.NumbersInCountingPass = true;
  p.EmptyAmountsWhenCounting = true;
  p.BlankSection = 13;
  p.BlankLabel = "etiTexto";
  p.BlankValue = "pTexto";
  p.BlankClosingSection = 15;
  p.BlankClosingEveryModel = true;
  p.BlankShapes = {"LinhaVertical28", "LinhaVertical52"};
  p.BlankShapesHiddenInPortrait = true;
  return p;
}

// Report parameters that LimparParametros blanks between lines. Parameter values stay set after a
// section prints, so a per-line parameter missing from this list would carry one document's value
// into the next.
const char* const kLinhas[] = {"pData",           "pNumeroNF",      "pSerieNF",     "pUF",
                               "pCodigoEmitente", "pSiglaEstado",   "pBaseCredito", "pOutrasIsentasEnt",
                               "pAliquotaEnt",    "pCreditoFiscal", "pBaseDebito",  "pOutrasIsentasSai",
                               "pAliquotaSai",    "pDebitoProprio", "pTexto",       "pComplHist"};

// Removes and returns the first string, or gives an empty one when the list is exhausted. That
// lets a caller drain two lists of different lengths side by side: with three texts and one
// complement, the second and third complement come back blank.
String Primeira(TStringList& lista) {
  if (lista.Count() == 0) return "";
  String s = lista[0];
  lista.Delete(0);
  return s;
}

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// Objects the landscape form moves (left edge) or widens, in every model.
const char* const kMovidos[] = {"EtqLivroFolha", "EtqFolha", "EtqPeriodo", "etiAno"};
// Kept apart from kMovidos because DoBeforePrint pairs these names with false (widen) and the
// moved ones with true.
const char* const kAlargados[] = {"EtqTitulo"};
// The graphic layout's own rules that follow the header's right block.
const char* const kMovidosGrafico[] = {"LinhaVertical1", "LinhaVerticalCabDir"};

}  // namespace

// Decides on the rounded sum of all six amounts, not on each one. A sum of 0.004 rounds to zero
// and gives false, a lone -5.00 gives true, and amounts of 100 and -100 offset each other and give
// false.
bool TotalTemValor(const TRecTotal& t) {
  const double soma =
      t.BaseCredito + t.OutrasIsentasEnt + t.CreditoFiscal + t.BaseDebito + t.OutrasIsentasSai + t.DebitoProprio;
  return Nutil::RoundValor(soma, 2) != 0;
}

// Resets the amounts through a fresh record, so the flag has to be saved first and put back
// afterwards.
void ZerarTotal(TRecTotal& t) {
  const bool cancelada = t.Cancelada;
  t = TRecTotal{};
  t.Cancelada = cancelada;
}

// Adds the six amounts only. Cancelada is left out on purpose of the sum: a cancelled document in
// the period does not mark the total as cancelled, so it does not force zeros into the total's
// debit columns.
void SomarTotal(TRecTotal& into, const TRecTotal& from) {
  into.BaseCredito += from.BaseCredito;
  into.OutrasIsentasEnt += from.OutrasIsentasEnt;
  into.CreditoFiscal += from.CreditoFiscal;
  into.BaseDebito += from.BaseDebito;
  into.OutrasIsentasSai += from.OutrasIsentasSai;
  into.DebitoProprio += from.DebitoProprio;
}

TEntryExitBook::TEntryExitBook(TnrwReport* rep) : TnrwBaseDll(rep), FKit(*this, Politica()) {
  Rep()->OnBeforeReport.Bind(this, &TEntryExitBook::DoBeforeReport);
}

// The report may already be gone, hence the test before its event is cleared. The two data modules
// are destroyed here as well, because LiberarPassagem keeps them after a pass that is not a normal
// draw.
TEntryExitBook::~TEntryExitBook() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  Nutilform::DestruirDMDefinitivo(FDMObs);
}

void TEntryExitBook::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The base destructor clears this slot when the panel instance goes first.
  Rep()->OnBeforePrint.Bind(this, &TEntryExitBook::DoBeforePrint);
}

void TEntryExitBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBookPanel::DoParamChange(Rep()->GetParams(), item);
}

bool TEntryExitBook::Continuo() const { return Rep()->CSLContinuo(); }

// --- Events ---

void TEntryExitBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

// The number is taken before section 1 prints, so that section can already show it.
void TEntryExitBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

// Hangs the column header under section 1. FTipoCabecalho picks which one: 1 prints section 9, 2
// prints section 17, and another value prints none. It must therefore be set before the page
// starts.
void TEntryExitBook::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho == 1)
    RepPrintSection(9);
  else if (FTipoCabecalho == 2)
    RepPrintSection(17);
}

// Tells the kit whether the sub-periods have run out. The pointer is tested first because
// cdsPeriodo exists only between CriarObjetos and LiberarPassagem.
void TEntryExitBook::DoAfterPage(TObject*) { FKit.DoAfterPage(cdsPeriodo && cdsPeriodo->Eof()); }

void TEntryExitBook::DoBeforePrint(TObject*) {
  // Text model 2 leaves in place the rules and column edges that only the other models move or show.
  const bool modelo2 = StrToIntDef(Trim(RepParam("ReportFor")), 0) == 2;
  // Each entry is an object name plus a flag: true moves its left edge, false widens it.
  std::vector<LegalBook::AjustePaisagem> ajustes;
  for (const char* nome : kMovidos) ajustes.push_back({nome, true});
  if (!modelo2)
    for (const char* nome : kMovidosGrafico) ajustes.push_back({nome, true});
  for (const char* nome : kAlargados) ajustes.push_back({nome, false});
  // Model 2 takes LinhaHorizontal1 to 9, the other models 1 to 13. The names are built from the
  // counter, so a rule added to a layout needs this limit raised.
  for (int i = 1; i <= (modelo2 ? 9 : 13); ++i) ajustes.push_back({"LinhaHorizontal" + IntToStr(i), false});
  // In landscape the complement of the history has a column of its own.
  std::vector<String> complHist = {"EtqTituloComplHist", "EtqComplHist", "EtqComplHist2"};
  for (int i = 1; i <= (modelo2 ? 6 : 11); ++i) complHist.push_back("ComplHistLinhaVer" + IntToStr(i));
  LegalBook::AjustarPaisagem(Rep(), EhPaisagem(), ajustes, complHist, FGeometriaRetrato);
}

// --- Run ---

void TEntryExitBook::LerParametros() {
  // The book is always type 10: terms, numbering and the book-break lookup read it from here.
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  FKit.IniciarPassagem();
  // A missing or unreadable date becomes zero, which ImprimirInterno later tests for in order to
  // refuse the run.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FTotalizacao = StrToIntDef(Trim(RepParam("pTotalizacao")), 3);
  FExibirLinhaHorizontal = RepParam("pExibirLinhaHorizontal") == "1";
  FExibirDadosCliente = RepParam("pExibirDadosEmitente") == "1";
  FTotalEstado = RepParam("pTotaisEstado") == "1";
  FTotalCFOP = RepParam("pTotaisNatureza") == "1";
}

// Runs once per pass. The first pass validates, asks for confirmation and creates the working
// objects; the second reuses them. Both then walk the establishments in the same way, so the page
// counts of the two agree only while printing does not depend on the pass.
void TEntryExitBook::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;

  FKit.FImpressaoReservado = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  if (!FKit.FSegundaPassagem) {
    if (FDataInicial == 0) throw Exception("Data inicial inválida.");
    if (FDataFinal == 0) throw Exception("Data final inválida.");
    // Equal dates are accepted, which gives a book of a single day.
    if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
  }

  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TEntryExitBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TEntryExitBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TEntryExitBook::DoAfterPage);
  // From here on the section and page events are bound to this object, so both the normal and the
  // failing path must go through LiberarPassagem to unbind them.
  try {
    FKit.CriarControleLivro();
    CriarObjetos();
    FEtqTemp = Rep()->LabelByName("etiTexto");
    FEtqComplHist = Rep()->ObjectNameExists("EtqComplHist") ? Rep()->LabelByName("EtqComplHist") : nullptr;

    // The callback reads the current record of main, so it relies on the kit having main placed on
    // the establishment to print.
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    // Reached only when every establishment has printed; an exception skips it and leaves the book
    // control without this update.
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TEntryExitBook::CriarObjetos() {
  // The second pass keeps the periods and data modules of the first, so both passes work from the
  // same sub-periods and switches.
  if (FKit.FSegundaPassagem) return;
  FLista = std::make_unique<TStringList>();
  cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
  cdsPeriodo->SetIndexFieldNames("Seq");

  // A module can be left over from an earlier run that did not end in a normal draw, so it is
  // destroyed before a new one is created.
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  FDMFisco = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisFisco", nullptr));
  if (!FDMFisco) throw Exception("Módulo TnFisDPListarLctoFisFisco não é um módulo de cálculo");
  TnpqPowerParam* p = FDMFisco->Params();
  p->Param("pSaida")->SetValue("1");
  p->Param("pEntrada")->SetValue("1");
  p->Param("pListarICMS")->SetValue("1");
  p->Param("pListarDadosPessoa")->SetValue("1");
  // The host's provider fills ComplHist only when asked to, and the lines print it.
  p->Param("pListarCompl")->SetValue("1");
  p->Param("pTotalEstado")->SetValue(FTotalEstado ? "1" : "0");
  p->Param("pTotalCFOP")->SetValue(FTotalCFOP ? "1" : "0");

  Nutilform::DestruirDMDefinitivo(FDMObs);
  FDMObs = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnGemDPListarControleLivroObs", nullptr));
  if (!FDMObs) throw Exception("Módulo TnGemDPListarControleLivroObs não é um módulo de cálculo");
  FDMObs->Params()->Param("pTipoLivro")->SetValue(IntToStr(kTipoLivro));

  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    FKit.CriarTermo();
  }
}

// Loads one establishment's movement for the whole date range in a single query; ImprimirPeriodo
// then narrows it by filter for each sub-period. The kit's counters restart here, so each
// establishment begins its own book.
void TEntryExitBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const String empresa = main->FieldByName("CodigoEmpresa")->AsString();
  const String estab = main->FieldByName("CodigoEstab")->AsString();
  FKit.IniciarEstabelecimento(main->FieldByName("CodigoEmpresa")->AsInteger(),
                              main->FieldByName("CodigoEstab")->AsInteger(), FDataInicial, FDataFinal);
  // The terms state this establishment's own activity dates.
  FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);

  TnpqPowerParam* p = FDMFisco->Params();
  p->Param("pCodigoEmpresa")->SetValue(empresa);
  p->Param("pCodigoEstab")->SetValue(estab);
  p->Param("pDataInicial")->SetValue(DateToStr(FDataInicial));
  p->Param("pDataFinal")->SetValue(DateToStr(FDataFinal));
  FDMFisco->Executar();
  // The cursor belongs to FDMFisco and is only borrowed, so it must not be freed here and is
  // invalid once that module is destroyed.
  cdsMovimentacao = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("nClientDataSet"));
  if (!cdsMovimentacao) throw Exception("Cursor nClientDataSet não encontrado no módulo TnFisDPListarLctoFisFisco");
  // Date comes first, so the lines run in date order within a period, then by origin, number and
  // series.
  cdsMovimentacao->SetIndexFieldNames("DATALCTOFIS;ORIGEM;NUMERONF;SERIENF;SUBSERIENF");
  CarregarIndicesMovimentacao();

  // Only this establishment's observations.
  FDMObs->Params()->Param("pCodigoEmpresa")->SetValue(empresa);
  FDMObs->Params()->Param("pCodigoEstab")->SetValue(estab);

  // Zero also makes ImprimirPeriodo print the term ahead of the first sub-period.
  FKit.FLivAtual = 0;
  FKit.FTotPagina = 0;
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  TField* dataFim = cdsPeriodo->FieldByName("DataFinal");
  FKit.FiltrarPeriodosAtividade(cdsPeriodo.get(), "DataInicial", "DataFinal");
  bool primeiro = true;
  for (cdsPeriodo->First(); !cdsPeriodo->Eof();) {
    ImprimirPeriodo(primeiro, inicioAtiv, fimAtiv);
    primeiro = false;
    // The end date is saved before Next because dataFim reads whichever record is current. The
    // reserved space receives the next period's end date, or this saved one when there is no next
    // period.
    const TDateTime fimAtual = dataFim->AsDateTime();
    cdsPeriodo->Next();
    FKit.ImprimirEspacoReservado(cdsPeriodo->Eof() ? fimAtual : dataFim->AsDateTime());
    if (!Continuo()) RepEndOfPage(true);
  }
  FKit.FimEstabelecimento();
}

void TEntryExitBook::ImprimirPeriodo(bool primeiro, TDateTime inicioAtiv, TDateTime fimAtiv) {
  const TDateTime dataIni = cdsPeriodo->FieldByName("DataInicial")->AsDateTime();
  const TDateTime dataFim = cdsPeriodo->FieldByName("DataFinal")->AsDateTime();
  // Only the first period printed can have its start moved. With activity from 10 March and a
  // period of 1 to 31 March, the heading shows 10 March; the end is cut back in the same way when
  // activity stops earlier.
  FKit.FPeriodoInicial = primeiro && inicioAtiv > dataIni ? inicioAtiv : dataIni;
  FKit.FPeriodoFinal = std::min<double>(dataFim, fimAtiv);
  FKit.FQuebrarLivro = false;
  // Set back for every period, so its pages start with the document header whichever header was
  // last in use. The heading parameters follow, and they need the kit's period dates set just
  // above.
  FTipoCabecalho = 1;
  PreencherCabecalho();

  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);

  FiltrarPeriodo(cdsMovimentacao);
  cdsMovimentacao->First();
  if (cdsMovimentacao->IsEmpty())
    FKit.ImprimirPeriodoSemMovimentacao(false);
  else
    ImprimirLancamentos();
  ImprimirResumoCFOP();
  ImprimirResumoEstado();
  ImprimirObservacao();
}

void TEntryExitBook::PreencherCabecalho() {
  TnClientDataSet* main = DataSet();
  // Filled for each sub-period, as the dates and the year change with it. The year comes from the
  // sub-period's own start, not from the start adjusted to the activity date.
  RepParam("pNomeEstab", main->FieldByName("NomeEstab")->AsString());
  RepParam("pInscrFed", Xorbfuncoes_u::FormatarInscrFederal(main->FieldByName("TipoInscr")->AsInteger() - 1,
                                                            main->FieldByName("InscrFederal")->AsString(),
                                                            main->FieldByName("CodigoEmpresa")->AsInteger(), true));
  RepParam("pInscrEstad", "Inscrição Estadual: " +
                              Xorbfuncoes_u::FormatarInscricaoEstadual(main->FieldByName("InscrEstad")->AsString()));
  RepParam("pDataPeriodoIni", DateToStr(FKit.FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
  RepParam("pAno", IntToStr(YearOf(cdsPeriodo->FieldByName("DataInicial")->AsDateTime())));
}

void TEntryExitBook::FiltrarPeriodo(TnClientDataSet* ds) {
  // Both bounds are inclusive and use the sub-period's full dates rather than the adjusted heading
  // dates. Each call replaces the previous period's filter on the same cursor.
  ds->SetFilter(
      "DataLctoFis >= " + Nutil::ValorParaFiltro(cdsPeriodo->FieldByName("DataInicial")->AsVariant(), ftDate) +
      " and DataLctoFis <= " + Nutil::ValorParaFiltro(cdsPeriodo->FieldByName("DataFinal")->AsVariant(), ftDate));
  ds->SetFiltered(true);
}

// Queries the observations again for every sub-period; the establishment was already set by
// ImprimirEstabelecimento. With no rows it returns before the title, so no empty frame is printed.
void TEntryExitBook::ImprimirObservacao() {
  TnpqPowerParam* p = FDMObs->Params();
  p->Param("pDataInicial")->SetValue(cdsPeriodo->FieldByName("DataInicial")->AsString());
  p->Param("pDataFinal")->SetValue(cdsPeriodo->FieldByName("DataFinal")->AsString());
  FDMObs->Executar();
  TnClientDataSet* obs = dynamic_cast<TnClientDataSet*>(FDMObs->FindComponent("nClientDataSet"));
  if (!obs || obs->IsEmpty()) return;

  FEtqTemp->SetAlignment(taLeftJustify);
  ImprimirLinhaEmBranco();
  ImprimirNomeQuadro("Observações");
  ImprimirLinhaEmBranco();
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    FLista->Clear();
    FLista->Add(texto->AsString());
    // Wrapping works on the list in place: one text goes in and the lines that fit the label's
    // width come out. The label must be the one whose width matches section 13.
    Rep()->WrapText(FLista.get(), FEtqTemp, true, true);
    for (int i = 0; i < FLista->Count(); ++i) {
      // When the next line no longer fits, the closing section goes out first, if there is room
      // for it. A continuous report has no page end to close.
      if (!Rep()->CanPrintSection(13) && !Continuo()) ImprimirSeCouber(15);
      RepParam("pTexto", (*FLista)[i]);
      RepPrintSection(13);
    }
    ImprimirLinhaEmBranco();
  }
  ImprimirSeCouber(15);
}

void TEntryExitBook::ImprimirNomeQuadro(const String& nome) {
  RepParam("pTexto", nome);
  RepPrintSection(13);
}

// Ends every pass. Data is freed only on a normal draw, because after a counting pass the next one
// still needs it; the events are unbound each time.
void TEntryExitBook::LiberarPassagem() {
  if (IsDrawNormal()) {
    cdsPeriodo.reset();
    FLista.reset();
    Nutilform::DestruirDMDefinitivo(FDMFisco);
    Nutilform::DestruirDMDefinitivo(FDMObs);
    cdsMovimentacao = nullptr;
  }
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

// --- Lines and totals ---

void TEntryExitBook::CarregarIndicesMovimentacao() {
  // Field pointers are looked up once per establishment instead of once per line. They belong to
  // the cursor, so this must run again after each query and before any line is printed.
  TnClientDataSet* c = cdsMovimentacao;
  auto f = [c](const char* nome) { return c->FieldByName(nome); };
  ixOrigem = f("Origem");
  ixDataLctoFis = f("DataLctoFis");
  ixNumeroNF = f("NumeroNF");
  ixNumeroNFFinal = f("NumeroNFFinal");
  ixSerieNF = f("SerieNF");
  ixSubSerieNF = f("SubserieNF");
  ixSiglaEstado = f("SiglaEstado");
  ixBaseCalculo = f("BaseImposto");
  ixIsentasImposto = f("IsentasImposto");
  ixOutrasImposto = f("OutrasImposto");
  ixAliqImposto = f("AliqImposto");
  ixValorImposto = f("ValorImposto");
  ixComplHist = f("ComplHist");
  ixCancelada = f("Cancelada");
  ixEmitenteNF = f("EmitenteNF");
  ixCodigoPessoa = f("CodigoPessoa");
  ixNomePessoa = f("NomePessoa");
  ixSiglaEstadoPessoa = f("SiglaEstadoPessoa");
  ixInscrFederal = f("InscrFederal");
  ixInscrEstad = f("InscrEstad");
}

void TEntryExitBook::LimparParametros() {
  for (const char* nome : kLinhas) RepParam(nome, "");
}

void TEntryExitBook::ImprimirSeCouber(int section) {
  if (Rep()->CanPrintSection(section)) RepPrintSection(section);
}

// Does nothing when section 10 does not fit, and in that case the line parameters are not cleared
// either. Callers that need them blank must clear them themselves.
void TEntryExitBook::ImprimirLinhaEmBranco() {
  if (!Rep()->CanPrintSection(10)) return;
  LimparParametros();
  RepPrintSection(10);
}

// Tests the room for one section but prints another: if teste would not fit, fechamento closes the
// page while there is still space for it.
void TEntryExitBook::FecharPaginaSeNaoCouber(int fechamento, int teste) {
  if (!Rep()->CanPrintSection(teste) && !Continuo()) ImprimirSeCouber(fechamento);
}

void TEntryExitBook::ImprimirLancamentos() {
  ZerarTotal(FTotalPeriodo);
  TStringList textos, complementos;
  // Read once, as main stays on the same establishment during the whole loop.
  const String inscrEstab = DataSet()->FieldByName("InscrFederal")->AsString();
  for (cdsMovimentacao->First(); !cdsMovimentacao->Eof(); cdsMovimentacao->Next()) {
    TRecTotal r;
    textos.Clear();
    complementos.Clear();
    LimparParametros();

    // Origin A fills the credit side and any other origin the debit side. Cancellation only
    // matters on the debit side for the amounts: such a document keeps zeros and is marked, so
    // that it still appears in the book.
    const bool entrada = Trim(ixOrigem->AsString()) == "A";
    const bool cancelada = StrToIntDef(Trim(ixCancelada->AsString()), 0) == 1;
    const double outrasIsentas = ixOutrasImposto->AsFloat() + ixIsentasImposto->AsFloat();
    if (entrada) {
      r.BaseCredito = ixBaseCalculo->AsFloat();
      r.OutrasIsentasEnt = outrasIsentas;
      r.CreditoFiscal = ixValorImposto->AsFloat();
    } else if (cancelada) {
      r.Cancelada = true;
    } else {
      r.BaseDebito = ixBaseCalculo->AsFloat();
      r.OutrasIsentasSai = outrasIsentas;
      r.DebitoProprio = ixValorImposto->AsFloat();
    }
    // Only a line with nothing at all is left out: a negative adjustment is part of the book.
    if (!TotalTemValor(r) && !cancelada) continue;

    RepParam("pData", FormatDateTime("dd/mm", ixDataLctoFis->AsDateTime()));
    const double numero = ixNumeroNF->AsFloat();
    if (entrada) {
      // Inbound documents repeat their number as both ends of the range, so number 123 prints as
      // 000000123-000000123.
      RepParam("pNumeroNF", FormatFloat("000000000", numero) + "-" + FormatFloat("000000000", numero));
      RepParam("pAliquotaEnt", FormatFloat("#0", ixAliqImposto->AsFloat()));
    } else {
      // A document without a final number is a range of one.
      const double final =
          ixNumeroNFFinal->IsNull() || ixNumeroNFFinal->AsFloat() == 0 ? numero : ixNumeroNFFinal->AsFloat();
      RepParam("pNumeroNF", FormatFloat("000000000", numero) + "-" + FormatFloat("000000000", final));
      RepParam("pAliquotaSai", FormatFloat("#0", ixAliqImposto->AsFloat()));
    }
    // The code T selects the other party's registration as issuer; any other value selects this
    // establishment's.
    RepParam("pCodigoEmitente", Trim(ixEmitenteNF->AsString()) == "T" ? ixInscrFederal->AsString() : inscrEstab);
    RepParam("pSerieNF", ixSerieNF->AsString());
    RepParam("pUF", ixSiglaEstado->AsString());

    String texto;
    if (FExibirDadosCliente)
      texto = String(entrada ? "Fornecedor: " : "Cliente: ") + ixCodigoPessoa->AsString() + " - " +
              ixNomePessoa->AsString() + " - " + ixSiglaEstadoPessoa->AsString();
    const String hist = ixComplHist->AsString();
    if (!Trim(hist).empty()) {
      // Portrait has no column for the history, so it joins the customer text after a gap. In
      // landscape its first wrapped line goes beside the amounts, and the remaining ones follow
      // below.
      if (!EhPaisagem()) {
        if (!texto.empty()) texto += "      ";
        texto += "OBS: " + hist;
      } else {
        complementos.Add(hist);
        Rep()->WrapText(&complementos, FEtqComplHist, true, true);
        RepParam("pComplHist", Primeira(complementos));
      }
    }
    if (!texto.empty()) {
      textos.Add(texto);
      Rep()->WrapText(&textos, FEtqTemp, true, true);
    }

    // The amounts go first, since they share a row with the date, number and first history line.
    // The leftover text and history lines are then drained together through section 13 until both
    // lists are empty.
    ImprimirValores(r);
    while (textos.Count() > 0 || complementos.Count() > 0) {
      FecharPaginaSeNaoCouber(11, 16);
      RepParam("pTexto", Primeira(textos));
      RepParam("pComplHist", Primeira(complementos));
      RepPrintSection(13);
    }
    if (FExibirLinhaHorizontal) RepPrintSection(20);
    SomarTotal(FTotalPeriodo, r);
  }

  // Needed even though the blank line also clears: that one returns early when it does not fit,
  // and the total row would then show the last document's date and number.
  LimparParametros();
  ImprimirLinhaEmBranco();
  RepParam("pCodigoEmitente", "*** Total");
  ImprimirValores(FTotalPeriodo);
  ImprimirSeCouber(11);
}

// Shared by document lines and the period total. A side whose rounded sum is zero is left blank,
// because the caller has already cleared the parameters; a cancelled outbound document is the
// exception and shows zeros in the debit columns.
void TEntryExitBook::ImprimirValores(const TRecTotal& r) {
  if (!FExibirLinhaHorizontal) FecharPaginaSeNaoCouber(11, 16);
  // A side prints when its amounts do not cancel out, negative ones included.
  if (Nutil::RoundValor(r.BaseCredito + r.OutrasIsentasEnt + r.CreditoFiscal, 2) != 0) {
    RepParam("pBaseCredito", Valor(r.BaseCredito));
    RepParam("pOutrasIsentasEnt", Valor(r.OutrasIsentasEnt));
    RepParam("pCreditoFiscal", Valor(r.CreditoFiscal));
  }
  if (Nutil::RoundValor(r.BaseDebito + r.OutrasIsentasSai + r.DebitoProprio, 2) != 0 || r.Cancelada) {
    RepParam("pBaseDebito", Valor(r.BaseDebito));
    RepParam("pOutrasIsentasSai", Valor(r.OutrasIsentasSai));
    RepParam("pDebitoProprio", Valor(r.DebitoProprio));
  }
  RepPrintSection(10);
}

}  // namespace EntryExitBook

FISREP_REPORT_CLASS(EntryExitBook::TEntryExitBook)
