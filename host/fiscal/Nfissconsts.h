// Fixed fiscal tables and code lists the reports print from and check against.
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"

namespace Nfissconsts {

// The PIS/COFINS tax situations (CST), "NN - description", in code order.
FISHOST_API const std::vector<String>& LstCSTCxPIS();
// The IPI tax situations (CST of the IPI table of the NF-e), "NN - description", in code order.
FISHOST_API const std::vector<String>& LstCSTCxIPI();
// The ICMS tax situations, "OCC - origin - situation": the origin digit (0 to 2 before 2013; 0 to 8 from 2013,
// when the origins of imported content came in) before the two-digit CST of table B, in code order.
FISHOST_API const std::vector<String>& LstCSTCxICMS();
FISHOST_API const std::vector<String>& LstCSTCxICMS_2013();
// The ISS tax situations of this system's service lines, "NN - description" (no national table exists: these
// are the situations the service lines are booked under).
FISHOST_API const std::vector<String>& LstCSTCxISS();
// The CFOPs of returns ("Devolução ..." and the entries by return of goods sent for export) of the national CFOP
// table (Convênio s/nº de 15/12/1970, the CFOP table of the SINIEF as amended up to the Ajustes SINIEF of 2017),
// entries and exits; LstCFOPDevolucaoSubTribut: those of them in operations under tax substitution.
FISHOST_API const std::vector<String>& LstCFOPDevolucao();
FISHOST_API const std::vector<String>& LstCFOPDevolucaoSubTribut();

// The ICMS-ST fiscal operations (codes of OPERACAOFIS) a state's establishments book their ST lines under, read by
// the number of leading elements the caller uses. This system's ST operations are the block 11396 to 11424 of
// OPERACAOFIS (the registers treat 11396 to 11421 as ST); each state's list is the part of that block its ST
// registers use, and the default list (_Padrao) the whole block.
FISHOST_API extern const double ICMSSubTribut_Lst_AP[1];
FISHOST_API extern const double ICMSSubTribut_Lst_BA_Ent[3];
FISHOST_API extern const double ICMSSubTribut_Lst_CE[4];
FISHOST_API extern const double ICMSSubTribut_Lst_DF[12];
FISHOST_API extern const double ICMSSubTribut_Lst_MA[2];
FISHOST_API extern const double ICMSSubTribut_MG[5];
FISHOST_API extern const double ICMSSubTribut_MT[1];
FISHOST_API extern const double ICMSSubTribut_Lst_PA[8];
FISHOST_API extern const double ICMSSubTribut_Lst_PB[6];
FISHOST_API extern const double ICMSSubTribut_Lst_PE[6];
FISHOST_API extern const double ICMSSubTribut_Lst_RN[4];
FISHOST_API extern const double ICMSSubTribut_RJ[1];
FISHOST_API extern const double ICMSSubTribut_Lst_RS[26];
FISHOST_API extern const double ICMSSubTribut_Lst_SC[17];
FISHOST_API extern const double ICMSSubTribut_Lst_SP[20];
FISHOST_API extern const double ICMSSubTribut_Lst_Padrao[29];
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

// The contribution-on-revenue operations (OPERACAOFIS, block 13001 to 13065; 13020 to 13035 are the product
// rules by NCM, 13050 to 13052 and 13062 the statement's own lines): the services' operations and the commerce
// operations, whose revenue takes the generic activity codes of services and of commerce.
FISHOST_API const std::vector<int>& Lst_Contr_Patronal_Natureza_PrestServico();
FISHOST_API const std::vector<int>& Lst_Contr_Patronal_Natureza_Comercio();

}  // namespace Nfissconsts
