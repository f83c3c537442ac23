// The party list: the parties of the main data set (one row each), filtered by kind of registration or rural
// producers, with the state registration to show ("ISENTO", the rural producer's), the postal code and the phone.
#pragma once

#include "host/report/BaseDll.h"

class TPartyList : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
};
