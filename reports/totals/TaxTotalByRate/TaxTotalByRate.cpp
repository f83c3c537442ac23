// The totals by rate: key "3" of the totals module, the rate the panel names passed on as typed.
#include "reports/totals/TaxTotalByRate/TaxTotalByRate.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

void TTaxTotalByRate::ParametrosChave(TnpqPowerParam* p) {
  p->Param("pAliquota")->SetValue(Rep()->GetParams()->GetValues("pAliquota"));
}

// "Alíquota 12%", "Alíquota 17,5%"; the establishment's sub-total under a rate group keeps no caption.
void TTaxTotalByRate::LegendasChave(bool grupo) {
  const String legenda = "Alíquota " + FormatFloat("#,##0.##", Total()->FieldByName("ALIQIMPOSTO")->AsFloat()) + "%";
  (grupo ? FDescrQuebra : FDescrSubQuebra) = legenda;
  (grupo ? FDescrTotal : FDescrSubTotal) = "Total " + legenda;
}

FISREP_REPORT_CLASS(TTaxTotalByRate)
