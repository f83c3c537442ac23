// The federal statements' competence range: moved to whole months, refused with the statements' own texts.
#include "reports/federal/common/Competencia.h"

#include <gtest/gtest.h>

namespace {

// Puts pairs of texts into a bare report's parameters and compares what LerCompetencias gives
// back, either the range or the refusal, as one string.
TEST(Competencia, WholeMonthsOrRefused) {
  TnrwReport rep;
  TnrwBaseDll report(&rep);
  struct Caso {
    const char *ini, *fim;
    const char* esperado;  // "dd/mm/yyyy-dd/mm/yyyy" or the message
  };
  // The second row expects 29/02/2024, so the month end must know leap years and spaces around the
  // text are ignored. The last row is in order but crosses from 2012 to 2013, which separates the
  // year refusal from the general one.
  const Caso casos[] = {
      {"15/01/2026", "10/03/2026", "01/01/2026-31/03/2026"},
      {" 01/02/2024 ", "01/02/2024", "01/02/2024-29/02/2024"},
      {"", "31/03/2026", "Competência Inválida!"},
      {"01/01/2026", "", "Competência Inválida!"},
      {"marco", "31/03/2026", "Competência Inválida!"},
      {"01/04/2026", "31/03/2026", "Competência Inválida!"},
      {"01/03/2012", "28/02/2013", "A Competência Inicial e Final devem estar no mesmo Ano!"},
  };
  for (const Caso& c : casos) {
    rep.GetParams()->SetValues("pCompetInicial", c.ini);
    rep.GetParams()->SetValues("pCompetFinal", c.fim);
    String obtido;
    try {
      const federais::TCompetencias r = federais::LerCompetencias(&report);
      obtido = DateToStr(r.Inicio) + "-" + DateToStr(r.Fim);
    } catch (const Exception& e) {
      obtido = e.Message();
    }
    EXPECT_EQ(obtido, c.esperado) << c.ini << " " << c.fim;
  }
}

}  // namespace
