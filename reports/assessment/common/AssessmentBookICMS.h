// What the ICMS assessment books (other states, RS, SC, AL) share on top of the family: their five
// calculation modules, the establishment step, the modules' run of a period, and the movement paged by
// "pImprimirMovimento" (each side on its own page, or entries and exits on one).
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/AssessmentBook.h"

namespace assessment {

class TAssessmentBookICMS : public TAssessmentBook {
 public:
  using TAssessmentBook::TAssessmentBook;
  ~TAssessmentBookICMS() override;

 protected:
  // The opening of a book whose tables and module are named after "pEstado": the state checked before
  // anything else (even without establishments; the example of its message is the book's own state), then
  // IniciarExecucao; FEstado is the checked code. False when the run ends here.
  bool IniciarLivroEstado(const char* exemplo, bool opcoes = true, bool datasAntes = false);

  // The lines provider, the observations, the summary module, ST and DIFAL/FCP, and the terms.
  void CriarModulos() override;
  void LiberarModulos() override;
  // The modules that get the establishment's codes (and are freed with the others).
  virtual std::vector<TnDMPowerParam**> Modulos();
  // The summary module's class: the state's own.
  virtual String ClasseTotalICMS() const { return "TnFisDPListarTotalICMS" + FEstado; }

  // The establishment of the main data set's row: numbering, assessed periods, and when it has any the
  // modules' codes, the header values and the book's own cursors, then the periods.
  void ImprimirEstabelecimento() override;
  virtual void AbrirCursoresEstabelecimento() {}

  // The exits' column header reset, the lines provider and the summary module run for the period (the period row's own
  // dates unless others are given), the movement bound, and the opening term when no book is open yet.
  void PrepararPeriodo();
  void PrepararPeriodo(const String& inicio, const String& fim);

  // The opening of a movement side under FImpMovimento: the filter, the titles (one common title with 2)
  // and, with 1, a page end. True when the side has lines.
  bool IniciarMovimento(const String& origem);
  // With FImpMovimento 2: the exits' column header, once, under the entries of the same page.
  void AntesDaLinhaMovimento(bool entradas) override;

  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnDMPowerParam* FDMTotalICMS = nullptr;
  TnDMPowerParam* FDMSubstTrib = nullptr;
  TnDMPowerParam* FDMDifalFCP = nullptr;

  int FImpMovimento = 0;
  bool FImpLinha = true, FImpCab = false;
  // The exits' column header also in continuous print.
  bool FCabecalhoSaidasSempre = false;
  // A page end before the exits' column header when it would not fit.
  bool FQuebraAntesCabecalhoSaidas = false;
};

}  // namespace assessment
