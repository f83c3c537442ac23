// The federal statements' competence range.
#include "reports/federal/common/Competencia.h"

#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace federais {

// Reads the two named parameters as dates, widens them to whole months and throws unless they form
// an ordered range inside one year.
TCompetencias LerCompetencias(TnrwBaseDll* report, const String& inicial, const String& final) {
  using declaracao::Ajuste;
  const TCompetencias c{declaracao::LerData(report, inicial, Ajuste::InicioMes),
                        declaracao::LerData(report, final, Ajuste::FimMes)};
  // Zero dates are caught before the years are compared, since a missing start would otherwise be
  // reported as a range over two years.
  if (c.Inicio == TDateTime() || c.Fim == TDateTime() || c.Inicio > c.Fim) throw Exception("Competência Inválida!");
  if (YearOf(c.Inicio) != YearOf(c.Fim)) throw Exception("A Competência Inicial e Final devem estar no mesmo Ano!");
  return c;
}

}  // namespace federais
