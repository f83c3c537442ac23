// The ICMS assessment book of AL: the run, the summary with document references and the ST and DIFAL/FCP
// blocks printed through the memo wrap; the movement is the SC family's on one page.
#include "reports/assessment/IcmsAssessmentBookAL/IcmsAssessmentBookAL.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/report/Report.h"

namespace {

constexpr int kTipoLivro = 6;

}  // namespace

TIcmsAssessmentBookAL::TIcmsAssessmentBookAL(TnrwReport* rep)
    // Nobody can answer the numbering confirmation of an unattended run: it records without asking.
    : TAssessmentBookSC(rep, assessment::PoliticaApuracao(kTipoLivro, true)) {
  FImpMovimento = 2;
  FCabecalhoSaidasSempre = true;
}

TIcmsAssessmentBookAL::~TIcmsAssessmentBookAL() = default;

// --- Run ---

void TIcmsAssessmentBookAL::ImprimirInterno() {
  // The book reads no ICMS options.
  if (!IniciarLivroEstado("AL", false)) return;
  ExecutarPassagem(true);
}

void TIcmsAssessmentBookAL::LiberarPassagem() {
  curEstado.reset();
  TAssessmentBookSC::LiberarPassagem();
}

void TIcmsAssessmentBookAL::ImprimirPeriodo() {
  // The printed end is the period's own, even when the activity ended within it.
  FKit.FPeriodoFinal = PeriodoDataFinal();
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
  ImprimirMovimentoEResumo();
  ImprimirObservacao(FDMObs, 115);
  RepParam("pAuxiliar", "");
  ImprimirSubTributEDifalFCP(FDMSubstTrib, FDMDifalFCP, "AL");
}

// --- Memo lines ---

void TIcmsAssessmentBookAL::QuebraMemo(const String& texto) {
  TStringList linhas;
  linhas.SetText(texto);
  if (Rep()->ObjectNameExists("pTextoMemo")) Rep()->WrapText(&linhas, Rep()->LabelByName("pTextoMemo"), true, true);
  for (int i = 0; i < linhas.Count(); ++i) {
    RepParam("pTextoM", linhas.Strings(i));
    if (i > 0) {
      RepParam("pValor", "");
      RepParam("pAuxiliar", "");
    }
    if (Continuo() || Rep()->CanPrintSection({{14, 2}, {15, 1}})) {
      RepPrintSection(14);
    } else {
      RepPrintSection(14);
      RepPrintSection(15);
      RepEndOfPage(true);
      RepPrintSection(17);
    }
  }
}

void TIcmsAssessmentBookAL::ImprimirLinhaResumo(const String& texto) {
  QuebraMemo(texto);
  VerificarQuebraResumo();
}

void TIcmsAssessmentBookAL::ImprimirTextoResumo(const String& texto) { QuebraMemo(texto); }

void TIcmsAssessmentBookAL::ImprimirLinhaQuadro(const String& texto, bool difal) {
  if (!difal) RepParam("pTexto", texto);
  QuebraMemo(texto);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookAL)
