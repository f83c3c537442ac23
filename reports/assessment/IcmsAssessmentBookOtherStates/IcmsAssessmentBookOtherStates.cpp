// The ICMS assessment book of the other states: the run, its modules and the period steps; the blocks
// themselves are the assessment family's.
#include "reports/assessment/IcmsAssessmentBookOtherStates/IcmsAssessmentBookOtherStates.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/report/Report.h"

namespace {

constexpr int kTipoLivro = 6;
// States that have an assessment book of their own.
const char* const kEstadosComLivroProprio = "SC;RS;PR";

}  // namespace

TIcmsAssessmentBookOtherStates::TIcmsAssessmentBookOtherStates(TnrwReport* rep)
    : TAssessmentBookICMS(rep, assessment::PoliticaApuracao(kTipoLivro, true)) {
  // Only a period that closes its month may open a new book.
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivro(true); };
}

TIcmsAssessmentBookOtherStates::~TIcmsAssessmentBookOtherStates() = default;

void TIcmsAssessmentBookOtherStates::ImprimirInterno() {
  RepParam("pContaCtb", "");
  if (!IniciarExecucao()) return;
  FEstadoPedido = FEstado;
  if (!FKit.FSegundaPassagem && assessment::EstadoRecusado(FEstado, kEstadosComLivroProprio))
    throw Exception("Não é possível listar o estado " + FEstado + " neste livro de apuração do ICMS.");
  ExecutarPassagem();
}

void TIcmsAssessmentBookOtherStates::AbrirCursoresEstabelecimento() {
  // Without a state asked for, the book is the establishment's own state's.
  FEstado = FEstadoPedido.empty() ? Trim(DataSet()->FieldByName("SiglaEstado")->AsString()) : FEstadoPedido;
}

void TIcmsAssessmentBookOtherStates::ImprimirPeriodo() {
  PrepararPeriodo(DateToStr(PeriodoDataInicial()), DateToStr(PeriodoDataFinal()));
  ListarMovimento("A");
  ListarMovimento("B");
  ListarResumo(FDMTotalICMS);
  CriarCurComplementares();
  ImprimirObservacao(FDMObs);
  ImprimirSubTributEDifalFCP(FDMSubstTrib, FDMDifalFCP);
}

void TIcmsAssessmentBookOtherStates::LiberarPassagem() {
  curEstado.reset();
  TAssessmentBookICMS::LiberarPassagem();
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookOtherStates)
