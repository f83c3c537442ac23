// The competence range of the federal statements: two text dates (0 when not a date) moved to the start of the
// first month and the end of the last, refused before anything is printed when either is missing, when they are
// reversed or when they lie in two years. The later federal statements (Lucro Real, employer contribution) read
// their range here too.
#pragma once

#include "host/report/BaseDll.h"

namespace federais {

struct TCompetencias {
  TDateTime Inicio;  // first day of the first month
  TDateTime Fim;     // last day of the last month
};

// "Competência Inválida!" for a missing, unreadable or reversed competence, then "A Competência Inicial e Final
// devem estar no mesmo Ano!".
TCompetencias LerCompetencias(TnrwBaseDll* report, const String& inicial = "pCompetInicial",
                              const String& final = "pCompetFinal");

}  // namespace federais
