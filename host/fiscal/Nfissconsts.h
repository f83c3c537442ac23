// Fixed fiscal tables the reports print from.
#pragma once

#include <vector>

#include "host/rtl/System.h"

namespace Nfissconsts {

// The PIS/COFINS tax situations (CST), "NN - description", in code order.
FISHOST_API const std::vector<String>& LstCSTCxPIS();

}  // namespace Nfissconsts
