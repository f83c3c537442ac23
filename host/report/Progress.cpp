// Progress texts of a running report.
#include "host/report/Progress.h"

#include "host/report/Report.h"

void TnFraProgresso::IncProgressoTotal(const String& text, int n) {
  FCount += n;
  if (FRep) FRep->ProgressText(text);
}
