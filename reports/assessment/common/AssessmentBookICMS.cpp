// The ICMS assessment books' shared run: modules, establishment step, period modules and the movement's
// paging modes.
#include "reports/assessment/common/AssessmentBookICMS.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

namespace assessment {

namespace {

// Runs the ICMS books: it checks the state, creates the calculation modules, hands each
// establishment's codes to them, and runs the lines and totals modules for a period before its
// movement is listed. The modules live in member pointers that Modulos gathers, so creation,
// parameters and release cover the same set. PrepararPeriodo must come before IniciarMovimento,
// which filters the cursor it loads, and it also resets the two flags AntesDaLinhaMovimento works
// with.
const char* const kEntradasSaidas = "E N T R A D A S / S A Í D A S";

}  // namespace

// A derived book's overrides no longer apply while this runs, so the qualified call releases only
// what this class knows.
TAssessmentBookICMS::~TAssessmentBookICMS() { TAssessmentBookICMS::LiberarModulos(); }

// The state and its tables are checked before the run opens, ahead of the numbering confirmation.
// FEstado takes the validated code afterwards, because opening the run reads the parameters too.
bool TAssessmentBookICMS::IniciarLivroEstado(const char* exemplo, bool opcoes, bool datasAntes) {
  const String estado = ValidarParametroEstado(RepParam("pEstado"), exemplo);
  ValidarTabelasEstado(estado, opcoes);
  if (!IniciarExecucao(datasAntes)) return false;
  FEstado = estado;
  return true;
}

std::vector<TnDMPowerParam**> TAssessmentBookICMS::Modulos() {
  return {&FDMFisco, &FDMObs, &FDMTotalICMS, &FDMSubstTrib, &FDMDifalFCP};
}

void TAssessmentBookICMS::LiberarModulos() {
  for (TnDMPowerParam** m : Modulos()) Nutilform::DestruirDMDefinitivo(*m);
}

void TAssessmentBookICMS::CriarModulos() {
  // Frees earlier modules first, so creating twice leaves none behind.
  LiberarModulos();
  FDMFisco = CriarModuloLancamentosICMS();
  FDMObs = CriarModulo("TnGemDPListarControleLivroObs");
  SetParam(FDMObs, "pTipoLivro", IntToStr(FKit.Policy().BookType));
  FDMTotalICMS = CriarModulo(ClasseTotalICMS());
  FDMSubstTrib = CriarModulo("TnFisDPGerarSubTribut");
  FDMDifalFCP = CriarModulo("TnFisDPGerarDIFALFCP");
  FStrLista = std::make_unique<TStringList>();
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
}

void TAssessmentBookICMS::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  CriarCurPeriodoApuradoFis(1);
  if (!cdsPeriodo->IsEmpty()) {
    for (TnDMPowerParam** m : Modulos()) {
      SetParam(*m, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
      SetParam(*m, "pCodigoEstab", IntToStr(FCodigoEstab));
    }
    EscreverEstabelecimento();
    AbrirCursoresEstabelecimento();
  }
  // Runs even without assessed periods, since the walk also gives the warnings for uncovered days.
  ImprimirPeriodos(false);
  FKit.FimEstabelecimento();
}

void TAssessmentBookICMS::PrepararPeriodo() {
  PrepararPeriodo(FMapPeriodo.DataInicial->AsString(), FMapPeriodo.DataFinal->AsString());
}

void TAssessmentBookICMS::PrepararPeriodo(const String& inicio, const String& fim) {
  FImpLinha = true;
  FImpCab = false;
  SetParam(FDMFisco, "pDataInicial", inicio);
  SetParam(FDMFisco, "pDataFinal", fim);
  FDMFisco->Executar();
  CarregarMovimento(FDMFisco);
  SetParam(FDMTotalICMS, "pDataInicial", inicio);
  SetParam(FDMTotalICMS, "pDataFinal", fim);
  FDMTotalICMS->Executar();
  // The opening term is printed here only while no book is current.
  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);
}

bool TAssessmentBookICMS::IniciarMovimento(const String& origem) {
  cdsDetalhe->SetFilter("ORIGEM = " + Nutil::ValorParaFiltro(Variant(origem), ftString));
  cdsDetalhe->SetFiltered(true);
  cdsDetalhe->First();
  FTipoCabecalho = tcMovimento;
  const bool umaPagina = FImpMovimento == 2;
  if (origem == "A") {
    RepParam("pTipoMovimento", umaPagina ? kEntradasSaidas : "E N T R A D A S ");
    RepParam("pTipoOp", "Crédito");
    RepParam("pTipoImposto", "Creditado");
  } else {
    RepParam("pTipoMovimento", umaPagina ? kEntradasSaidas : "S A Í D A S");
    RepParam("pTipoOp", "Débito");
    RepParam("pTipoImposto", "Debitado");
  }
  if (FImpMovimento == 1) FimPagina();
  // Reflects the filter just set, so false means this side has no lines, even if the other has.
  return !cdsDetalhe->IsEmpty();
}

// Prints the exits' column header once, under the entries. An entry line leaves FImpLinha false;
// the first exit line then passes the test, prints section 9 and sets it true, so the second exit
// line returns early. Without entries FImpLinha is still true from PrepararPeriodo and no header
// is added.
void TAssessmentBookICMS::AntesDaLinhaMovimento(bool entradas) {
  if (FImpMovimento != 2) return;
  if (entradas) {
    FImpLinha = false;
    FImpCab = true;
  } else {
    FImpCab = false;
  }
  if (FImpLinha || FImpCab || (Continuo() && !FCabecalhoSaidasSempre)) return;
  if (FQuebraAntesCabecalhoSaidas && !Rep()->CanPrintSection(18)) RepEndOfPage(true);
  RepPrintSection(9);
  FImpLinha = FImpCab = true;
}

}  // namespace assessment
