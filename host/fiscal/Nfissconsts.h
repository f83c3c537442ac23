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

// The CFOPs of the RS Annex XVI listing, by kind of operation (codes of the national CFOP table, integers):
// exits of transport services (5.351-5.360, 6.351-6.360, 7.358); sales of electricity by the distributor to
// consumers (5.252-5.258); communication services (5.301-5.307, 6.301-6.307, 7.301); sales made outside the
// establishment and the shipment for them (5.103, 5.104, 5.904); sales of electricity by the generator (5.251,
// 6.251, 7.251); the entries returning goods shipped for sale outside the establishment (1.414, 1.415, 1.904).
FISHOST_API const std::vector<int>& LstCFOPTransporteSai();
FISHOST_API const std::vector<int>& LstCFOPEnergiaDistr();
FISHOST_API const std::vector<int>& LstCFOPComunicacao();
FISHOST_API const std::vector<int>& LstCFOPMunicSai();
FISHOST_API const std::vector<int>& LstCFOPEnergiaGeracao();
FISHOST_API const std::vector<int>& LstCFOPMunicEnt();

}  // namespace Nfissconsts
