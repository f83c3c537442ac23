// LALUR option object.
#include "host/fiscal/Nutillalur_u.h"

#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/internal/SharedOption.h"
#include "host/util/Xorbfuncoes_u.h"

// Reads the dated LALUR option of a company, with each getter taking its date as an argument. The
// functions in the namespace hand out the shared option object and, without using it, name month
// columns and give the code range of a ficha.
TnUtilLALUR::TnUtilLALUR() : TnUtilOpcaoDatada("OPCAOLALUR", "DATALALUR", false) {}

TnUtilLALUR::~TnUtilLALUR() = default;

TDateTime TnUtilLALUR::ProcurarDataOpcao(TDateTime date) {
  const Variant v = ValorEm("DATALALUR", date);
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

int TnUtilLALUR::GetRegimeApuracao(TDateTime optionDate) {
  return Xorbfuncoes_u::VarToIntDef(ValorEm("REGIMEAPURACAO", optionDate), 0);
}

namespace Nutillalur_u {
using Shared = fiscal_internal::SharedOption<TnUtilLALUR>;
TnUtilLALUR* ControleLALUR() { return Shared::Get(); }
void ControleLALURDestroy() { Shared::Destroy(); }

String NomeMesField(TDateTime date) { return Nfissfuncoes_u::NomeFieldMesAno(date); }

int RetornaCodOpeFisConst(int ficha, bool first) {
  // Each ficha owns a block of the range 3000 to 3669 (this host's numbering of the forms' lines).
  struct Faixa {
    int Ficha, Primeiro, Ultimo;
  };
  // The blocks follow each other without gaps, so widening one would run into its neighbour's
  // codes. Ficha 9 gives 3250 as its first code and 3349 as its last.
  static const Faixa kFaixas[] = {{4, 3000, 3049},  {5, 3050, 3149},  {6, 3150, 3249},  {9, 3250, 3349},
                                  {11, 3350, 3399}, {12, 3400, 3499}, {16, 3500, 3549}, {17, 3550, 3669}};
  for (const Faixa& f : kFaixas)
    if (f.Ficha == ficha) return first ? f.Primeiro : f.Ultimo;
  // A ficha outside the table, such as 7, gives 0 for both ends.
  return 0;
}
}  // namespace Nutillalur_u
