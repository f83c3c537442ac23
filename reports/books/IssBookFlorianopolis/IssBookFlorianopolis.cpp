// The ISS book of Florianópolis: the run over establishments and assessed ISSQN periods on the legal-book kit, the
// receipts option of each period, the page events and the parameters.
#include "reports/books/IssBookFlorianopolis/IssBookFlorianopolis.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace IssBookFlorianopolis {

namespace {

// Runs the services book over the rows of the main dataset and, within each establishment, over
// its assessed periods. ImprimirInterno reads the parameters, binds the page events, loops over
// the establishments and releases the pass at the end, also after an exception. ImprimirPeriodo
// loads one period, then prints the services rendered and after them the services taken. The page
// events only read state left by the printing code: FOrigem and FTemRetida choose the column
// headings, and the period cursor tells DoAfterPage whether the book has ended. That state must
// therefore change before the page break that depends on it.
constexpr int kTipoLivro = 21;

LegalBookPolicy Politica() {
  LegalBookPolicy p = books::PoliticaServicos(kTipoLivro);
  p.MonthBookBreak = false;
  p.BlankSection = 20;
  p.BlankSteps = 23;
  p.BlankOffset = 15;
  p.BlankClosingSection = 21;
  p.SendDataEncExercSocial = false;
  return p;
}

void SetParam(TnDMPowerParam* m, const char* nome, const String& valor) { m->Params()->Param(nome)->SetValue(valor); }

}  // namespace

// FPeriodos is built from FKit, and members are initialised in declaration order, so FKit must
// stay declared before it in the class.
TIssBookFlorianopolis::TIssBookFlorianopolis(TnrwReport* rep)
    : TnrwBaseDll(rep), FKit(*this, Politica()), FPeriodos(FKit) {
  Rep()->OnBeforeReport.Bind(this, &TIssBookFlorianopolis::DoBeforeReport);
  FKit.OnPaginaEspecial = [this] { RepParam("pTipoMovimento", ""); };
}

// LiberarPassagem has normally freed both modules and nulled the pointers in the drawing pass; the
// deletes matter when the object goes away before that.
TIssBookFlorianopolis::~TIssBookFlorianopolis() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  delete FDMFisco;
  delete FDMISS;
}

void TIssBookFlorianopolis::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, false);
}

// --- Events ---

void TIssBookFlorianopolis::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TIssBookFlorianopolis::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

void TIssBookFlorianopolis::DoAfterSection(TObject*, int Section) {
  // Section 1 opens the page, so the headings follow it here. FTemRetida picks the headings of the
  // withheld and adjustment list; otherwise FOrigem decides the subtitle, "B" for the contributor
  // and any other value for the tax substitute.
  if (Section != 1) return;
  if (FTemRetida) {
    for (int s : {14, 15, 20, 16}) RepPrintSection(s);
    if (!RepParam("pTexto").empty()) {
      RepPrintSection(20);
      RepPrintSection(21);
    }
    RepPrintSection(17);
    return;
  }
  RepParam("pSubtitulo", FOrigem == "B" ? "APURAÇÃO DO ISS - CONTRIBUINTE" : "APURAÇÃO DO ISS - SUBSTITUTO TRIBUTÁRIO");
  RepPrintSection(10);
  RepPrintSection(11);
}

void TIssBookFlorianopolis::DoAfterPage(TObject*) {
  if (!FKit.FImprimirTermos || FKit.FTermo) return;
  TnClientDataSet* periodos = FPeriodos.Cursor();
  // An absent or exhausted cursor counts as the end of the book. ImprimirEstabelecimento advances
  // the cursor before forcing the page end so that this test sees the right position.
  FKit.DoAfterPage(!periodos || periodos->Eof());
}

// --- Run ---

void TIssBookFlorianopolis::LerParametros() {
  TnpqPowerParam* p = Rep()->GetParams();
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  FKit.IniciarPassagem();
  // Blank or non-numeric text gives 0, which is neither Modelo(1) nor Modelo(2); ImprimirTotal
  // then takes its general branch.
  FModeloImpressao = StrToIntDef(Trim(RepParam("ReportFor")), 0);
  FKit.FModeloImpressao = FModeloImpressao;
  FDataInicial = StrToDateDef(Trim(p->GetValues("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(p->GetValues("pDataFinal")), TDateTime(0));
  FListarServicoEnt = books::ParametroInteiro(p->GetValues("pListarServico"), "pListarServico") == 1;
  // The terms state the range asked for, the same for every establishment.
  FKit.FPeriodoTermoIni = FDataInicial;
  FKit.FPeriodoTermoFim = FDataFinal;
}

void TIssBookFlorianopolis::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  // The confirmation and the range check belong to the first pass only. Both leave before the
  // events are bound, so there is nothing to release; equal dates pass the check, which allows a
  // range of one day.
  if (!FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
  }
  FKit.FTermo = false;
  FOPcaoVcto = false;
  Rep()->OnBeforeSection.Bind(this, &TIssBookFlorianopolis::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TIssBookFlorianopolis::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TIssBookFlorianopolis::DoAfterPage);
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) {
      // The module made in the first pass is used again in the second. Its fixed switches are set
      // once here, while the establishment and the dates are set later, before each execution.
      if (!FDMFisco) {
        FDMFisco = TnDMPowerParam::Criar("TnFisDPListarLctoFisFisco");
        for (const char* n : {"pSaida", "pListarISS", "pListarDadosPessoa", "pGerarChave", "pEntradaRet"})
          SetParam(FDMFisco, n, "1");
        if (FListarServicoEnt) SetParam(FDMFisco, "pEntrada", "1");
      }
      books::CriarTermos(FKit, *this);
    }
    // This book shows no progress.
    for (main->First(); !main->Eof(); main->Next()) ImprimirEstabelecimento();
    FKit.AtualizarControleLivro();
  } catch (...) {
    // The same release runs on failure, so no page event stays bound to a half-finished pass; the
    // exception then goes on to the caller.
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TIssBookFlorianopolis::LiberarPassagem() {
  FPeriodos.Liberar();
  curEntradasRet.reset();
  cdsSaidas.clear();
  cdsEntradas.clear();
  cdsSaidasRet.clear();
  cdsAdic.clear();
  if (IsDrawNormal()) {
    delete FDMFisco;
    FDMFisco = nullptr;
    delete FDMISS;
    FDMISS = nullptr;
  }
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

void TIssBookFlorianopolis::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  FPeriodos.Abrir(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  FPeriodos.AvisarInicio(*this);
  if (FPeriodos.Vazio()) return;
  // Zero makes the first period of each establishment meet the condition in ImprimirPeriodo that
  // prints the term, provided no book is open.
  FKit.FLivAtual = 0;
  FKit.FTotPagina = 0;
  SetParam(FDMFisco, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  SetParam(FDMFisco, "pCodigoEstab", IntToStr(FCodigoEstab));
  books::EscreverEstabelecimento(*this);
  TnClientDataSet* periodos = FPeriodos.Cursor();
  TDateTime fimUltimo;
  for (bool primeiro = true; !periodos->Eof(); primeiro = false) {
    ImprimirPeriodo(primeiro);
    fimUltimo = FKit.FPeriodoFinal;
    // The page end after the last period finds the cursor exhausted: the book's closing term.
    periodos->Next();
    FKit.ForcarFimPagina();
  }
  FPeriodos.AvisarFim(*this, fimUltimo);
  FKit.FimEstabelecimento();
}

// Takes the latest option dated on or before the period's end. With options dated 1 January and 1
// July, a period ending on 30 June uses the January one. Blank or non-numeric text counts as no
// control.
bool TIssBookFlorianopolis::LerOpcaoVencimento() {
  // The option in force at the period's end; an establishment without one does not control receipts.
  std::unique_ptr<TnClientDataSet> opcao(Nutildb::ExecutarSQL(
      "select CONTROLARECEBIMENTO from OPCAOISSQN where CODIGOEMPRESA = :CodigoEmpresa and CODIGOESTAB = "
      ":CodigoEstab and DATAISSQN = (select max(DATAISSQN) from OPCAOISSQN where CODIGOEMPRESA = :CodigoEmpresa and "
      "CODIGOESTAB = :CodigoEstab and DATAISSQN <= :DataFinal)",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, FPeriodos.DataFinal()})));
  if (opcao->IsEmpty()) return false;
  return StrToIntDef(Trim(opcao->Fields(0)->AsString()), 0) == 1;
}

void TIssBookFlorianopolis::ImprimirPeriodo(bool primeiro) {
  TnClientDataSet* main = DataSet();
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  FKit.FPeriodoInicial = FPeriodos.DataInicial();
  // Only the printed start moves. For a first period of 1 to 31 March and activity begun on 10
  // March, the book states 10 March while the module is still queried from 1 March.
  if (primeiro && inicioAtiv > FKit.FPeriodoInicial) FKit.FPeriodoInicial = inicioAtiv;
  FKit.FPeriodoFinal = FPeriodos.DataFinal();
  FTemSaiRetida = false;
  FKit.FQuebrarLivro = false;
  books::EscreverPeriodo(*this, FKit.FPeriodoInicial, FKit.FPeriodoFinal);
  RepParam("pAno", IntToStr(YearOf(FPeriodos.DataInicial())));
  SetParam(FDMFisco, "pDataInicial", DateToStr(FPeriodos.DataInicial()));
  SetParam(FDMFisco, "pDataFinal", DateToStr(FPeriodos.DataFinal()));
  FDMFisco->Executar();
  // Must come before CarregarMovimento, whose queries for the CST and for the withheld services
  // depend on this option.
  FOPcaoVcto = LerOpcaoVencimento();
  if (FKit.FLivAtual == 0 && !FKit.FLivroAberto) FKit.ImprimirTermo(1, 0, 0);
  FTotalRetido = FTemRetida = FTotalRetidoISS = false;
  CarregarMovimento();
  FOrigem = "B";
  AgruparSaidas();
  ImprimirMovimento("B", cdsSaidas);
  FOrigem = "A";
  ImprimirMovimento("A", cdsEntradas);
}

}  // namespace IssBookFlorianopolis

FISREP_REPORT_CLASS(IssBookFlorianopolis::TIssBookFlorianopolis)
