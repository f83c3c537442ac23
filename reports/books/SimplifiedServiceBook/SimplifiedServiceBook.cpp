// The simplified services book: the run over establishments and assessed ISSQN periods on the legal-book kit, the
// page events, the parameters and the modules.
#include "reports/books/SimplifiedServiceBook/SimplifiedServiceBook.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/rtl/DateUtils.h"

namespace SimplifiedServiceBook {

namespace {

constexpr int kTipoLivro = 9;

LegalBookPolicy Politica() {
  LegalBookPolicy p = books::PoliticaServicos(kTipoLivro);
  p.BlankSteps = 26;
  p.BlankOffset = 10;
  // The book records at the end of each pass: the service gives a second recording of the same periods the same
  // rows.
  p.RecordEveryPass = true;
  return p;
}

void SetParam(TnDMPowerParam* m, const char* nome, const String& valor) { m->Params()->Param(nome)->SetValue(valor); }

}  // namespace

TSimplifiedServiceBook::TSimplifiedServiceBook(TnrwReport* rep)
    : TnrwBaseDll(rep), FKit(*this, Politica()), FPeriodos(FKit) {
  Rep()->OnBeforeReport.Bind(this, &TSimplifiedServiceBook::DoBeforeReport);
  // The special pages print under the rate heading, left empty on them.
  FKit.OnPaginaEspecial = [this] {
    FTipoCabecalho = 1;
    FImprimiuSemMovimento = true;
  };
}

TSimplifiedServiceBook::~TSimplifiedServiceBook() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  LiberarModulos();
}

void TSimplifiedServiceBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, true);
}

// --- Events ---

void TSimplifiedServiceBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TSimplifiedServiceBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

void TSimplifiedServiceBook::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  switch (FTipoCabecalho) {
    case 1:
      if (Rep()->ObjectNameExists("etiAliq"))
        RepObjCaption("etiAliq", FImprimiuSemMovimento ? String() : "Alíquota: " + Aliquota(FAliqFiltro) + " %");
      FImprimiuSemMovimento = false;
      RepPrintSection(9);
      break;
    case 2:
      RepPrintSection(18);
      break;
    case 5:
      RepPrintSection(31);
      break;
    case 6:
      RepPrintSection(13);
      break;
    default:
      break;
  }
}

void TSimplifiedServiceBook::DoAfterPage(TObject*) {
  if (!FKit.FImprimirTermos || FKit.FTermo) return;
  TnClientDataSet* periodos = FPeriodos.Cursor();
  const bool esgotado = !periodos || periodos->Eof();
  // A page end inside a period finds the period itself on the cursor: no break there.
  if (!esgotado) FKit.FQuebrarLivro = FKit.ExisteOutroLivro(PeriodoDataFinal());
  FKit.DoAfterPage(esgotado);
}

// --- Run ---

void TSimplifiedServiceBook::LerParametros() {
  TnpqPowerParam* p = Rep()->GetParams();
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  FKit.IniciarPassagem();
  FModeloImpressao = StrToIntDef(Trim(RepParam("ReportFor")), 1);
  FKit.FModeloImpressao = FModeloImpressao;
  FCodigoCont = Trim(p->GetValues("pCodigoCont"));
  FImprimirCont = true;
  FDataInicial = StrToDateDef(Trim(p->GetValues("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(p->GetValues("pDataFinal")), TDateTime(0));
  // Whole numbers: empty is the default, anything else not a number ends the run naming the parameter.
  auto inteiro = [p](const char* nome) { return books::ParametroInteiro(p->GetValues(nome), nome); };
  FAssinSocio = inteiro("pAssinSocio");
  FImpSocio = FAssinSocio == 1 || FAssinSocio == 2;
  FImpContador = inteiro("pAssinCont") == 1;
  FListarAutorizacaoNF = inteiro("pListarAutorizacaoNF") == 1;
  FListarRetencao = inteiro("pListarRetidos") == 1;
  FListarApuracaoISSQN = inteiro("pListarApuracaoISSQN") == 1;
  FListarTermoOcorrencia = inteiro("pListarTermoOcorrencia") == 1;
  FConsiderarImpostoPago = inteiro("pConsiderarImpostoPago") == 1;
}

void TSimplifiedServiceBook::PrepararLayout() {
  TnrwReport* rep = Rep();
  auto legenda = [&](const char* nome, const String& texto) {
    if (rep->ObjectNameExists(nome)) RepObjCaption(nome, texto);
  };
  auto esconder = [&](const char* nome) {
    if (rep->ObjectNameExists(nome)) rep->GetObjects(rep->GetObjectNameIndex(nome))->SetVisible(false);
  };
  legenda("Etiqueta13", "Doc. Comprobatórios");
  if (Modelo1()) {
    for (const char* s : {"Linha Vertical38", "Linha Vertical39", "Linha Vertical40"}) esconder(s);
  } else {
    esconder("Etiqueta65");
    esconder("Etiqueta69");
  }
  esconder("Etiqueta15");
  esconder("Etiqueta23");
  legenda("Etiqueta16", "Total");
  legenda("Etiqueta17", "Dedução");
}

void TSimplifiedServiceBook::ImprimirInterno() {
  FImprimiuSemMovimento = false;
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  PrepararLayout();
  if (!FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
  }
  FTipoCabecalho = 1;
  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TSimplifiedServiceBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TSimplifiedServiceBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TSimplifiedServiceBook::DoAfterPage);
  FEtqNotas = Rep()->ObjectNameExists("etiNotas") ? Rep()->LabelByName("etiNotas") : nullptr;
  FEtqObs = Rep()->ObjectNameExists("etiTexto") ? Rep()->LabelByName("etiTexto") : nullptr;
  cdsDocFiscal = cdsImposto = cdsDocFiscalRet = cdsImpostoRet = cdsPessoa = cdsMunicipio = nullptr;
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) {
      CriarModulos();
      books::CriarTermos(FKit, *this);
    }
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TSimplifiedServiceBook::CriarModulos() {
  if (!FStrLista) FStrLista = std::make_unique<TStringList>();
  if (FDMLcto) return;
  FDMRetido = TnDMPowerParam::Criar("TnFisDPListarLctoFisRetidoTotal");
  for (const char* p : {"pListarDadosPessoa", "pEntrada", "pSaida", "pListarISS"}) SetParam(FDMRetido, p, "1");
  SetParam(FDMRetido, "pTipoTotal", "0");
  FDMLcto = TnDMPowerParam::Criar("TnFisDPListarLctoFisTotal");
  FTotais = dynamic_cast<TnFisDPListarLctoFisTotal*>(FDMLcto);
  if (!FTotais) throw Exception("Módulo TnFisDPListarLctoFisTotal sem os documentos e as linhas de imposto");
  SetParam(FDMLcto, "pEntrada", "0");
  SetParam(FDMLcto, "pSaida", "1");
  SetParam(FDMLcto, "pListarISS", "1");
  SetParam(FDMLcto, "pTipoTotal", "0");
  FDMObs = TnDMPowerParam::Criar("TnGemDPListarControleLivroObs");
  SetParam(FDMObs, "pTipoLivro", IntToStr(kTipoLivro));
  FDMDemo = TnDMPowerParam::Criar("TnFisDPGerarISSQN");
  SetParam(FDMDemo, "pDetalhar", "0");
}

void TSimplifiedServiceBook::LiberarModulos() {
  cdsDocFiscal = cdsImposto = cdsDocFiscalRet = cdsImpostoRet = cdsPessoa = cdsMunicipio = nullptr;
  FTotais = nullptr;
  for (TnDMPowerParam** m : {&FDMLcto, &FDMRetido, &FDMObs, &FDMDemo}) {
    delete *m;
    *m = nullptr;
  }
}

void TSimplifiedServiceBook::LiberarPassagem() {
  FPeriodos.Liberar();
  curOpcao.reset();
  curOutraOperacao.reset();
  cdsNotas.reset();
  LiberarCloneImposto();
  if (IsDrawNormal()) {
    LiberarModulos();
    FStrLista.reset();
  }
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

void TSimplifiedServiceBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FImprimiu = false;
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  // The terms of each establishment state its own activity.
  FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
  // Until a period prints, the page header shows (and the numbering takes) the range within the activity.
  FKit.FPeriodoInicial = FKit.FPeriodoTermoIni;
  FKit.FPeriodoFinal = FKit.FPeriodoTermoFim;
  books::EscreverEstabelecimento(*this);
  books::EscreverPeriodo(*this, FKit.FPeriodoInicial, FKit.FPeriodoFinal);

  FPeriodos.Abrir(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  FPeriodos.AvisarInicio(*this);
  // Without an assessed period within its activity the establishment has nothing to print: the warning says so.
  if (FPeriodos.Vazio()) return;
  FKit.FTotPagina = 0;
  FKit.FLivAtual = 0;
  for (TnDMPowerParam* m : {FDMLcto, FDMRetido, FDMObs, FDMDemo}) {
    SetParam(m, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
    SetParam(m, "pCodigoEstab", IntToStr(FCodigoEstab));
  }
  TnClientDataSet* periodos = FPeriodos.Cursor();
  TDateTime fimUltimo;
  for (bool primeiro = true; !periodos->Eof(); primeiro = false) {
    ImprimirPeriodo(primeiro);
    fimUltimo = PeriodoDataFinal();
    // A page holding only the forms ends while the cursor still stands on its period, so that the page without
    // movement below starts on a page of its own and the closing term cannot fire amid its diagonal.
    if (!FImprimiu && Rep()->PageOpen()) FKit.ForcarFimPagina();
    periodos->Next();
    // Nothing printed for the establishment: its page without movement goes before the last page end, which
    // closes the book.
    if (periodos->Eof() && !FImprimiu) FKit.ImprimirPeriodoSemMovimentacao(false);
    FimDoPeriodo();
  }
  FPeriodos.AvisarFim(*this, fimUltimo);
  FKit.FimEstabelecimento();
}

void TSimplifiedServiceBook::ExecutarModulosDoPeriodo() {
  // The modules read the whole period, also where the activity starts or ends within it.
  const String ini = DateToStr(PeriodoDataInicial()), fim = DateToStr(PeriodoDataFinal());
  for (TnDMPowerParam* m : {FDMLcto, FDMRetido}) {
    SetParam(m, "pDataInicial", ini);
    SetParam(m, "pDataFinal", fim);
    m->Executar();
  }
  cdsDocFiscal = FTotais->cdsDocFiscal();
  cdsImposto = FTotais->cdsImposto();
  cdsDocFiscalRet = FDMRetido->ResultCursor("cdsDocFiscal");
  cdsImpostoRet = FDMRetido->ResultCursor("cdsImposto");
  cdsMunicipio = FDMRetido->ResultCursor("cdsMunicipio");
  cdsPessoa = FDMRetido->ResultCursor("cdsPessoa");
  cdsMunicipio->SetIndexFieldNames("SIGLAESTADO;CODIGOMUNIC");
  cdsPessoa->SetIndexFieldNames("CODIGOPESSOA");
}

void TSimplifiedServiceBook::ImprimirPeriodo(bool primeiro) {
  TnClientDataSet* main = DataSet();
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  FKit.FPeriodoInicial = PeriodoDataInicial();
  if (primeiro && inicioAtiv > FKit.FPeriodoInicial) FKit.FPeriodoInicial = inicioAtiv;
  FKit.FPeriodoFinal = PeriodoDataFinal();
  if (fimAtiv < FKit.FPeriodoFinal) FKit.FPeriodoFinal = fimAtiv;
  ExecutarModulosDoPeriodo();
  books::EscreverEstabelecimento(*this);
  books::EscreverPeriodo(*this, FKit.FPeriodoInicial, FKit.FPeriodoFinal);
  // The opening term before the book's first page of the establishment (once, whatever the periods print).
  if (FKit.FLivAtual == 0 && !FKit.FLivroAberto) FKit.ImprimirTermo(1, 0, 0);
  ImprimirMovimento();
  if (FListarRetencao) {
    ImprimirTituloObservacoes();
    ImprimirRetidos("D");
    ImprimirRetidos("C");
  }
  ImprimirOutrasOperacoes();
  ImprimirObservacao();
  if (FListarApuracaoISSQN) ImprimirDemonstrativoISS();
  if (FListarAutorizacaoNF) ImprimirAutorizacaoNF();
  if (FListarTermoOcorrencia) ImprimirTermoOcorrencia();
}

void TSimplifiedServiceBook::FimDoPeriodo() {
  // The page end runs the terms with the cursor on the next period. A page that already ended (a rate block
  // ends its own) or a continuous print runs them directly, so that a book break or the last closing term is
  // not lost.
  if (FKit.Continuo() || !Rep()->PageOpen())
    DoAfterPage(nullptr);
  else
    Rep()->SetCSLIsPageEnd(true);
  if (!FKit.FImprimirTermos) FKit.ZerarPaginas();
}

}  // namespace SimplifiedServiceBook

FISREP_REPORT_CLASS(SimplifiedServiceBook::TSimplifiedServiceBook)
