// The simplified RS ICMS assessment book: the run and its regime check, the registers printed inline on the
// book's numbering, the terms at the book's own page ends, and the module's summary and lists.
#include "reports/assessment/IcmsAssessmentBookRSSimplified/IcmsAssessmentBookRSSimplified.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/LegalBookPanel.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/DMReport.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

using assessment::CriarModulo;
using assessment::FormatarValor;
using assessment::SetParam;
using assessment::ValidarParametroEstado;

constexpr int kTipoLivro = 8;
// Item codes of the module's summary with a line of their own.
constexpr int kItemReceitaBruta = 1401;
constexpr int kItemQuantidade = 1416;

LegalBookPolicy Politica() {
  // The confirmation is not asked when nobody can answer it; the terms get the closing date of the year.
  LegalBookPolicy p = assessment::PoliticaApuracao(kTipoLivro, true);
  p.SendDataEncExercSocial = true;
  // Blank pages on the result line, closed by the list's closing line.
  p.BlankSection = 9;
  p.BlankClosingSection = 14;
  return p;
}

TnClientDataSet* Cursor(TnDMPowerParam* m, const char* nome) {
  auto* ds = dynamic_cast<TnClientDataSet*>(m->FindComponent(nome));
  if (!ds) throw Exception(String("Cursor ") + nome + " não encontrado no módulo TnFisDPGerarICMSRSSimples");
  return ds;
}

String TipoEstabelecimento(int tipo, const String& anterior) {
  const String texto = Nfissfuncoes_u::DescricaoTipoEstabelecimento(tipo);
  return texto.empty() ? anterior : texto;
}

}  // namespace

TIcmsAssessmentBookRSSimplified::TIcmsAssessmentBookRSSimplified(TnrwReport* rep) : TAssessmentBook(rep, Politica()) {
  // Any change of period may open a new book, not only the month's last.
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivro(false); };
}

TIcmsAssessmentBookRSSimplified::~TIcmsAssessmentBookRSSimplified() { LiberarModulos(); }

void TIcmsAssessmentBookRSSimplified::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBookPanel::DoParamChange(Rep()->GetParams(), item);
}

void TIcmsAssessmentBookRSSimplified::LiberarModulos() {
  Nutilform::DestruirDMDefinitivo(FDMICMSRSSimples);
  Nutilform::DestruirDMDefinitivo(FDMRepEntrada);
  Nutilform::DestruirDMDefinitivo(FDMRepSaida);
}

// --- Run ---

void TIcmsAssessmentBookRSSimplified::LerParametrosSimples() {
  FEstado = ValidarParametroEstado(RepParam("pEstado"));
  FImprimirApuracaoICMS = Trim(RepParam("pImprimirApuracaoICMS")) == "1";
  FTitulo = Rep()->ObjectNameExists("etiTitulo") ? Rep()->LabelByName("etiTitulo")->Caption() : String();
}

void TIcmsAssessmentBookRSSimplified::ImprimirInterno() {
  // The state names the option table: it is checked before anything else, even with no establishment.
  assessment::ValidarTabelasEstado(ValidarParametroEstado(RepParam("pEstado")));
  if (!IniciarExecucao()) return;
  LerParametrosSimples();

  TnClientDataSet* main = DataSet();
  FKit.FTermo = false;
  AjustarDetalhe1(false);
  InstalarEventosSimples();
  cdsResumo = cdsICMS = cdsFator = nullptr;
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) CriarModulos();
    // The terms state the range asked for, not clipped to the activity.
    FKit.FPeriodoTermoIni = FDataInicial;
    FKit.FPeriodoTermoFim = FDataFinal;

    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    if (TnDMControleLivro* controle = FKit.ControleLivro()) {
      // Whole months are recorded, whatever days were asked.
      controle->SetDataInicial(StartOfTheMonth(StrToDateDef(Trim(RepParam("pDataInicial")), FDataInicial)));
      controle->SetDataFinal(DateOf(EndOfTheMonth(StrToDateDef(Trim(RepParam("pDataFinal")), FDataFinal))));
    }
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TIcmsAssessmentBookRSSimplified::InstalarEventosSimples() {
  InstalarEventos();
  // The book prints nothing after its page header, and its page ends are its own.
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Bind(this, &TIcmsAssessmentBookRSSimplified::DoAfterPageSimples);
}

TnDMReport* TIcmsAssessmentBookRSSimplified::CriarSubRelatorio(const String& nome) {
  TComponent* c = Nutilform::CriarDMNovo(nome, nullptr);
  auto* sub = dynamic_cast<TnDMReport*>(c);
  if (!sub) {
    Nutilform::DestruirDMDefinitivo(c);
    throw Exception("Módulo " + nome + " não é um relatório");
  }
  return sub;
}

void TIcmsAssessmentBookRSSimplified::CriarModulos() {
  LiberarModulos();
  FDMRepEntrada = CriarSubRelatorio(Modelo1() ? "EntryBookSubReportGrafico" : "EntryBookSubReport");
  FDMRepSaida = CriarSubRelatorio(Modelo1() ? "ExitBookSubReportGrafico" : "ExitBookSubReport");
  FDMICMSRSSimples = CriarModulo("TnFisDPGerarICMSRSSimples");
  SetParam(FDMICMSRSSimples, "pDetalhar", "0");
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
}

void TIcmsAssessmentBookRSSimplified::LiberarPassagem() {
  cdsICMS = cdsFator = nullptr;
  TAssessmentBook::LiberarPassagem();
}

// --- Establishments and periods ---

void TIcmsAssessmentBookRSSimplified::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  // The book records whole months: its sheets continue from the history before the first of them.
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, StartOfTheMonth(FDataInicial),
                              DateOf(EndOfTheMonth(FDataFinal)));
  // Periods assessed under the ICMS or the simplified regime.
  CriarCurPeriodoApuradoFis(1, 33);
  if (cdsPeriodo->IsEmpty()) {
    AvisoPeriodoNaoApurado(FDataInicial, FDataFinal);
  } else {
    EscreverEstabelecimento();
    FDMICMSRSSimples->Params()->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
    FDMICMSRSSimples->Params()->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
    CriarCurOpcaoICMS(" ,TIPOESTABELECIMENTO");
    FKit.FLivAtual = 0;
    FKit.FTotPagina = 0;
    cdsPeriodo->First();
    if (PeriodoDataInicial() > FDataInicial) AvisoPeriodoNaoApurado(FDataInicial, IncDay(PeriodoDataInicial(), -1));
    // An establishment whose periods are all skipped prints no term: the opening waits for the first period.
    FAberturaPendente = FKit.FImprimirTermos;
    for (FPrimeiroPeriodo = true; !cdsPeriodo->Eof(); FPrimeiroPeriodo = false) ImprimirPeriodo();
    if (FDataFinal > FKit.FPeriodoFinal) AvisoPeriodoNaoApurado(IncDay(FKit.FPeriodoFinal, 1), FDataFinal);
    // Periods skipped after the last printed one: its page end did not know it was the last.
    if (FKit.FLivroAberto && !FKit.FTermo) {
      ImprimirTermoEncerramento();
      FimPagina();
    }
  }
  FKit.FimEstabelecimento();
}

void TIcmsAssessmentBookRSSimplified::CalcularPeriodoSimples(bool primeiro) {
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(DataSet()->FindField("DataInicioAtiv"));
  FKit.FPeriodoInicial = PeriodoDataInicial();
  if (primeiro && FKit.FPeriodoInicial < inicioAtiv) FKit.FPeriodoInicial = inicioAtiv;
  // The end of activity does not clip the period.
  FKit.FPeriodoFinal = PeriodoDataFinal();
}

void TIcmsAssessmentBookRSSimplified::ImprimirPeriodo() {
  FImprimiuTermoEncer = false;
  CalcularPeriodoSimples(FPrimeiroPeriodo);
  const int regime = BuscarRegimeApuracao();
  if (regime != 1 && regime != 3) {
    if (IsDrawNormal())
      Rep()->MsgMensagem(
          1, Xorbfuncoes_u::CriarTextoItemEmpresa(DataSet(), true) + " : Regime de apuração diferente de SIMPLES.");
    cdsPeriodo->Next();
    return;
  }
  RepParam("pDataPeriodoIni", DateToStr(FKit.FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
  if (FAberturaPendente) {
    // Looked up, in the drawing pass, by this period: the first one the book prints.
    FAberturaPendente = false;
    FKit.ImprimirTermo(1, 0, 0);
  }

  if (FDMRepEntrada) {
    ConfigurarParametroLivro(FDMRepEntrada, "A");
    RepInterno(FDMRepEntrada);
  }
  if (FDMRepSaida) {
    ConfigurarParametroLivro(FDMRepSaida, "B");
    RepInterno(FDMRepSaida);
  }
  if (FImprimirApuracaoICMS) ImprimirApuracaoICMS();

  const TDateTime fim = PeriodoDataFinal();
  cdsPeriodo->Next();
  if (!FImprimiuTermoEncer) DoAfterPageSimples(nullptr);
  FKit.ImprimirEspacoReservado(cdsPeriodo->Eof() ? fim : PeriodoDataFinal());
  const bool quebraPendente = FKit.FQuebrarLivro;
  FimPagina();
  // Without a page of its own open (no results printed) the page end above ran no handler: the new book
  // still opens before the next period.
  if (quebraPendente && FKit.FQuebrarLivro) DoAfterPageSimples(nullptr);
}

// --- Page ends and terms ---

void TIcmsAssessmentBookRSSimplified::DoAfterPageSimples(TObject*) {
  if (!FKit.FImprimirTermos || FKit.FTermo) return;
  FImprimiuTermoEncer = true;
  if (cdsPeriodo && cdsPeriodo->Eof()) {
    ImprimirTermoEncerramento();
  } else {
    TnDMControleLivro* controle = FKit.ControleLivro();
    const bool cheio = controle && FKit.FFolhaAtual == controle->QtdeFolhasLivro;
    if (!cheio && !FKit.FQuebrarLivro) return;
    ImprimirTermoEncerramento();
    FKit.ImprimirTermo(1, 0, 0);
    FKit.FQuebrarLivro = false;
  }
  FimPagina();
}

// The inline registers take sheets from the same numbering: the closing term asks for the sheet it states.
bool TIcmsAssessmentBookRSSimplified::RenovarNumeracao() {
  TnDMControleLivro* controle = FKit.ControleLivro();
  if (!controle) return false;
  if (!((!FImprimirApuracaoICMS && controle->GetImpressaoTodasPaginas()) || FKit.FTotPagina % 2 == 0)) return false;
  controle->PegarLivroFolha(FKit.FLivAtual, FKit.FFolhaAtual, FKit.FPeriodoFinal);
  Rep()->SetPageNo(FKit.FFolhaAtual);
  RepParam("pNumLivro", "Livro: " + FormatFloat("0000", FKit.FLivAtual));
  RepParam("pNumFolha", controle->DescricaoFolha + ": " + FormatFloat("0000", FKit.FFolhaAtual));
  return true;
}

// The closing term states the sheet the renewal took; without one it takes the sheet after the last one given,
// never the last register page's own.
void TIcmsAssessmentBookRSSimplified::ImprimirTermoEncerramento() {
  if (!FKit.TermoImprimivel()) return;
  if (RenovarNumeracao())
    FKit.ImprimirTermo(2, FKit.FLivAtual, FKit.FFolhaAtual);
  else
    FKit.ImprimirTermoEncerramento();
}

// --- Inline registers ---

void TIcmsAssessmentBookRSSimplified::ConfigurarParametroLivro(TnDMReport* sub, const String& origem) {
  TnpqPowerParam* p = sub->GetParams();
  p->SetValues("pDataInicial", FMapPeriodo.DataInicial->AsString());
  p->SetValues("pDataFinal", FMapPeriodo.DataFinal->AsString());
  p->SetValues("pTotalizacao", RepParam("pTotalizacao"));
  p->SetValues("pTotaisNatureza", RepParam("pTotaisNatureza"));
  p->SetValues("pTotaisEstado", RepParam("pTotaisEstado"));
  p->SetValues("pEmitirLinhaH", "0");
  p->SetValues("pAtualizarControleLivro", RepParam("pAtualizarControleLivro"));
  p->SetValues("pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  p->SetValues("pCodigoEstab", IntToStr(FCodigoEstab));
  p->SetValues("pTipoLivro", IntToStr(kTipoLivro));
  p->SetValues("pTitulo", FTitulo);
  p->SetValues("pRelatorioComposto", "1");
  p->SetValues("pImprimirComplementar", RepParam("pImprimirComplementar"));
  p->SetValues("pImprimirTermos", "0");
  p->SetValues("pAssinCont", "0");
  p->SetValues("pAssinSocio", "3");
  p->SetValues("pImprimirDadosPessoa",
               origem == "A" ? RepParam("pImprimirDadosEmitente") : RepParam("pImprimirDadosCliente"));
}

// --- Results of the simplified-regime module ---

void TIcmsAssessmentBookRSSimplified::ImprimirApuracaoICMS() {
  SetParam(FDMICMSRSSimples, "pCompetenciaIni", FMapPeriodo.DataInicial->AsString());
  SetParam(FDMICMSRSSimples, "pCompetenciaFim", FMapPeriodo.DataFinal->AsString());
  FDMICMSRSSimples->Executar();
  cdsResumo = Cursor(FDMICMSRSSimples, "cdsDados");
  cdsResumo->SetIndexFieldNames("CLASSIF;CODIGO");
  ListarResumo();
  cdsICMS = Cursor(FDMICMSRSSimples, "cdsICMS");
  ListarICMS();
  cdsFator = Cursor(FDMICMSRSSimples, "cdsFator");
  ListarFator();
}

void TIcmsAssessmentBookRSSimplified::AjustarDetalhe1(bool mostrarValores) {
  TnrwReport* rep = Rep();
  if (rep->ObjectNameExists("etiTexto")) rep->LabelByName("etiTexto")->SetWidth(mostrarValores ? 144 : 750);
  for (const char* nome : {"etiValor1", "etiValor2"})
    if (rep->ObjectNameExists(nome)) rep->LabelByName(nome)->SetVisible(mostrarValores);
  for (const char* nome : {"pTexto", "pValor1", "pValor2"}) RepParam(nome, "");
}

void TIcmsAssessmentBookRSSimplified::LinhaVerticalResumo(bool visivel) {
  if (Modelo1() && Rep()->ObjectNameExists("etiLinhaVerticalResumo"))
    Rep()->ShapeByName("etiLinhaVerticalResumo")->SetVisible(visivel);
}

void TIcmsAssessmentBookRSSimplified::ListarResumo() {
  if (!cdsResumo || !FImprimirApuracaoICMS) return;
  cdsResumo->First();
  if (cdsResumo->IsEmpty()) return;
  TField* fCodigo = cdsResumo->FieldByName("Codigo");
  TField* fDescr = cdsResumo->FieldByName("Descricao");
  TField* fSeq = cdsResumo->FieldByName("Seq");
  // The value is the last column whatever the module names it.
  TField* fValor = cdsResumo->Fields(cdsResumo->FieldCount() - 1);
  TField* fTipo = curOpcaoICMS && !curOpcaoICMS->Eof() ? curOpcaoICMS->FindField("TIPOESTABELECIMENTO") : nullptr;
  const int tipoEstab = fTipo ? fTipo->AsInteger() : 0;
  String tipoTexto;
  bool imprimiuLinha = false;
  for (bool primeiro = true; !cdsResumo->Eof(); cdsResumo->Next(), primeiro = false) {
    if (!primeiro && !Rep()->CanPrintSection(15)) {
      RepPrintSection(13);
      RepEndOfPage(true);
      if (Modelo1()) RepPrintSection(14);
    }
    if (fSeq->IsNull()) {
      if (imprimiuLinha) RepPrintSection(13);
      RepParam("pTipoResumo", fDescr->AsString());
      RepPrintSection(10);
      imprimiuLinha = false;
      continue;
    }
    const String seq = fSeq->AsString();
    const size_t brancos = seq.size() < 4 ? 4 - seq.size() : 0;
    RepParam("pTexto", seq + "." + String(brancos, ' ') + fDescr->AsString());
    const int codigo = fCodigo->AsInteger();
    RepParam("pValor",
             codigo == kItemQuantidade ? FormatFloat("#0", fValor->AsFloat()) : FormatarValor(fValor->AsFloat()));
    RepPrintSection(11);
    if (codigo == kItemReceitaBruta) {
      tipoTexto = TipoEstabelecimento(tipoEstab, tipoTexto);
      RepParam("pTexto", "XX.  Tipo Estabelecimento: " + tipoTexto);
      RepParam("pValor", "");
      RepPrintSection(11);
    }
    imprimiuLinha = true;
  }
  if (Rep()->CanPrintSection(13)) RepPrintSection(13);
}

void TIcmsAssessmentBookRSSimplified::ListarICMS() {
  if (!cdsICMS || !FImprimirApuracaoICMS) return;
  cdsICMS->First();
  if (cdsICMS->IsEmpty()) return;
  if (!Rep()->CanPrintSection(15)) RepEndOfPage(true);
  TField* fOrdem = cdsICMS->FieldByName("Ordem");
  TField* fVencimento = cdsICMS->FieldByName("DataVencimento");
  TField* fProprio = cdsICMS->FieldByName("ValorProprio");
  TField* fST = cdsICMS->FieldByName("ValorST");
  AjustarDetalhe1(true);
  LinhaVerticalResumo(false);
  // The title goes where section 10 shows its titles.
  RepParam("pTipoResumo", "ICMS A RECOLHER");
  RepPrintSection(10);
  RepParam("pTexto", "Data");
  RepParam("pValor1", fProprio->DisplayLabel());
  RepParam("pValor2", fST->DisplayLabel());
  RepPrintSection(9);
  for (; !cdsICMS->Eof(); cdsICMS->Next()) {
    RepParam("pTexto", fOrdem->AsString() + "º:  " + fVencimento->AsString());
    RepParam("pValor1", FormatarValor(fProprio->AsFloat()));
    RepParam("pValor2", FormatarValor(fST->AsFloat()));
    RepPrintSection(9);
  }
  RepPrintSection(14);
  AjustarDetalhe1(false);
  LinhaVerticalResumo(true);
}

void TIcmsAssessmentBookRSSimplified::ListarFator() {
  if (!cdsFator || !FImprimirApuracaoICMS) return;
  cdsFator->First();
  if (cdsFator->IsEmpty()) return;
  if (!Rep()->CanPrintSection(15)) RepEndOfPage(true);
  TField* fDia = cdsFator->FieldByName("DiaVencimento");
  TField* fProprio = cdsFator->FieldByName("ValorProprio");
  AjustarDetalhe1(true);
  LinhaVerticalResumo(false);
  RepParam("pTipoResumo", "DÉBITOS PRÓPRIOS VENCIDOS NA OCORRÊNCIA DO FATO GERADOR E NÃO PAGOS");
  RepPrintSection(10);
  RepParam("pTexto", fDia->DisplayLabel());
  RepParam("pValor1", fProprio->DisplayLabel());
  RepParam("pValor2", "");
  RepPrintSection(9);
  for (; !cdsFator->Eof(); cdsFator->Next()) {
    RepParam("pTexto", FormatFloat("00", fDia->AsFloat()));
    RepParam("pValor1", FormatarValor(fProprio->AsFloat()));
    RepPrintSection(9);
  }
  RepPrintSection(14);
  AjustarDetalhe1(false);
  LinhaVerticalResumo(true);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookRSSimplified)
