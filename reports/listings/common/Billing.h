// What the billing statements share: the totaliser codes of a billing kind and the month's receipts query, the
// sums per totaliser code of the assessment totals (TOTALCFOP) and of the receipts the EFD-Contribuições books
// outside documents. An EFD receipt counts for every code its FORMAFATURAMENTO lists, compared whole.
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"

class TnrwBaseDll;

namespace listings {

// The statements' competence range: "pCompetInicial" as read and the last moment of the month of "pCompetFinal",
// which is written back as that month's last day. Raises "Data inicial inválida.", "Data final inválida." or "Data
// inicial deve ser inferior a data final.".
void LerCompetencia(TnrwBaseDll& report, TDateTime& inicial, TDateTime& final);
// The first day of every month from inicial's to final's, each month taken whole.
std::vector<TDateTime> Meses(TDateTime inicial, TDateTime final);

// Both kinds of the host's CFOP check of the billing reports (Nfissfuncoes_u::ValidarCFOPRelatoriosFaturamento).
void ValidarCfops(TnrwBaseDll& report, const String& empresas, const String& estabs, TDateTime inicial,
                  TDateTime final);

// The condition on the totaliser codes (CODIGOOPERACAOFIS) and, when estabs is not blank, on the establishments
// (CODIGOESTAB) of a list or range text; each begins with its own " and".
String BillingFilter(const std::vector<int>& codes, const String& estabs);

struct BillingSources {
  bool AssessmentTotals = true;  // TOTALCFOP
  bool SpecialRegime = true;     // EFDRETINCORPIMOBI: INDOPER 0 adds, 1 subtracts
};

// Rows (start, end, code, value) of the company's month [start, end] ordered by 1, 2, 3: per source and code, the
// sum of its values (a day's EFD receipts grouped by their date). The other documents (EFDF100DEMAISDOC), the
// real-estate units sold (EFDUNIDIMOBVENDIDA) and the development receipts (EFDINCORPIMOBRET) are always read.
String BillingReceiptsSql(int company, TDateTime start, TDateTime end, const String& filter,
                          const BillingSources& sources);

}  // namespace listings
