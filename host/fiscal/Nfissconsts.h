// Fixed fiscal tables and code lists the reports print from and check against.
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"

namespace Nfissconsts {

// The PIS/COFINS tax situations (CST), "NN - description", in code order.
FISHOST_API const std::vector<String>& LstCSTCxPIS();
// The CFOPs of returns ("Devolução ..." and the entries by return of goods sent for export) of the national CFOP
// table (Convênio s/nº de 15/12/1970, the CFOP table of the SINIEF as amended up to the Ajustes SINIEF of 2017),
// entries and exits; LstCFOPDevolucaoSubTribut: those of them in operations under tax substitution.
FISHOST_API const std::vector<String>& LstCFOPDevolucao();
FISHOST_API const std::vector<String>& LstCFOPDevolucaoSubTribut();

}  // namespace Nfissconsts
