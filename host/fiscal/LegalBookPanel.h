// The parameter-panel rules of the legal books that print their own terms: the signatures and the closing
// date of the fiscal year matter only with the terms, the accountant's code only with his signature. The
// registers and the assessment books call this from their DoParamChange.
#pragma once

#include "host/rtl/System.h"

class TnpqPowerParam;
class TnpqParamItem;

namespace LegalBookPanel {

// Enables and disables "pAssinCont", "pAssinSocio", "pDataEncExercSocial" and "pCodigoCont" after a change of
// "pImprimirTermos" or "pAssinCont" (names compared without case); any other change leaves the panel alone.
// Only the enabled state changes: values stay as they are. Books whose terms take no closing date of the
// fiscal year pass comDataEncExercSocial false and leave that control alone.
FISHOST_API void DoParamChange(TnpqPowerParam* params, const TnpqParamItem* changed, bool comDataEncExercSocial = true);

}  // namespace LegalBookPanel
