// The exits register: the run and its page events on the legal-book kit, the period's data load with the
// cupom grouping and the IPI deductions, the document lines and totals, the summaries and the observations.
#include "reports/registers/ExitBook/ExitBook.h"

#include <algorithm>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/LegalBookPanel.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilicmssp_u.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/registers/common/Resumos.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

namespace ExitBook {

namespace {

// These are the TIPOIMPOSTO codes of the rows. Their ascending order matters: the listing sorts by
// this field after the document and CFOP, so the ICMS rows of a document come before its IPI and
// ST rows, and the document value is added on the first of them.
constexpr int kICMS = 1, kIPI = 10, kST = 13;
// Rows of one document and CFOP must stay adjacent, because ImprimirLancamentos finds a new
// document by comparing each row with the one before it. Both CarregarPeriodo and AgruparLinhasST
// change the index for their own work and put this order back afterwards.
const char* const kOrdemListagem = "DATALCTOFIS;NUMERONF;ESPECIENF;SERIENF;CODIGOCFOP;TIPOIMPOSTO;ALIQIMPOSTO";

// The 25 line and summary values cleared together.
const char* const kValoresLinha[] = {
    "pDataEntrada",    "pNumeroNF",        "pNumeroNFFinal", "pEspecieNF",     "pSerieNF",
    "pDataEmissao",    "pCodigoPessoa",    "pSiglaEstado",   "pValorContabil", "pContaCtbLivro",
    "pCodigoCFOP",     "pImposto",         "pBaseCalculo",   "pAliquota",      "pValorImposto",
    "pIsentas",        "pOutras",          "pDetalhe",       "pCod",           "pTotalVlrContabil",
    "pTotalBsCalculo", "pTotalVlrImposto", "pTotalIsentas",  "pTotalOutras",   "pComplHist"};

// Builds the kit settings for one book type. The type is fixed when the kit is made, which is why
// PrepararKit makes a new kit instead of changing the type of an existing one.
LegalBookPolicy Politica(int tipoLivro) {
  LegalBookPolicy p;
  p.BookType = tipoLivro;
  p.TermsLandscape = "TermsSubReportPaisagem";
  p.TermsLandscapeGraphic = "TermsSubReportGraficoPaisagem";
  p.AmountMask = "###,##0.00";
  p.LargeAmountLimit = 999999;
  p.BlankShapes = {"LinhaVertical76", "LinhaVertical95"};
  return p;
}

// Takes the first text out of the list and returns it, or an empty string when the list is empty.
// The callers use the detail lists as queues: each printed line consumes one entry, and the count
// left tells whether more lines are pending.
String Primeira(TStringList& lista) {
  if (lista.Count() == 0) return "";
  String s = lista[0];
  lista.Delete(0);
  return s;
}

}  // namespace

// The five amounts are added and rounded to cents before the test, so a float residue such as
// 0.004 counts as no value. The rate is left out on purpose, since it survives ZerarTotal and
// would make a cleared total look filled.
bool TotalTemValor(const TRecTotal& t) {
  return Nutil::RoundValor(t.ValorContabil + t.BaseCalculo + t.ValorImposto + t.Isentas + t.Outras, 2) != 0;
}

// Clears the amounts but keeps the rate, which a plain assignment of an empty record would lose.
void ZerarTotal(TRecTotal& t) {
  const double aliquota = t.Aliquota;
  t = TRecTotal{};
  t.Aliquota = aliquota;
}

// Adds the five amounts and leaves the rate of the target as it was, since rates cannot be summed.
void SomarTotal(TRecTotal& into, const TRecTotal& from) {
  into.ValorContabil += from.ValorContabil;
  into.BaseCalculo += from.BaseCalculo;
  into.ValorImposto += from.ValorImposto;
  into.Isentas += from.Isentas;
  into.Outras += from.Outras;
}

// Zero gives "0,00" or an empty text, as the caller asks. Above 999999 the thousands separators
// are dropped, so the text grows less: 999999 still gets them, while 999999.50 and 1000000 do not.
// Negative values of any size take the mask with separators.
String FormatarValorSaida(double valor, bool zeroComoTexto) {
  if (valor == 0) return zeroComoTexto ? "0,00" : "";
  return FormatFloat(valor > 999999 ? "########0.00" : "###,##0.00", valor);
}

// The kit starts as the plain book, type 2; the parameters are not read yet, and PrepararKit
// changes it when the run asks for the simplified one. The before-report event is bound here
// because it comes ahead of ImprimirInterno, where the page events are bound.
TExitBook::TExitBook(TnrwReport* rep) : TnrwBaseDll(rep), FKit(std::make_unique<LegalBook>(*this, Politica(2))) {
  Rep()->OnBeforeReport.Bind(this, &TExitBook::DoBeforeReport);
}

// The event slot holds a pointer to this object, so it is cleared while the report still exists.
// The two calculation modules are released here too, for a run that ended without FimDaPassagem
// releasing them.
TExitBook::~TExitBook() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  Nutilform::DestruirDMDefinitivo(FDMObs);
}

void TExitBook::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The base destructor clears this slot when the panel instance goes first.
  Rep()->OnBeforePrint.Bind(this, &TExitBook::AjustarLayout);
}

void TExitBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBookPanel::DoParamChange(Rep()->GetParams(), item);
}

// --- Events ---

void TExitBook::DoBeforeReport(TObject*) { FKit->PrepararDuasPassagens(); }

// The page is numbered before section 1 is drawn, so the number is ready when that section prints
// it.
void TExitBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit->NumerarPagina();
}

// Prints the column heading under the page header, section 1. FTipoCabecalho picks it: 1 for
// document lines, 2 for the state and CFOP summaries, 0 for observations. Whoever changes it must
// do so before the page break, because the new page reads it here. Sections printed from this
// method that raise the same event leave at the first test.
void TExitBook::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  switch (FTipoCabecalho) {
    case 1:
      RepPrintSection(8);
      break;
    case 2: {
      // The two vertical lines are shown just while section 11 is drawn and hidden again right
      // after it. Layouts without them are accepted, so their presence is tested once and the same
      // answer is used for both steps.
      const bool linhas = Grafico() && Rep()->ObjectNameExists("LinhaVTotal1");
      if (linhas) {
        Rep()->ShapeByName("LinhaVTotal1")->SetVisible(true);
        Rep()->ShapeByName("LinhaVTotal2")->SetVisible(true);
      }
      RepPrintSection(11);
      if (linhas) {
        Rep()->ShapeByName("LinhaVTotal1")->SetVisible(false);
        Rep()->ShapeByName("LinhaVTotal2")->SetVisible(false);
      }
      break;
    }
    case 0:
      if (Grafico()) RepPrintSection(15);
      break;
    default:
      break;
  }
}

// The flag tells the kit whether the periods of the establishment are finished.
// ImprimirEstabelecimento moves to the next period before it closes the page, so the page that
// ends the last period already sees Eof. Before the period list exists the flag is false.
void TExitBook::DoAfterPage(TObject*) { FKit->DoAfterPage(cdsPeriodo && cdsPeriodo->Eof()); }

// Collects the names of the layout objects and lets the kit move them for portrait or landscape.
// The two layouts have different numbers of lines: with ReportFor equal to 2 there are 7
// horizontal and 5 history lines, otherwise 15 and 17. A line added to a layout must also be
// counted here. FGeometriaRetrato is kept in this object so that it lasts from one call to the
// next.
void TExitBook::AjustarLayout(TObject*) {
  const bool modelo2 = StrToIntDef(Trim(RepParam("ReportFor")), 0) == 2;
  std::vector<LegalBook::AjustePaisagem> ajustes = {
      {"EtqLivroFolha", true}, {"EtqPeriodo", true}, {"etiDuasPassagens", true}, {"pNumLivro", true},
      {"pNumFolha", true},     {"pModelo", true},    {"EtqTitulo", false},       {"EtiSemMovimento", false}};
  if (!modelo2) {
    ajustes.push_back({"LinhaVertical1", true});
    ajustes.push_back({"LinhaHTotal", false});
  }
  for (int i = 1; i <= (modelo2 ? 7 : 15); ++i) ajustes.push_back({"LinhaHorizontal" + IntToStr(i), false});
  std::vector<String> soPaisagem = {"EtqTituloComplHist", "EtqComplHist", "EtqComplHist2"};
  for (int i = 1; i <= (modelo2 ? 5 : 17); ++i) soPaisagem.push_back("ComplHistLinhaVer" + IntToStr(i));
  LegalBook::AjustarPaisagem(Rep(), EhPaisagem(), ajustes, soPaisagem, FGeometriaRetrato);
}

// --- Run ---

// The kit carries the book's own type: plain (2) or simplified (23). Between the two passes of one run it
// keeps its configuration table and terms, so it is only made again on a first pass.
void TExitBook::PrepararKit() {
  // In a composite report the caller's pTipoLivro decides the book type of the kit, while
  // pSimplificado alone decides the simplified values. Outside it, type 23 implies both:
  // pTipoLivro "23" with pSimplificado "0" gives FSimplificado true and a kit of type 23. A
  // missing or unreadable type counts as 2.
  const bool composto = RepParam("pRelatorioComposto") == "1";
  const int tipo = StrToIntDef(Trim(RepParam("pTipoLivro")), 2);
  FSimplificado = RepParam("pSimplificado") == "1" || (!composto && tipo == 23);
  int proprio = FSimplificado ? 23 : 2;
  if (composto && (tipo == 2 || tipo == 23)) proprio = tipo;
  // An existing configuration table means the kit is already in use by this run, so it is kept.
  // Replacing it would lose the terms that CriarObjetos prepares on the first pass only.
  if (!FKit->ConfigLivro() && FKit->Policy().BookType != proprio)
    FKit = std::make_unique<LegalBook>(*this, Politica(proprio));
}

// Runs after PrepararKit, because it starts the pass on the kit chosen there and reads the print
// model from it. Unreadable dates become 0, which ImprimirInterno refuses with a message. The
// switches are on only when the parameter is exactly "1".
void TExitBook::LerParametros() {
  FKit->IniciarPassagem();
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FTotalizacao = StrToIntDef(Trim(RepParam("pTotalizacao")), 3);
  FEmitirLinhaH = RepParam("pEmitirLinhaH") == "1" && FKit->FModeloImpressao == 1;
  FTotalEstado = RepParam("pTotaisEstado") == "1";
  FTotalCFOP = RepParam("pTotaisNatureza") == "1";
  FExibirDadosCliente = RepParam("pImprimirDadosPessoa") == "1";
  FImprimirComplementar = RepParam("pImprimirComplementar") == "1";
  FListarCFAgrupado = RepParam("pListarCFAgrupado") == "1";
}

// Controls one pass of the report. The order is fixed: choose the kit, read the parameters,
// validate, bind the page events, create the objects, then print each establishment. The report
// may call this twice in one run, and the second call reuses what the first one created.
void TExitBook::ImprimirInterno() {
  if (nDMConexao) nDMConexao->CommitRO(1);
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;

  PrepararKit();
  FKit->FImpressaoReservado = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  FQuebrarPorAliquotaCfop = true;
  // Title, book type, date checks and the confirmation belong to the first pass of a stand-alone
  // run. A second pass must not ask the user again, and a composite report keeps the title and
  // type set by its caller. CriarObjetos reads pTipoLivro later, so it has to be written here
  // first.
  if (!FKit->FSegundaPassagem && !FKit->FRelatorioComposto) {
    RepParam("pTitulo", "R E G I S T R O   D E   S A Í D A S");
    RepParam("pTipoLivro", FSimplificado ? "23" : "2");
    if (FDataInicial == 0) throw Exception("Data inicial inválida.");
    if (FDataFinal == 0) throw Exception("Data final inválida.");
    if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
    if (!FKit->ConfirmarAtualizacaoLivro()) return;
  }

  // The long detail line is section 23 in the graphic layout and 13 in the text one. In the
  // graphic layout 13 is a separator instead, so the number must come from this field.
  FDetalheLongo = Grafico() ? 23 : 13;
  FKit->FTermo = false;
  FPodeEmitirLinhaH = false;
  // The page events are bound for the duration of the pass and cleared in FimDaPassagem. Whatever
  // can stop the run without an error, such as a refused confirmation, comes before this point.
  Rep()->OnAfterSection.Bind(this, &TExitBook::DoAfterSection);
  Rep()->OnBeforeSection.Bind(this, &TExitBook::DoBeforeSection);
  Rep()->OnAfterPage.Bind(this, &TExitBook::DoAfterPage);
  try {
    if (nDMConexao) nDMConexao->StartTransactionRO(1);
    FKit->CriarControleLivro();
    CriarObjetos();
    FKit->CalcularPeriodoTermo(main, FDataInicial, FDataFinal);

    // The callback takes company and establishment from the current row of the main dataset, so it
    // must not move that cursor itself.
    FKit->PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit->AtualizarControleLivro();
  } catch (...) {
    // An error takes the same clean-up path as a normal end, otherwise the read transaction would
    // stay open and the report would keep handlers that point to this object.
    FimDaPassagem();
    throw;
  }
  FimDaPassagem();
}

void TExitBook::CriarObjetos() {
  // Lists, periods and calculation modules are made on the first pass and kept for the second.
  // FimDaPassagem follows the same rule from the other side and releases them on the normal draw
  // only.
  if (!FKit->FSegundaPassagem) {
    FLista = std::make_unique<TStringList>();
    FListaComplHist = std::make_unique<TStringList>();
    FStrTemp = std::make_unique<TStringList>();
    cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
    cdsPeriodo->SetIndexFieldNames("Seq");

    Nutilform::DestruirDMDefinitivo(FDMFisco);
    // The module is created by name and must prove to be a calculation module. A failed cast
    // leaves null, and the exception stops the run before any parameter is set on it.
    FDMFisco = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisFisco", nullptr));
    if (!FDMFisco) throw Exception("Módulo TnFisDPListarLctoFisFisco não é um módulo de cálculo");
    FDMFisco->Reiniciar();
    TnpqPowerParam* p = FDMFisco->Params();
    // These choices hold for the whole run, so they are set once here. Company, establishment and
    // dates change with each period and are set in CarregarPeriodo.
    for (const char* nome : {"pSaida", "pListarICMS", "pListarIPI", "pListarSUBTRIBUT", "pListarCompl"})
      p->Param(nome)->SetValue("1");
    p->Param("pTotalEstado")->SetValue(FTotalEstado ? "1" : "0");
    p->Param("pTotalCFOP")->SetValue(FTotalCFOP ? "1" : "0");
    p->Param("pListarDadosPessoa")->SetValue(FExibirDadosCliente ? "1" : "0");

    Nutilform::DestruirDMDefinitivo(FDMObs);
    FDMObs = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnGemDPListarControleLivroObs", nullptr));
    if (!FDMObs) throw Exception("Módulo TnGemDPListarControleLivroObs não é um módulo de cálculo");
    FDMObs->Params()->Param("pTipoLivro")->SetValue(RepParam("pTipoLivro"));

    if (Grafico()) FAStrObs = std::make_unique<TStringList>();
    if (FKit->FImprimirTermos) {
      FKit->CriarConfigLivro();
      FKit->CriarTermo();
    }
  }
  // The labels are looked up on both passes, and a layout may lack any of them. The pointer is
  // then null, and the callers test it and go without wrapping the text.
  auto label = [this](const char* nome) { return Rep()->ObjectNameExists(nome) ? Rep()->LabelByName(nome) : nullptr; };
  FEtqObs = Grafico() ? label("etiObservacao") : nullptr;
  FEtqTemp = label("etiDetalheCurto");
  FEtqComplHist = label("EtqComplHist");
}

// Prints the periods of one establishment, each cut to the time it was active. FTemSubs starts
// false here and is never set back by CarregarPeriodo, so once a period has ST rows the later
// periods of the same establishment keep the ST heading.
void TExitBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FTemSubs = false;
  FKit->IniciarEstabelecimento(main->FieldByName("CodigoEmpresa")->AsInteger(),
                               main->FieldByName("CodigoEstab")->AsInteger(), FDataInicial, FDataFinal);
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  TField* dataIni = cdsPeriodo->FieldByName("DataInicial");
  FKit->FiltrarPeriodosAtividade(cdsPeriodo.get(), "DataInicial", "DataFinal");
  TField* dataFim = cdsPeriodo->FieldByName("DataFinal");
  bool primeiro = true;
  for (cdsPeriodo->First(); !cdsPeriodo->Eof();) {
    FTipoCabecalho = 1;
    FPodeEmitirLinhaH = false;
    FKit->FQuebrarLivro = false;
    FKit->FPeriodoInicial = dataIni->AsDateTime();
    // Only the first period can begin before the activity did, because the filter above has
    // already been applied. With monthly periods and activity from 10 January, the first one runs
    // from 10 to 31 January and the next starts on 1 February as listed. The end is limited for
    // each period, since the closing date may fall inside the last one.
    if (primeiro && inicioAtiv > FKit->FPeriodoInicial) FKit->FPeriodoInicial = inicioAtiv;
    FKit->FPeriodoFinal = std::min<double>(dataFim->AsDateTime(), fimAtiv);
    primeiro = false;

    ImprimirPeriodo();

    // The end date is saved before Next because the field then belongs to the following period.
    // The reserved space is asked for up to the end of that following period, or up to the saved
    // date when there is none.
    const TDateTime fimAtual = dataFim->AsDateTime();
    cdsPeriodo->Next();
    FKit->ImprimirEspacoReservado(cdsPeriodo->Eof() ? fimAtual : dataFim->AsDateTime());
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  }
  FKit->FimEstabelecimento();
}

// Prints one period: load, options, headings, document lines, totals, summaries, observations. The
// steps depend on each other: the lines collect the deductions that the summaries take off, and
// the CFOP summary reuses the period totals after they have been printed.
void TExitBook::ImprimirPeriodo() {
  // The destructor empties the period's datasets on every way out, including an exception. It
  // reads the pointers at that moment, so it works on the datasets that CarregarPeriodo assigned
  // after this object was made.
  struct Esvaziar {
    TExitBook& b;
    ~Esvaziar() {
      for (TnClientDataSet* c : {b.cdsSaida, b.cdsCFOP, b.cdsEstado})
        if (c) c->EmptyDataSet();
    }
  } esvaziar{*this};

  CarregarPeriodo();
  VerificarOpcoes();
  if (FDetalheProdIPI) CriarMovimentoIPI();
  // Page and period totals restart for each period. This is also where the page totals of the last
  // page are cleared, as ImprimirTotaisPeriodo prints them without clearing.
  for (TRecTotal* t : {&FTotalPagICMS, &FTotalPagIPI, &FTotalPagSubs, &FTotalPeriodoICMS, &FTotalPeriodoIPI,
                       &FTotalPeriodoSubs, &FRecDetalhaIPI})
    ZerarTotal(*t);
  EscreverCabecalhoPeriodo();
  if (FKit->FLivAtual == 0) FKit->ImprimirTermo(1, 0, 0);

  // The filter uses the dates of the listed period. The rows were already loaded with the dates
  // cut to the activity, so the wider range brings nothing extra. It must be active before
  // ImprimirLancamentos, whose ST grouping deletes and rewrites the visible rows.
  cdsSaida->SetFilter(FiltroLancamentos(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                        cdsPeriodo->FieldByName("DataFinal")->AsDateTime()));
  cdsSaida->SetFiltered(true);
  cdsSaida->First();
  if (cdsSaida->IsEmpty()) {
    FKit->ImprimirPeriodoSemMovimentacao(false);
  } else {
    ImprimirLancamentos();
    ImprimirTotaisPeriodo();
    ImprimirResumoOperacoes();
    ImprimirResumoEstado();
    ImprimirResumoCFOP();
  }
  ImprimirObservacao();
}

// Closes the pass after success or failure. The read transaction, the deductions and the page
// events end with each pass, while lists, datasets and modules are released on the normal draw
// only, since an earlier pass must leave them for the next one.
void TExitBook::FimDaPassagem() {
  if (nDMConexao) nDMConexao->CommitRO(1);
  FDeducoes.Limpar();
  if (IsDrawNormal()) {
    FLista.reset();
    FListaComplHist.reset();
    FStrTemp.reset();
    FAStrObs.reset();
    // The dataset pointers and the bound fields refer to objects owned by the modules, the grouped
    // copy and the IPI movement. They are cleared before those owners go, so none is left pointing
    // to freed memory.
    cdsSaida = cdsCFOP = cdsOperacaoFis = cdsEstado = cdsTotal = cdsMovimentoIPI = nullptr;
    F = Campos{};
    FSaidaAgrupada.reset();
    FGerarMovimentoIPI.reset();
    Nutilform::DestruirDMDefinitivo(FDMFisco);
    Nutilform::DestruirDMDefinitivo(FDMObs);
    cdsPeriodo.reset();
  }
  FKit->FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
  // The composite mark is valid for one pass; whoever prints a composite report has to set it
  // again before the next.
  RepParam("pRelatorioComposto", "0");
}

// --- Data load and cupom grouping ---

String TExitBook::FiltroLancamentos(TDateTime inicio, TDateTime fim) const {
  auto num = [](double v) { return Nutil::ValorParaFiltro(Variant(v), ftFloat); };
  return " ((CodigoOperacaoFis >= " + num(11396) + " and CodigoOperacaoFis <= " + num(11421) +
         ") and (CodigoOperacaoFis <> " + num(11407) + ") or (CodigoOperacaoFis is null)) " +
         " and DataLctoFis >= " + Nutil::ValorParaFiltro(Variant(inicio), ftDate) +
         " and DataLctoFis <= " + Nutil::ValorParaFiltro(Variant(fim), ftDate);
}

// Runs the calculation module for the current establishment and period and connects its datasets
// to this object. Each dataset gets the index that its later searches rely on: the FindKey calls
// on CFOP, operation and state work only with these orders.
void TExitBook::CarregarPeriodo() {
  TnClientDataSet* main = DataSet();
  TnpqPowerParam* p = FDMFisco->Params();
  p->Param("pCodigoEmpresa")->SetValue(main->FieldByName("CodigoEmpresa")->AsString());
  p->Param("pCodigoEstab")->SetValue(main->FieldByName("CodigoEstab")->AsString());
  p->Param("pDataInicial")->SetValue(DateToStr(FKit->FPeriodoInicial));
  p->Param("pDataFinal")->SetValue(DateToStr(FKit->FPeriodoFinal));
  p->Param("pDetalharIPI")->SetValue(RepParam("pDetalharIPI"));
  p->Param("pAgruparCF")->SetValue(RepParam("pListarCFAgrupado"));
  FDMFisco->Executar();
  FTemIPI = StrToIntDef(Trim(FDMFisco->Param("pResultTemIPI")), 0) == 1;

  auto cursor = [this](const char* nome) {
    auto* c = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent(nome));
    if (!c) throw Exception(String("Cursor ") + nome + " não encontrado no módulo TnFisDPListarLctoFisFisco");
    return c;
  };
  TnClientDataSet* provedor = cursor("nClientDataSet");
  // The lines come either from the module's own dataset or from a grouped copy. The rest of the
  // class uses cdsSaida and does not need to know which one it is.
  cdsSaida = FListarCFAgrupado ? AgruparCupons(provedor) : provedor;

  cdsSaida->SetIndexFieldNames("TIPOIMPOSTO");
  // With the index on the tax code, the range leaves just the ST rows, so an empty range means no
  // ST in this period. The range must be cancelled before the listing order returns, or the other
  // taxes would stay hidden.
  cdsSaida->SetRange({kST}, {kST});
  if (!cdsSaida->IsEmpty()) FTemSubs = true;
  cdsSaida->CancelRange();
  cdsSaida->SetIndexFieldNames(kOrdemListagem);

  cdsCFOP = cursor("cdsCFOP");
  cdsCFOP->SetIndexFieldNames("CodigoCFOP");
  cdsOperacaoFis = cursor("cdsOperacaoFis");
  cdsOperacaoFis->SetIndexFieldNames("CodigoOperacaoFis");
  cdsEstado = cursor("cdsEstado");
  cdsEstado->SetIndexFieldNames("SiglaEstado");
  // The fields must be bound again after each load, since a grouped copy is a new dataset with new
  // field objects.
  BindSaida();
}

// Cupons fiscais (model "2D") of one day that share CFOP, tax, rate, species, series and sub-series become
// one line with summed amounts, numbered from the day's first to its last cupom of that CFOP.
TnClientDataSet* TExitBook::AgruparCupons(TnClientDataSet* provedor) {
  TnClientDataSet* main = DataSet();
  provedor->SetFiltered(false);
  provedor->SetFilter(FiltroLancamentos(FDataInicial, FDataFinal));
  provedor->SetFiltered(true);

  // Reads the lowest and highest cupom number per establishment, day and CFOP straight from the
  // tables. The query covers the whole company, so the establishment is part of the search key
  // used below.
  std::unique_ptr<TnClientDataSet> faixas(Nutildb::ExecutarSQL(
      "select L.CODIGOESTAB, L.DATALCTOFIS, LC.CODIGOCFOP, min(L.NUMERONF) NUMERONFMIN, max(L.NUMERONF) "
      "NUMERONFMAX from LCTOFISSAI L join LCTOFISSAICFOP LC on LC.CODIGOEMPRESA = L.CODIGOEMPRESA and "
      "LC.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CDMODELO = '2D' and "
      "L.DATALCTOFIS between :pDataInicial and :pDataFinal group by L.CODIGOESTAB, L.DATALCTOFIS, LC.CODIGOCFOP",
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), FDataInicial, FDataFinal})));
  faixas->SetIndexFieldNames("CODIGOESTAB;DATALCTOFIS;CODIGOCFOP");

  auto copia = std::make_unique<TnClientDataSetMem>();
  // The copy has the same fields in the same order as the source, which lets the rows be copied by
  // position further down.
  for (int i = 0; i < provedor->FieldCount(); ++i) {
    const TField* f = provedor->Fields(i);
    copia->FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
  }
  copia->CreateDataSet();
  copia->SetLogChanges(false);

  auto campo = [](TnClientDataSet* ds, const char* nome) { return ds->FieldByName(nome); };
  TField *pModelo = campo(provedor, "CDMODELO"), *pData = campo(provedor, "DATALCTOFIS"),
         *pCFOP = campo(provedor, "CODIGOCFOP"), *pTipo = campo(provedor, "TIPOIMPOSTO"),
         *pAliq = campo(provedor, "ALIQIMPOSTO"), *pEspecie = campo(provedor, "ESPECIENF"),
         *pSerie = campo(provedor, "SERIENF"), *pSubSerie = campo(provedor, "SUBSERIENF"),
         *pEstab = campo(provedor, "CODIGOESTAB");
  const char* const somados[] = {"ValorContabil", "ValorContabilCFOP", "BaseImposto",
                                 "ValorImposto",  "IsentasImposto",    "OutrasImposto"};

  // The key that decides whether two cupons are joined. The starting value has an empty model, so
  // the first row can never match it and is appended. The establishment is not in the key because
  // the module was loaded for just one.
  struct Chave {
    String Modelo, Especie, Serie, SubSerie;
    double Data = 0, Aliq = 0;
    int CFOP = 0, Tipo = 0;
    bool operator==(const Chave&) const = default;
  } anterior;
  // The index holds all fields of the key, so equal keys are neighbours and comparing with the
  // previous row is enough.
  provedor->SetIndexFieldNames("CDMODELO;DATALCTOFIS;CODIGOCFOP;TIPOIMPOSTO;ESPECIENF;SERIENF;SUBSERIENF;ALIQIMPOSTO");
  for (provedor->First(); !provedor->Eof(); provedor->Next()) {
    const Chave atual{pModelo->AsString(), pEspecie->AsString(), pSerie->AsString(), pSubSerie->AsString(),
                      pData->AsDateTime(), pAliq->AsFloat(),     pCFOP->AsInteger(), pTipo->AsInteger()};
    // Adds the amounts to the row written last. Cupons 101, 102 and 105 of one day, with equal
    // CFOP, tax and rate and values 10, 20 and 5, end as one row numbered 101 to 105 with 35. The
    // copy has no index, so Last is the row just appended. Other models are copied row by row and
    // never joined.
    if (atual.Modelo == "2D" && atual == anterior) {
      copia->Last();
      copia->Edit();
      for (const char* nome : somados)
        copia->FieldByName(nome)->SetAsFloat(copia->FieldByName(nome)->AsFloat() +
                                             provedor->FieldByName(nome)->AsFloat());
      copia->Post();
    } else {
      copia->Append();
      for (int i = 0; i < provedor->FieldCount(); ++i) copia->Fields(i)->SetAsVariant(provedor->Fields(i)->AsVariant());
      if (atual.Modelo == "2D" && faixas->FindKey({pEstab->AsInteger(), pData->AsDateTime(), atual.CFOP})) {
        copia->FieldByName("NUMERONF")->SetAsInteger(faixas->FieldByName("NUMERONFMIN")->AsInteger());
        copia->FieldByName("NUMERONFFINAL")->SetAsInteger(faixas->FieldByName("NUMERONFMAX")->AsInteger());
      }
      copia->Post();
    }
    anterior = atual;
  }
  // The member keeps the copy alive for the period and destroys the one before it, so fields bound
  // to the old copy are invalid until BindSaida runs.
  FSaidaAgrupada = std::move(copia);
  return FSaidaAgrupada.get();
}

void TExitBook::BindSaida() {
  TnClientDataSet* s = cdsSaida;
  auto f = [s](const char* nome) { return s->FieldByName(nome); };
  F.SiglaEstado = f("SiglaEstado");
  F.DataLctoFis = f("DataLctoFis");
  F.NumeroNF = f("NumeroNF");
  F.NumeroNFFinal = f("NumeroNFFinal");
  F.EspecieNF = f("EspecieNF");
  F.SerieNF = f("SerieNF");
  F.SubSerieNF = f("SubSerieNF");
  F.CodigoCFOP = f("CodigoCFOP");
  F.ValorContabil = f("ValorContabil");
  F.BaseImposto = f("BaseImposto");
  F.AliqImposto = f("AliqImposto");
  F.ValorImposto = f("ValorImposto");
  F.IsentasImposto = f("IsentasImposto");
  F.OutrasImposto = f("OutrasImposto");
  F.TipoImposto = f("TipoImposto");
  F.ComplHist = f("ComplHist");
  F.Contribuinte = f("Contribuinte");
  F.CodigoOperacaoFis = f("CodigoOperacaoFis");
  F.ContaCtbLivro = f("ContaCtbLivro");
  F.CDModelo = f("CDModelo");
  F.ChaveLcto = f("CHAVELCTO");
  F.ValorContabilCFOP = f("ValorContabilCFOP");
  // The customer fields are requested only when the customer data is printed, and stay null
  // otherwise. Code that reads them must be under the same FExibirDadosCliente test, as in
  // PreencherDocumento.
  const bool pessoa = FExibirDadosCliente;
  F.NomePessoa = pessoa ? f("NomePessoa") : nullptr;
  F.TipoInscr = pessoa ? f("TipoInscr") : nullptr;
  F.InscrFederal = pessoa ? f("InscrFederal") : nullptr;
  F.InscrEstad = pessoa ? f("InscrEstad") : nullptr;
  F.SiglaEstadoPessoa = pessoa ? f("SiglaEstadoPessoa") : nullptr;
}

// The option in force is the newest one dated on or before the end of the period being printed.
bool TExitBook::OpcaoIPIPorProduto() {
  TnClientDataSet* main = DataSet();
  std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
      "select TIPOAPURACAO, APURAIPI from OPCAOIPI where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = "
      ":pCodigoEstab and DATAIPI <= :pDataFinal order by DATAIPI desc",
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  FKit->FPeriodoFinal})));
  return !q->IsEmpty() && q->FieldByName("TIPOAPURACAO")->AsInteger() == 1;
}

// Decides for the period whether IPI deductions are taken per product. The SP option wins, and the
// IPI option is queried only when it is off. FDetalheProdIPISP needs both the SP option and type 1
// in the IPI control; it changes how the other column of the IPI lines is computed.
void TExitBook::VerificarOpcoes() {
  TnClientDataSet* main = DataSet();
  TnUtilICMSSP* sp = Nutilicmssp_u::ControleICMSSP();
  sp->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
  sp->SetCodigoEstab(main->FieldByName("CodigoEstab")->AsInteger());
  sp->SetDataOpcao(FKit->FPeriodoFinal);
  const bool opcaoSP = sp->DeduzSTeIPI();
  const bool opcaoIPI = !opcaoSP && OpcaoIPIPorProduto();
  FDetalheProdIPI = opcaoSP || opcaoIPI;
  FDetalheProdIPISP = opcaoSP && Nutilipi_u::ControleIPI()->GetTipoApuracao() == 1;
}

// Creates the IPI movement of the period that CalcularDeducoes searches. It is split by rate
// because the rate is part of that search. The dataset belongs to FGerarMovimentoIPI, so both are
// replaced together.
void TExitBook::CriarMovimentoIPI() {
  TnClientDataSet* main = DataSet();
  FGerarMovimentoIPI = std::make_unique<TnFisListarMovimentoIPI>();
  FGerarMovimentoIPI->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
  FGerarMovimentoIPI->SetCodigoestab(main->FieldByName("CodigoEstab")->AsInteger());
  FGerarMovimentoIPI->SetDataInicial(FKit->FPeriodoInicial);
  FGerarMovimentoIPI->SetDataFinal(FKit->FPeriodoFinal);
  FGerarMovimentoIPI->SetEhLivroIPI(false);
  FGerarMovimentoIPI->SetQuebrarPorAliquota(true);
  FGerarMovimentoIPI->SetEhSaida(true);
  FGerarMovimentoIPI->Executar();
  cdsMovimentoIPI = FGerarMovimentoIPI->CdsMovimentoIPI();
  // The order of these fields must match the order of the key values in CalcularDeducoes.
  if (cdsMovimentoIPI) cdsMovimentoIPI->SetIndexFieldNames("CHAVELCTOFISSAI;CODIGOCFOP;ALIQIMPOSTO");
}

// One ST row per document: the last row of each CHAVELCTO takes the sums of all of them.
void TExitBook::AgruparLinhasST() {
  cdsSaida->SetIndexFieldNames("TIPOIMPOSTO;CHAVELCTO");
  cdsSaida->SetRange({kST}, {kST});
  struct Soma {
    double B = 0, V = 0, I = 0, O = 0;
    int Linhas = 0;
  };
  std::map<double, Soma> somas;
  // The first pass only reads, and counts the rows of each document. ValoresLinha supplies the
  // amounts, so in the simplified register the base is already in the other column when it is
  // summed and is written back that way.
  for (cdsSaida->First(); !cdsSaida->Eof(); cdsSaida->Next()) {
    ValoresLinha();
    Soma& s = somas[F.ChaveLcto->AsFloat()];
    s.B += FTotalLinha.BaseCalculo;
    s.V += FTotalLinha.ValorImposto;
    s.I += FTotalLinha.Isentas;
    s.O += FTotalLinha.Outras;
    ++s.Linhas;
  }
  auto moeda = [](double v) { return Nutil::RoundValor(v, 4); };
  cdsSaida->First();
  while (!cdsSaida->Eof()) {
    Soma& s = somas[F.ChaveLcto->AsFloat()];
    // The count falls with each row visited. A document with three ST rows gives 2, 1 and 0: the
    // first two are deleted and the third receives the sums. After a delete the cursor already
    // stands on the next row, so Next is called only on the row that is kept.
    if (--s.Linhas > 0) {
      cdsSaida->Delete();
      continue;
    }
    cdsSaida->Edit();
    F.BaseImposto->SetAsFloat(moeda(s.B));
    F.ValorImposto->SetAsFloat(moeda(s.V));
    F.IsentasImposto->SetAsFloat(moeda(s.I));
    F.OutrasImposto->SetAsFloat(moeda(s.O));
    cdsSaida->Post();
    cdsSaida->Next();
  }
  cdsSaida->CancelRange();
  cdsSaida->SetIndexFieldNames(kOrdemListagem);
}

// Finds how much IPI the current row takes off its exempt and other columns, and collects it for
// the summaries. ImprimirLancamentos must have cleared the previous key and the collected
// deductions first, so that one period does not carry into the next.
void TExitBook::CalcularDeducoes() {
  RegistersCommon::Deducao d;
  const String chave = F.ChaveLcto->AsString() + F.CodigoCFOP->AsString() + "_" + FloatToStr(F.AliqImposto->AsFloat());
  // Consecutive rows with the same document, CFOP and rate take the deduction once; the repeated
  // ones get zero. Without this test the same product values would be taken off again.
  if (chave != FOldChaveDetalheIPI && cdsMovimentoIPI) {
    const std::vector<Variant> k = {Variant(static_cast<int64_t>(F.ChaveLcto->AsFloat())),
                                    Variant(F.CodigoCFOP->AsFloat()), Variant(F.AliqImposto->AsFloat())};
    const double produtos = RegistersCommon::SomarMovimentoIPI(*cdsMovimentoIPI, k);
    d = RegistersCommon::CalcularDeducao(produtos, F.IsentasImposto->AsFloat(), F.OutrasImposto->AsFloat());
  }
  FOldChaveDetalheIPI = chave;
  FRecDetalhaIPI.Isentas = d.Isentas;
  FRecDetalhaIPI.Outras = d.Outras;
  // By CFOP, and by state and kind of customer: the state summary prints contribuintes and não
  // contribuintes of one state apart, and each takes off only its own deductions.
  FDeducoes.Acumular(F.CodigoCFOP->AsString(), d);
  FDeducoes.Acumular(F.SiglaEstado->AsString() + "|" + F.Contribuinte->AsString(), d);
}

// --- Lines and totals ---

void TExitBook::EscreverCabecalhoPeriodo() {
  TnClientDataSet* main = DataSet();
  const bool grafico = Grafico();
  auto caption = [this](const char* nome, const String& texto) {
    if (Rep()->ObjectNameExists(nome)) RepObjCaption(nome, texto);
  };
  auto separadores = [this](bool visivel) {
    for (int i = 1; i <= 5; ++i) {
      const String nome = "etiSep" + IntToStr(i);
      if (Rep()->ObjectNameExists(nome)) Rep()->GetObjects(Rep()->GetObjectNameIndex(nome))->SetVisible(visivel);
    }
  };
  if (FTemIPI) {
    RepParam("pModelo", "Modelo P2");
    if (grafico) {
      caption("etiImposto", FTemSubs ? "ICMS\r\nIPI\r\nST" : "ICMS\r\nIPI");
      separadores(true);
    } else {
      RepParam("pSep1", "|");
      caption("etiImposto", "ICMS");
      caption("etiIPI", "IPI");
    }
  } else {
    RepParam("pModelo", "Modelo P2-A");
    RepParam("pImposto", "");
    caption("etiImposto", "");
    if (grafico) {
      separadores(false);
    } else {
      RepParam("pSep1", "");
      caption("etiIPI", "");
    }
  }
  RepParam("pNomeEstab", main->FieldByName("NomeEstab")->AsString());
  int tipoInscr = main->FieldByName("TipoInscr")->AsInteger();
  // The formatting routine gets registration types 1 to 3 as 0 to 2; other values pass unchanged.
  if (tipoInscr >= 1 && tipoInscr <= 3) --tipoInscr;
  RepParam("pInscrFed", Xorbfuncoes_u::FormatarInscrFederal(tipoInscr, main->FieldByName("InscrFederal")->AsString(),
                                                            main->FieldByName("CodigoEmpresa")->AsInteger(), true));
  RepParam("pInscrEstad", "Inscrição Estadual: " +
                              Xorbfuncoes_u::FormatarInscricaoEstadual(main->FieldByName("InscrEstad")->AsString()));
  RepParam("pDataPeriodoIni", DateToStr(FKit->FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit->FPeriodoFinal));
  RepParam("pAno", IntToStr(YearOf(FKit->FPeriodoInicial)));
}

// Identifies a document for the listing. The CFOP is part of the key, so a note with two CFOPs
// counts as two documents here and prints its value and CFOP for each of them.
String TExitBook::ChaveDocumento() const {
  return F.NumeroNF->AsString() + ";" + F.EspecieNF->AsString() + ";" + F.SerieNF->AsString() + ";" +
         F.SubSerieNF->AsString() + ";" + F.CodigoCFOP->AsString();
}

// The simplified register shows no base, rate or tax: the base goes to the other column.
// A grouped cupom line carries the value of its own CFOP, tax and rate: the document's whole value would be
// counted again on each rate of the same cupom.
void TExitBook::ValoresLinha() {
  const bool agrupado = FListarCFAgrupado && F.CDModelo->AsString() == "2D";
  FTotalLinha.ValorContabil = agrupado ? F.ValorContabilCFOP->AsFloat() : F.ValorContabil->AsFloat();
  FTotalLinha.BaseCalculo = F.BaseImposto->AsFloat();
  FTotalLinha.Aliquota = F.AliqImposto->AsFloat();
  FTotalLinha.ValorImposto = F.ValorImposto->AsFloat();
  FTotalLinha.Isentas = F.IsentasImposto->AsFloat();
  FTotalLinha.Outras = F.OutrasImposto->AsFloat();
  // Example for the simplified register: base 100, other 20 and tax 18 become other 120, with
  // base, rate and tax at 0.
  if (FSimplificado) {
    FTotalLinha.Outras += FTotalLinha.BaseCalculo;
    FTotalLinha.BaseCalculo = FTotalLinha.Aliquota = FTotalLinha.ValorImposto = 0;
  }
}

void TExitBook::LimparParametros() {
  for (const char* nome : kValoresLinha) RepParam(nome, "");
}

// Prints the rows of the period, one per tax and rate, and fills the page, period and deduction
// totals on the way. Each row goes through the same steps: compare with the previous document,
// compute, fill the parameters, add up, print, and then look at the next row to see whether the
// document ends.
void TExitBook::ImprimirLancamentos() {
  FOldChaveDetalheIPI.clear();
  if (FDetalheProdIPI) FDeducoes.Limpar();
  if (cdsSaida->IsEmpty()) return;
  AgruparLinhasST();
  cdsSaida->First();
  String anterior;
  while (!cdsSaida->Eof()) {
    FRegAgrupado = FListarCFAgrupado && F.CDModelo->AsString() == "2D";
    const String chave = ChaveDocumento();
    FEhNovoDoc = chave != anterior;
    ValoresLinha();
    PreencherDocumento();
    FRecDetalhaIPI.Isentas = FRecDetalhaIPI.Outras = 0;
    if (FDetalheProdIPI) CalcularDeducoes();
    const double a = FRecDetalhaIPI.Outras, b = FRecDetalhaIPI.Isentas;

    const int tipo = F.TipoImposto->AsInteger();
    if (FTemIPI || FTemSubs) RepParam("pImposto", tipo == kICMS ? "ICMS" : tipo == kIPI ? "IPI" : "ST");
    RepParam("pAliquota", tipo == kICMS ? FormatarValor(FTotalLinha.Aliquota, true) : tipo == kIPI ? " " : "");

    const TRecTotal& l = FTotalLinha;
    // The printed amounts are net of the deductions. Example with other 150, exempt 40 and
    // deductions of 10 and 5: exempt is 35 and other 140. For an IPI row under the SP option the
    // net exempt part also leaves the other column, which gives 150 - (10 + 35) = 105.
    const double isentas = l.Isentas - b;
    // The IPI of the SP option has its exempt part in the other column too.
    const double outras = tipo == kIPI && FDetalheProdIPISP ? l.Outras - (a + isentas) : l.Outras - a;
    // The document value repeats on each of its rows, so it is added only on an ICMS row that
    // opens the document: a note of 1000 with rates of 12 and 18 adds 1000 once. Grouped cupons
    // add it on each row, as their value is already per rate. This must run before ImprimirLinha,
    // which clears FEhNovoDoc.
    auto somar = [&](TRecTotal& t) {
      if (tipo == kICMS && (FEhNovoDoc || FRegAgrupado)) t.ValorContabil += l.ValorContabil;
      t.BaseCalculo += l.BaseCalculo;
      t.ValorImposto += l.ValorImposto;
      if (tipo != kST) {
        t.Isentas += isentas;
        t.Outras += outras;
      }
    };
    if (tipo == kICMS || tipo == kIPI || tipo == kST) {
      somar(tipo == kICMS ? FTotalPagICMS : tipo == kIPI ? FTotalPagIPI : FTotalPagSubs);
      somar(tipo == kICMS ? FTotalPeriodoICMS : tipo == kIPI ? FTotalPeriodoIPI : FTotalPeriodoSubs);
    }
    RepParam("pIsentas", FormatarValor(isentas, true));
    RepParam("pOutras", FormatarValor(outras, true));
    ImprimirLinha();

    anterior = chave;
    cdsSaida->Next();
    // The bound fields follow the cursor, so after Next the key already describes the following
    // row. At the end of the document the remaining detail lines are printed, before the next
    // document replaces the lists.
    const bool fimDocumento = cdsSaida->Eof() || ChaveDocumento() != anterior;
    if (fimDocumento && (FLista->Count() > 0 || FListaComplHist->Count() > 0)) ImprimirDetalhesPendentes();
    // Section 26 is used to measure the room kept for the page total. When it no longer fits, the
    // page is totalled and closed now, while the total can still be printed on it.
    if (!Rep()->CanPrintSection(26)) ImprimirTotalPagina();
  }
  if (Grafico()) RepPrintSection(18);
}

// Fills the line parameters from the current row and, for a new document, the lists of detail
// texts. Those texts are consumed one per line by ImprimirLinha and ImprimirDetalhesPendentes, so
// they run beside the further tax rows of the document and continue below them.
void TExitBook::PreencherDocumento() {
  const TDateTime data = F.DataLctoFis->AsDateTime();
  RepParam("pAno", IntToStr(YearOf(data)));
  RepParam("pDataEntrada", FormatDateTime("dd/mm", data));
  RepParam("pNumeroNF", F.NumeroNF->AsString());
  RepParam("pNumeroNFFinal", F.NumeroNFFinal->AsString());
  RepParam("pEspecieNF", F.EspecieNF->AsString());
  const String serie = F.SerieNF->AsString(), subSerie = F.SubSerieNF->AsString();
  RepParam("pSerieNF", !serie.empty() && !subSerie.empty() ? serie + "/" + subSerie : serie + subSerie);
  RepParam("pSiglaEstado", F.SiglaEstado->AsString());
  RepParam("pBaseCalculo", FormatarValor(FTotalLinha.BaseCalculo, true));
  RepParam("pValorImposto", FormatarValor(FTotalLinha.ValorImposto, true));
  // Further rows of a document leave value, account and CFOP blank, so they are not read as new
  // entries. A grouped cupom row still shows its value because it has one of its own. The lists
  // are not touched here, as they may still hold lines of this document.
  if (!FEhNovoDoc) {
    if (FRegAgrupado) {
      RepParam("pValorContabil", FormatarValor(FTotalLinha.ValorContabil, true));
    } else {
      RepParam("pValorContabil", "");
      RepParam("pContaCtbLivro", "");
      RepParam("pCodigoCFOP", "");
    }
    return;
  }
  RepParam("pValorContabil", FormatarValor(FTotalLinha.ValorContabil, true));
  // A CFOP such as 5102 is shown with the thousands separator after the 5, which is the usual way
  // of writing it.
  RepParam("pCodigoCFOP", FormatFloat("#,###", F.CodigoCFOP->AsInteger()));
  RepParam("pContaCtbLivro", F.ContaCtbLivro->AsString());

  FLista->Clear();
  if (FExibirDadosCliente) {
    FLista->Add(F.NomePessoa->AsString());
    const int tipoInscr = F.TipoInscr->AsInteger();
    const String fed = F.InscrFederal->AsString(), est = F.InscrEstad->AsString(), uf = F.SiglaEstadoPessoa->AsString();
    if (Grafico()) {
      static const char* const kTipos[] = {"CPF: ", "CNPJ: ", "CEI: "};
      if (tipoInscr >= 1 && tipoInscr <= 3)
        FLista->Add(kTipos[tipoInscr - 1] + fed + "    " + est + "   " + uf);
      else if (tipoInscr == 4)
        FLista->Add("Ins.Estadual: " + est + "    " + uf);
    } else if (tipoInscr == 4) {
      FLista->Add(est + "  " + uf);
    } else {
      FLista->Add(fed + "  " + est + " " + uf);
    }
  }
  FListaComplHist->Clear();
  const String hist = Trim(F.ComplHist->AsString());
  if (hist.empty()) return;
  // In landscape the history has its own column, so it goes to a second list and is wrapped to the
  // width of that label. In portrait it follows the customer data in the same list and shares its
  // width.
  if (EhPaisagem()) {
    if (FEtqTemp) Rep()->WrapText(FLista.get(), FEtqTemp, true, true);
    FListaComplHist->Add(hist);
    if (FEtqComplHist) Rep()->WrapText(FListaComplHist.get(), FEtqComplHist, true, true);
  } else {
    FLista->Add(hist);
    if (FEtqTemp) Rep()->WrapText(FLista.get(), FEtqTemp, true, true);
  }
}

// The first row of a document uses section 9 and the others section 10, where one waiting detail
// text fills the free columns. FEhNovoDoc is cleared here once the opening line is printed.
void TExitBook::ImprimirLinha() {
  RepParam("pComplHist", Primeira(*FListaComplHist));
  if (FEhNovoDoc) {
    // The dividing line goes between documents only. FPodeEmitirLinhaH becomes true after the
    // first printed row and false again on a new page, so no line appears above the first document
    // of a page.
    if (Grafico() && FEmitirLinhaH && FPodeEmitirLinhaH) RepPrintSection(17);
    RepPrintSection(9);
    FEhNovoDoc = false;
  } else {
    RepParam("pDetalhe", Primeira(*FLista));
    RepPrintSection(10);
  }
  if (FEmitirLinhaH) FPodeEmitirLinhaH = true;
}

// Prints what is left of both lists side by side until both are empty. The parameters are cleared
// for each line because they still hold the amounts of the last row, which would otherwise appear
// again.
void TExitBook::ImprimirDetalhesPendentes() {
  while (FLista->Count() > 0 || FListaComplHist->Count() > 0) {
    LimparParametros();
    if (FLista->Count() > 0) RepParam("pDetalhe", Primeira(*FLista));
    if (FListaComplHist->Count() > 0) RepParam("pComplHist", Primeira(*FListaComplHist));
    RepPrintSection(10);
  }
}

void TExitBook::ImprimirTotalPagina() {
  if (Grafico()) RepPrintSection(18);
  RepObjCaption("EtiTituloTotal", "Total da Página");
  PreencherTotais(FTotalPagICMS, FTotalPagIPI, FTotalPagSubs);
  RepPrintSection(20);
  // The page totals restart after printing. If the period ends exactly here, they are zero and
  // ImprimirTotaisPeriodo does not print an empty page total.
  ZerarTotal(FTotalPagICMS);
  ZerarTotal(FTotalPagIPI);
  ZerarTotal(FTotalPagSubs);
  RepEndOfPage(true);
  FPodeEmitirLinhaH = false;
}

// Fills the total line of each tax and blanks the whole tax when it has no value. ST has no
// document value, exempt or other columns here, which agrees with ImprimirLancamentos adding only
// base and tax for it.
void TExitBook::PreencherTotais(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st) {
  auto imposto = [this](const TRecTotal& t, const String& sufixo, const String& titulo) {
    const bool tem = TotalTemValor(t);
    RepParam("pTotalTitulo" + sufixo, tem ? titulo : "");
    RepParam("pTotalVlrContabil" + sufixo, tem ? FormatarValor(t.ValorContabil, false) : "");
    RepParam("pTotalBs" + sufixo, tem ? FormatarValor(t.BaseCalculo, true) : "");
    RepParam("pTotalVlr" + sufixo, tem ? FormatarValor(t.ValorImposto, true) : "");
    RepParam("pTotalIse" + sufixo, tem ? FormatarValor(t.Isentas, true) : "");
    RepParam("pTotalOut" + sufixo, tem ? FormatarValor(t.Outras, true) : "");
  };
  imposto(icms, "ICMS", " - ICMS");
  imposto(ipi, "IPI", " - IPI");
  const bool tem = TotalTemValor(st);
  RepParam("pTotalTituloSUBS", tem ? " - ST" : "");
  RepParam("pTotalBsSUBS", tem ? FormatarValor(st.BaseCalculo, true) : "");
  RepParam("pTotalVlrSUBS", tem ? FormatarValor(st.ValorImposto, true) : "");
}

void TExitBook::ImprimirTotaisPeriodo() {
  if (TotalTemValor(FTotalPagICMS) || TotalTemValor(FTotalPagIPI) || TotalTemValor(FTotalPagSubs)) {
    RepObjCaption("EtiTituloTotal", "Total da Página");
    PreencherTotais(FTotalPagICMS, FTotalPagIPI, FTotalPagSubs);
    RepPrintSection(20);
  }
  RepObjCaption("EtiTituloTotal", "Total do Período");
  PreencherTotais(FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs);
  RepPrintSection(20);
}

// --- Summaries and observations ---

String TExitBook::FiltroPeriodo() const {
  return RegistersCommon::FiltroPeriodo(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                        cdsPeriodo->FieldByName("DataFinal")->AsDateTime());
}

// Draws the lower edge of the graphic frame when section 22 no longer fits, before the next line
// moves to another page. It does nothing in the text layout or in continuous printing. The caller
// passes the closing section that suits its own columns.
void TExitBook::FechamentoGrafico(int secao) {
  if (Grafico() && !Rep()->CanPrintSection(22) && !Rep()->CSLContinuo()) RepPrintSection(secao);
}

// The total line shares the layout with the separator, so it is hidden while section 13 is drawn
// and shown again for the later uses of that section. Near the page end the separator is dropped,
// since FechamentoGrafico closes the frame there.
void TExitBook::ImprimirSeparadorResumo() {
  if (!Grafico() || !Rep()->CanPrintSection(22)) return;
  const bool linha = Rep()->ObjectNameExists("LinhaHTotal");
  if (linha) Rep()->ShapeByName("LinhaHTotal")->SetVisible(false);
  RepPrintSection(13);
  if (linha) Rep()->ShapeByName("LinhaHTotal")->SetVisible(true);
}

void TExitBook::ImprimirLinhaResumo(const String& imposto, const String& codigo, const String& descricao,
                                    const TRecTotal& total) {
  // Only the ICMS line shows code and document value. The IPI and ST lines below it belong to the
  // same group, and repeating the value would make it look counted twice.
  const bool icms = imposto == "ICMS";
  RepParam("pImposto", imposto);
  RepParam("pCod", icms ? codigo : " ");
  RepParam("pTotalVlrContabil", icms ? FormatarValor(total.ValorContabil, true) : " ");
  RepParam("pDescricao", descricao);
  RepParam("pTotalBsCalculo", FormatarValor(total.BaseCalculo, true));
  RepParam("pTotalVlrImposto", FormatarValor(total.ValorImposto, true));
  RepParam("pTotalIsentas", FormatarValor(total.Isentas, true));
  RepParam("pTotalOutras", FormatarValor(total.Outras, true));
  FechamentoGrafico(13);
  RepPrintSection(12);
}

void TExitBook::ImprimirGrupoResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st,
                                    const String& rotulo, bool separador) {
  // The ICMS line carries the label of the group, so a group without ICMS values prints nothing.
  if (!TotalTemValor(icms)) return;
  ImprimirSeparadorResumo();
  ImprimirLinhaResumo("ICMS", " ", rotulo, icms);
  if (TotalTemValor(ipi)) ImprimirLinhaResumo("IPI", " ", " ", ipi);
  if (TotalTemValor(st)) ImprimirLinhaResumo("ST", " ", " ", st);
  if (separador) ImprimirSeparadorResumo();
}

void TExitBook::ImprimirSubtotal(const String& rotulo, TRecTotal& total, bool linhaEmBranco) {
  LimparParametros();
  RepParam("pDetalhe", rotulo);
  RepParam("pBaseCalculo", FormatarValor(total.BaseCalculo, true));
  RepParam("pValorImposto", FormatarValor(total.ValorImposto, true));
  FechamentoGrafico(14);
  RepPrintSection(10);
  // The blank line after a subtotal is printed only if it fits, so it never starts a new page by
  // itself. The total is cleared at the end, which makes it ready for the next group without any
  // step by the caller.
  if (linhaEmBranco && Rep()->CanPrintSection(10)) {
    LimparParametros();
    RepPrintSection(10);
  }
  ZerarTotal(total);
}

// Lists the documents again by tax and operation, with subtotals per operation and, for ST, per
// state and kind of customer. It changes the filter of cdsSaida, so it has to come after the main
// listing; rows without an operation code are left out this time.
void TExitBook::ImprimirResumoOperacoes() {
  if (!FImprimirComplementar || FSimplificado) return;
  auto num = [](double v) { return Nutil::ValorParaFiltro(Variant(v), ftFloat); };
  cdsSaida->SetFiltered(false);
  cdsSaida->SetFilter(" ((CodigoOperacaoFis is not null) and ((CodigoOperacaoFis >= " + num(11396) +
                      " and CodigoOperacaoFis <= " + num(11421) + " ) and (CodigoOperacaoFis <> " + num(11407) +
                      "))) and " + FiltroPeriodo());
  cdsSaida->SetFiltered(true);
  if (cdsSaida->IsEmpty()) return;

  FTipoCabecalho = 1;
  RepEndOfPage(true);
  const String ordem = cdsSaida->GetIndexFieldNames();
  cdsSaida->IndexDefs().Add("Indice", "TipoImposto;CodigoOperacaoFis;SiglaEstado;Contribuinte", 0, "Contribuinte");
  cdsSaida->SetIndexName("Indice");

  // The rows that count, in index order, with the keys of their groups.
  struct Linha {
    int64_t Marca;
    int Tipo, Operacao, Contribuinte;
    String Estado, Descricao;
  };
  // The rows are collected first because some are skipped. Comparing neighbours in this list,
  // instead of in the dataset, makes the group breaks right even when the skipped row was the last
  // of its group. Rows with no base and tax, and those of operation group 24, do not count.
  std::vector<Linha> linhas;
  for (cdsSaida->First(); !cdsSaida->Eof(); cdsSaida->Next()) {
    if (F.BaseImposto->AsFloat() + F.ValorImposto->AsFloat() == 0) continue;
    const int operacao = F.CodigoOperacaoFis->AsInteger();
    String descricao;
    if (cdsOperacaoFis->FindKey({operacao})) {
      if (cdsOperacaoFis->FieldByName("CodigoGruOperacaoFis")->AsInteger() == 24) continue;
      descricao = cdsOperacaoFis->FieldByName("DescrOperacaoFis")->AsString();
    }
    linhas.push_back({cdsSaida->Bookmark(), F.TipoImposto->AsInteger(), operacao, F.Contribuinte->AsInteger(),
                      F.SiglaEstado->AsString(), descricao});
  }

  for (size_t i = 0; i < linhas.size(); ++i) {
    const Linha& l = linhas[i];
    const Linha* antes = i > 0 ? &linhas[i - 1] : nullptr;
    const Linha* depois = i + 1 < linhas.size() ? &linhas[i + 1] : nullptr;
    // Each test includes the one above it: a change of operation also ends the state, and a change
    // of state also ends the customer group. A null neighbour, at either end of the list, counts
    // as a change.
    auto mesmaOperacao = [&l](const Linha* o) { return o && o->Tipo == l.Tipo && o->Operacao == l.Operacao; };
    auto mesmoEstado = [&](const Linha* o) { return mesmaOperacao(o) && o->Estado == l.Estado; };
    auto mesmoContribuinte = [&](const Linha* o) { return mesmoEstado(o) && o->Contribuinte == l.Contribuinte; };

    if (!mesmaOperacao(antes)) {
      LimparParametros();
      ZerarTotal(FTotal);
      ZerarTotal(FTotalEst);
      ZerarTotal(FTotalContr);
      RepParam("pDetalhe", " ");
      if (FKit->FModeloImpressao == 2 && Rep()->CanPrintSection(FDetalheLongo)) RepPrintSection(FDetalheLongo);
      RepParam("pDetalhe", IntToStr(l.Operacao) + " " + l.Descricao);
      FechamentoGrafico(18);
      RepPrintSection(FDetalheLongo);
      RepParam("pDetalhe", " ");
      if (Rep()->CanPrintSection(FDetalheLongo)) RepPrintSection(FDetalheLongo);
    }

    // The bookmark puts the cursor back on the row, so the bound fields and ValoresLinha read the
    // right document.
    cdsSaida->GotoBookmark(l.Marca);
    ValoresLinha();
    // The rows are ordered by operation here, so each one is printed as a complete document with
    // value and CFOP, even when the previous row came from the same note. The flag must be set
    // before PreencherDocumento reads it.
    FEhNovoDoc = true;
    PreencherDocumento();
    RepParam("pAliquota", FormatarValor(FTotalLinha.Aliquota, false));
    FechamentoGrafico(17);
    RepPrintSection(9);
    FEhNovoDoc = false;
    FTotal.BaseCalculo += FTotalLinha.BaseCalculo;
    FTotal.ValorImposto += FTotalLinha.ValorImposto;
    if (l.Tipo == kST) {
      for (TRecTotal* t : {&FTotalEst, &FTotalContr}) {
        t->BaseCalculo += FTotalLinha.BaseCalculo;
        t->ValorImposto += FTotalLinha.ValorImposto;
      }
    }
    ImprimirDetalhesPendentes();

    // Subtotals close from the inside out: customer kind, state, then operation. ImprimirSubtotal
    // clears the total it prints, so a state with both kinds of customer prints two partial totals
    // and then their sum from FTotalEst.
    if (l.Tipo == kST && !mesmoContribuinte(depois)) {
      const String rotulo = l.Contribuinte == 1   ? "*** Total Contribuintes do Estado " + l.Estado
                            : l.Contribuinte == 0 ? "*** Total não Contribuintes do Estado " + l.Estado
                                                  : String();
      ImprimirSubtotal(rotulo, FTotalContr, true);
    }
    if (l.Tipo == kST && !mesmoEstado(depois)) ImprimirSubtotal("*** Total do Estado " + l.Estado, FTotalEst, true);
    if (!mesmaOperacao(depois)) {
      ImprimirSubtotal("*** Total da Operação " + IntToStr(l.Operacao), FTotal, false);
      if (Grafico() && depois) RepPrintSection(17);
    }
  }
  // The temporary index is removed so that the next period can add it again under the same name,
  // and the saved listing order returns.
  cdsSaida->IndexDefs().Delete("Indice");
  cdsSaida->SetIndexFieldNames(ordem);
  if (Grafico()) RepPrintSection(18);
}

// The period's rows of one of the module's totals; when there are any, a new page under the summary header.
bool TExitBook::AbrirResumo(const char* cursor) {
  cdsTotal = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent(cursor));
  if (!cdsTotal) return false;
  cdsTotal->SetFilter(FiltroPeriodo());
  cdsTotal->SetFiltered(true);
  if (cdsTotal->IsEmpty()) return false;
  FTipoCabecalho = 2;
  RepEndOfPage(true);
  return true;
}

// Sums the module's state totals per customer kind, state and tax and prints one line for each
// group. Grouping is needed because the module may give several rows for the same three values,
// for instance one per date.
void TExitBook::ImprimirResumoEstado() {
  if (!FTotalEstado) return;
  if (!AbrirResumo("cdsTotalEstado")) return;
  ZerarTotal(FTotal);
  RepParam("pDescrDados", "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR ESTADO");
  cdsTotal->IndexDefs().Add("Indice", "Contribuinte;SiglaEstado;TipoImposto", 0, "Contribuinte");
  cdsTotal->SetIndexName("Indice");
  TField *contrib = cdsTotal->FieldByName("Contribuinte"), *uf = cdsTotal->FieldByName("SiglaEstado"),
         *tipo = cdsTotal->FieldByName("TipoImposto");
  bool primeiro = true;
  int contribAnterior = -1;
  for (cdsTotal->First(); !cdsTotal->Eof();) {
    const int c = contrib->AsInteger();
    if (primeiro || c != contribAnterior) {
      String rotulo;
      if (c == 0) {
        if (!primeiro) ImprimirSeparadorResumo();
        rotulo = "** Operações com não contribuintes";
      } else if (c == 1) {
        rotulo = "** Operações com contribuintes";
      }
      LimparParametros();
      RepParam("pDescricao", rotulo);
      FechamentoGrafico(13);
      RepPrintSection(12);
    }
    primeiro = false;
    contribAnterior = c;
    FTotal.ValorContabil += cdsTotal->FieldByName("ValorContabil")->AsFloat();
    FTotal.BaseCalculo += cdsTotal->FieldByName("BaseImposto")->AsFloat();
    FTotal.ValorImposto += cdsTotal->FieldByName("ValorImposto")->AsFloat();
    FTotal.Isentas += cdsTotal->FieldByName("IsentasImposto")->AsFloat();
    FTotal.Outras += cdsTotal->FieldByName("OutrasImposto")->AsFloat();
    // The keys are copied before Next, since the fields then show the following row. Only when one
    // of the three keys changes, or the data ends, does the code below print the sum and clear it;
    // until then the loop just goes on adding.
    const String estado = uf->AsString();
    const int t = tipo->AsInteger();
    cdsTotal->Next();
    if (!cdsTotal->Eof() && contrib->AsInteger() == c && uf->AsString() == estado && tipo->AsInteger() == t) continue;

    String nome = " ";
    if (cdsEstado->FindKey({estado})) nome = cdsEstado->FieldByName("NomeEstado")->AsString();
    if (t == kICMS) {
      // The deductions collected while the lines were printed are taken off here, so the summary
      // agrees with the net values of the listing. An IPI row under the SP option loses its exempt
      // part from the other column, as in ImprimirLancamentos.
      if (FDetalheProdIPI) {
        const RegistersCommon::Deducao d = FDeducoes.Obter(estado + "|" + IntToStr(c));
        FTotal.Outras -= d.Outras;
        FTotal.Isentas -= d.Isentas;
      }
      ImprimirSeparadorResumo();
      ImprimirLinhaResumo("ICMS", estado, nome, FTotal);
    } else if (t == kIPI) {
      if (FDetalheProdIPISP) FTotal.Outras -= FTotal.Isentas;
      ImprimirLinhaResumo("IPI", " ", " ", FTotal);
    } else if (t == kST) {
      ImprimirLinhaResumo("ST", " ", " ", FTotal);
    }
    ZerarTotal(FTotal);
  }
  if (Grafico()) RepPrintSection(13);
  cdsTotal->IndexDefs().Delete("Indice");
}

void TExitBook::ImprimirResumoCFOP() {
  if (!FTotalCFOP) return;
  if (!AbrirResumo("cdsTotalCFOP")) return;
  // The period totals are reused here to add up the printed CFOP lines. This is possible because
  // ImprimirTotaisPeriodo has already printed the values they held from the listing.
  for (TRecTotal* t :
       {&FTotal, &FTotalEstICMS, &FTotalOutICMS, &FTotalExtICMS, &FTotalEstIPI, &FTotalOutIPI, &FTotalExtIPI,
        &FTotalEstSubs, &FTotalOutSubs, &FTotalExtSubs, &FTotalPeriodoICMS, &FTotalPeriodoIPI, &FTotalPeriodoSubs})
    ZerarTotal(*t);
  RepParam("pDescrDados", "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR CFOP");
  cdsTotal->SetIndexFieldNames("CodigoCFOP;TipoImposto");
  TField *cfopField = cdsTotal->FieldByName("CodigoCFOP"), *tipo = cdsTotal->FieldByName("TipoImposto");
  auto digito = [](const String& cfop) { return cfop.empty() ? '\0' : cfop[0]; };
  // Picks the subtotal from the tax and the first digit of the CFOP: 5 is within the state, 6
  // other states, 7 abroad. CFOP 6102 with IPI gives row 1, column 1, which is FTotalOutIPI. Other
  // digits have no subtotal and return null, which the caller tests.
  auto subtotais = [this](char d, int t) -> TRecTotal* {
    TRecTotal* tabela[3][3] = {{&FTotalEstICMS, &FTotalOutICMS, &FTotalExtICMS},
                               {&FTotalEstIPI, &FTotalOutIPI, &FTotalExtIPI},
                               {&FTotalEstSubs, &FTotalOutSubs, &FTotalExtSubs}};
    if (d < '5' || d > '7') return nullptr;
    const int linha = t == kICMS ? 0 : t == kIPI ? 1 : 2;
    return tabela[linha][d - '5'];
  };
  for (cdsTotal->First(); !cdsTotal->Eof();) {
    FTotal.ValorContabil += cdsTotal->FieldByName("ValorContabil")->AsFloat();
    FTotal.BaseCalculo += cdsTotal->FieldByName("BaseImposto")->AsFloat();
    FTotal.ValorImposto += cdsTotal->FieldByName("ValorImposto")->AsFloat();
    FTotal.Isentas += cdsTotal->FieldByName("IsentasImposto")->AsFloat();
    FTotal.Outras += cdsTotal->FieldByName("OutrasImposto")->AsFloat();
    const String cfop = cfopField->AsString();
    const int t = tipo->AsInteger();
    cdsTotal->Next();
    if (!cdsTotal->Eof() && cfopField->AsString() == cfop && tipo->AsInteger() == t) continue;

    const String formatado = Nfissfuncoes_u::FormatarCFOP(cfop);
    if (t == kICMS) {
      if (FDetalheProdIPI) {
        // The text is turned into a number and back so that it has the same plain form as the key
        // stored by CalcularDeducoes. The deduction comes off before the sums below, so subtotals
        // and period total are net as well.
        const RegistersCommon::Deducao d = FDeducoes.Obter(IntToStr(StrToIntDef(cfop, 0)));
        FTotal.Outras -= d.Outras;
        FTotal.Isentas -= d.Isentas;
      }
      String descricao = " ";
      if (cdsCFOP->FindKey({StrToIntDef(cfop, 0)})) descricao = cdsCFOP->FieldByName("DescrCFOP")->AsString();
      ImprimirLinhaResumo("ICMS", formatado, descricao, FTotal);
      SomarTotal(FTotalPeriodoICMS, FTotal);
    } else if (t == kIPI) {
      if (FDetalheProdIPISP) FTotal.Outras -= FTotal.Isentas;
      ImprimirLinhaResumo("IPI", formatado, " ", FTotal);
      SomarTotal(FTotalPeriodoIPI, FTotal);
    } else if (t == kST) {
      ImprimirLinhaResumo("ST", formatado, " ", FTotal);
      SomarTotal(FTotalPeriodoSubs, FTotal);
    }
    if (TRecTotal* s = (t == kICMS || t == kIPI || t == kST) ? subtotais(digito(cfop), t) : nullptr)
      SomarTotal(*s, FTotal);
    const char d = digito(cfop);
    // The rows are ordered by CFOP, so a change in the first digit ends the group for good and its
    // subtotal needs no clearing. Eof is tested first because there is no following row to read at
    // the end.
    if (cdsTotal->Eof() || digito(cfopField->AsString()) != d) {
      if (d == '5') ImprimirGrupoResumo(FTotalEstICMS, FTotalEstIPI, FTotalEstSubs, "*** Subtotal no Estado", true);
      if (d == '6')
        ImprimirGrupoResumo(FTotalOutICMS, FTotalOutIPI, FTotalOutSubs, "*** Subtotal nos Outros Estados", true);
      if (d == '7') ImprimirGrupoResumo(FTotalExtICMS, FTotalExtIPI, FTotalExtSubs, "*** Subtotal Exterior", true);
    }
    ZerarTotal(FTotal);
  }
  ImprimirGrupoResumo(FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs, "Total do Período", false);
  if (Grafico()) RepPrintSection(13);
}

// Prints the notes recorded for the period. The heading type is changed without a page break, so
// it affects only pages that start during the observations. The same section numbers serve
// different roles: 14 opens the block in the text layout and closes it in the graphic one.
void TExitBook::ImprimirObservacao() {
  FTipoCabecalho = 0;
  TnClientDataSet* main = DataSet();
  TnpqPowerParam* p = FDMObs->Params();
  p->Param("pCodigoEmpresa")->SetValue(main->FieldByName("CodigoEmpresa")->AsString());
  p->Param("pCodigoEstab")->SetValue(main->FieldByName("CodigoEstab")->AsString());
  p->Param("pDataInicial")->SetValue(cdsPeriodo->FieldByName("DataInicial")->AsString());
  p->Param("pDataFinal")->SetValue(cdsPeriodo->FieldByName("DataFinal")->AsString());
  FDMObs->Executar();
  auto* cdsObs = dynamic_cast<TnClientDataSet*>(FDMObs->FindComponent("nClientDataSet"));
  if (!cdsObs || cdsObs->IsEmpty()) return;
  const bool grafico = Grafico();
  RepPrintSection(grafico ? 24 : 14);
  const int ixTexto = cdsObs->FieldByName("Texto")->Index();
  for (cdsObs->First(); !cdsObs->Eof(); cdsObs->Next()) {
    const String texto = cdsObs->Fields(ixTexto)->AsString();
    // The text layout, or a layout without the observation label, prints each note as a single
    // line. The graphic layout wraps it to the label width first and prints one section per piece.
    if (!grafico || !FAStrObs || !FEtqObs) {
      RepParam("pDescricao", texto);
      RepPrintSection(15);
      continue;
    }
    FAStrObs->Clear();
    FAStrObs->Add(texto);
    Rep()->WrapText(FAStrObs.get(), FEtqObs, true, true);
    for (int i = 0; i < FAStrObs->Count(); ++i) {
      // The frame is closed and the page ended before a piece that does not fit. The new page then
      // gets the observation heading from DoAfterSection, as FTipoCabecalho is 0.
      if (!Rep()->CanPrintSection(22)) {
        RepPrintSection(14);
        RepEndOfPage(true);
      }
      RepParam("pDescricao", (*FAStrObs)[i]);
      RepPrintSection(25);
    }
    RepParam("pDescricao", "");
    if (Rep()->CanPrintSection(25)) RepPrintSection(25);
  }
  if (grafico) RepPrintSection(14);
}

}  // namespace ExitBook

FISREP_REPORT_CLASS(ExitBook::TExitBook)
