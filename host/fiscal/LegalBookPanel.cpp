// Panel rules of the terms parameters of the legal books.
#include "host/fiscal/LegalBookPanel.h"

#include "host/report/Params.h"

namespace LegalBookPanel {

namespace {

// A control counts as set only when its text is exactly "1" (" 1" and "01" do not).
bool Marcado(const TnpqPowerParam* params, const char* nome) {
  const TnpqParamItem* c = params->EdFindFieldControl(nome);
  return c && c->GetAsString() == "1";
}

}  // namespace

void DoParamChange(TnpqPowerParam* params, const TnpqParamItem* changed, bool comDataEncExercSocial) {
  if (!params || !changed) return;
  if (CompareText(changed->Name(), "pImprimirTermos") == 0) {
    const bool termos = Marcado(params, "pImprimirTermos");
    params->EdEnabledField("pAssinCont", termos);
    params->EdEnabledField("pAssinSocio", termos);
    if (comDataEncExercSocial) params->EdEnabledField("pDataEncExercSocial", termos);
    params->EdEnabledField("pCodigoCont", termos && Marcado(params, "pAssinCont"));
  }
  // The accountant's code follows his signature even while the terms are off.
  if (CompareText(changed->Name(), "pAssinCont") == 0)
    params->EdEnabledField("pCodigoCont", Marcado(params, "pAssinCont"));
}

}  // namespace LegalBookPanel
