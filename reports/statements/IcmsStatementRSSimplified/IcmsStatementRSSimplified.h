// The ICMS statement of the simplified RS regime over a range of months of one year: per establishment, the month
// matrix of "TnFisDPGerarICMSRSSimples", then the ICMS to pay instalment by instalment and the own debts overdue at
// the taxable event and not paid.
#pragma once

#include "reports/statements/common/RangeStatement.h"

class TIcmsStatementRSSimplified : public statements::TRangeStatement {
 public:
  explicit TIcmsStatementRSSimplified(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.17.0]"; }

 protected:
  bool ImprimirEstabelecimento() override;

 private:
  void ImprimirICMSRecolher();
  void ImprimirDebitosVencidos();
  // The block's title in bold and its column headings, on a new page when section 15 no longer fits.
  void IniciarBloco(const char* titulo, const String& texto, const String& valor1, const String& valor2);

  TnClientDataSet* cdsICMS = nullptr;
  TnClientDataSet* cdsFator = nullptr;
};
