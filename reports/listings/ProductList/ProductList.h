// The product register listing: the products of the main data set under the heading of each establishment, a
// page per company.
#pragma once

#include "host/report/BaseDll.h"

class TProductList : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;

 private:
  // The establishment's heading under each page header.
  void DoAdd(TObject* Sender, int Section);
};
