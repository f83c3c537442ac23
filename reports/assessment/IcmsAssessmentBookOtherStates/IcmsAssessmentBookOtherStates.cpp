// The ICMS assessment book of the other states: the run, its modules and the period steps; the blocks
// themselves are the assessment family's.
#include "reports/assessment/IcmsAssessmentBookOtherStates/IcmsAssessmentBookOtherStates.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"

namespace {

using assessment::CriarModulo;
using assessment::SetParam;

constexpr int kTipoLivro = 6;
// States that have an assessment book of their own.
const char* const kEstadosComLivroProprio = "SC;RS;PR";

}  // namespace

TIcmsAssessmentBookOtherStates::TIcmsAssessmentBookOtherStates(TnrwReport* rep)
    : TAssessmentBook(rep, assessment::PoliticaApuracao(kTipoLivro, true)) {
  // Only a period that closes its month may open a new book.
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivro(true); };
}

TIcmsAssessmentBookOtherStates::~TIcmsAssessmentBookOtherStates() { LiberarModulos(); }

void TIcmsAssessmentBookOtherStates::LiberarModulos() {
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  Nutilform::DestruirDMDefinitivo(FDMObs);
  Nutilform::DestruirDMDefinitivo(FDMSubstTrib);
  Nutilform::DestruirDMDefinitivo(FDMDifalFCP);
  Nutilform::DestruirDMDefinitivo(FDMTotalICMS);
}

void TIcmsAssessmentBookOtherStates::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;

  FKit.FImpressaoReservado = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  RepParam("pContaCtb", "");
  LerParametros();
  FEstadoPedido = FEstado;
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  if (!FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
    if (assessment::EstadoRecusado(FEstado, kEstadosComLivroProprio))
      throw Exception("Não é possível listar o estado " + FEstado + " neste livro de apuração do ICMS.");
  }

  FTipoCabecalho = assessment::tcMovimento;
  FKit.FTermo = false;
  InstalarEventos();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = nullptr;
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) CriarModulos();
    FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
    FEtqDescrCFOP = Rep()->ObjectNameExists("etiDescrCFOP") ? Rep()->LabelByName("etiDescrCFOP") : nullptr;
    FEtqObs = Modelo1() && Rep()->ObjectNameExists("etiTexto") ? Rep()->LabelByName("etiTexto") : nullptr;

    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TIcmsAssessmentBookOtherStates::CriarModulos() {
  LiberarModulos();
  FDMFisco = assessment::CriarModuloLancamentosICMS();
  FDMObs = CriarModulo("TnGemDPListarControleLivroObs");
  SetParam(FDMObs, "pTipoLivro", IntToStr(kTipoLivro));
  FDMSubstTrib = CriarModulo("TnFisDPGerarSubTribut");
  FDMDifalFCP = CriarModulo("TnFisDPGerarDIFALFCP");
  FDMTotalICMS = CriarModulo("TnFisDPListarTotalICMSOutros");
  FStrLista = std::make_unique<TStringList>();
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
}

void TIcmsAssessmentBookOtherStates::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  const String empresa = main->FieldByName("CodigoEmpresa")->AsString();
  const String estab = main->FieldByName("CodigoEstab")->AsString();
  for (TnDMPowerParam* m : {FDMFisco, FDMTotalICMS, FDMObs, FDMSubstTrib, FDMDifalFCP}) {
    SetParam(m, "pCodigoEmpresa", empresa);
    SetParam(m, "pCodigoEstab", estab);
  }
  // Without a state asked for, the book is the establishment's own state's.
  FEstado = FEstadoPedido.empty() ? Trim(main->FieldByName("SiglaEstado")->AsString()) : FEstadoPedido;
  EscreverEstabelecimento();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  CriarCurPeriodoApuradoFis(1);
  ImprimirPeriodos(false);
  FKit.VerifNumeracaoLivro();
}

void TIcmsAssessmentBookOtherStates::ImprimirPeriodo() {
  const String inicio = DateToStr(PeriodoDataInicial()), fim = DateToStr(PeriodoDataFinal());
  SetParam(FDMFisco, "pDataInicial", inicio);
  SetParam(FDMFisco, "pDataFinal", fim);
  FDMFisco->Executar();
  CarregarMovimento(FDMFisco);
  SetParam(FDMTotalICMS, "pDataInicial", inicio);
  SetParam(FDMTotalICMS, "pDataFinal", fim);
  FDMTotalICMS->Executar();

  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);
  ListarMovimento("A");
  ListarMovimento("B");
  ListarResumo(FDMTotalICMS);
  CriarCurComplementares();
  ImprimirObservacao(FDMObs);
  ImprimirSubTributEDifalFCP(FDMSubstTrib, FDMDifalFCP);
}

void TIcmsAssessmentBookOtherStates::LiberarPassagem() {
  cdsPeriodo.reset();
  curInfoCompl.reset();
  curEstado.reset();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = nullptr;
  if (IsDrawNormal()) {
    LiberarModulos();
    FStrLista.reset();
  }
  FKit.FinalizarPassagem();
  RemoverEventos();
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookOtherStates)
