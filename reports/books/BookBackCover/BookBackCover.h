// The back cover of a bound fiscal book: its title, number, year or years, the fiscal year when asked, and the
// name and federal registration of each establishment of the main data set. Reads no table itself.
#pragma once

#include "host/report/BaseDll.h"

class TBookBackCover : public TnrwBaseDll {
 public:
  explicit TBookBackCover(TnrwReport* rep) : TnrwBaseDll(rep) {}
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
};
