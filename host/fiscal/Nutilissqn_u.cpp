// ISSQN option object.
#include "host/fiscal/Nutilissqn_u.h"

#include "host/fiscal/internal/SharedOption.h"
#include "host/rtl/SysUtils.h"

namespace {

// Null, empty and blank-only values all fall back to padrao; other text is returned trimmed.
String Regra(const Variant& v, const char* padrao) {
  const String texto = v.IsNull() ? String() : Trim(v.AsString());
  return texto.empty() ? String(padrao) : texto;
}

}  // namespace

TnUtilISSQN::TnUtilISSQN() : TnUtilOpcaoDatada("OPCAOISSQN", "DATAISSQN", true) {}

TnUtilISSQN::~TnUtilISSQN() = default;

// Returns the start date of the row in force, not the date asked for: with a row of 01/01/2025 and
// no later one, 15/06/2026 gives 01/01/2025.
TDateTime TnUtilISSQN::ProcurarDataOpcao(TDateTime date) {
  const Variant v = ValorEm("DATAISSQN", date);
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

// A null stands both for no row and for a row without a rate, so a caller cannot tell these from a
// stored rate of 0.
double TnUtilISSQN::GetAliqISSQN(TDateTime date) {
  const Variant v = ValorEm("ALIQISSQN", date);
  return v.IsNull() ? 0.0 : v.AsFloat();
}

String TnUtilISSQN::GetRegraQtdeFunc(TDateTime optionDate) {
  return Regra(ValorEm("REGRAQTDEFUNC", optionDate), "FpaQtdFunAtu");
}

String TnUtilISSQN::GetRegraTotalFolhaFunc(TDateTime optionDate) {
  return Regra(ValorEm("REGRATOTALFOLHAFUNC", optionDate), "FpaTotalFolha");
}

bool TnUtilISSQN::GetControlaRecebimento(TDateTime date) { return ValorFlagEm("CONTROLARECEBIMENTO", date); }

namespace Nutilissqn_u {
using Shared = fiscal_internal::SharedOption<TnUtilISSQN>;
TnUtilISSQN* ControleISSQN() { return Shared::Get(); }
void ControleISSQNDestroy() { Shared::Destroy(); }
}  // namespace Nutilissqn_u
