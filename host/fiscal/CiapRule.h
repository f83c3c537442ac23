// The appropriation rules of the fixed-asset ICMS credit (CIAP): how many monthly instalments a rule spreads an
// asset's credit over (LCTOBEM.REGRACALCULO), as the CIAP reports print them ("1/48").
#pragma once

#include "host/rtl/System.h"

namespace CiapRule {
// 1: 60, 2: 48, 3: 12, 4: 36, 5: 42, 6: 24, 7: 30; any other rule 48.
FISHOST_API int Instalments(int rule);
}  // namespace CiapRule
