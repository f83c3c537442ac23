// The Z-reduction list: the daily closings of the fiscal printers, one main row per reduction, every amount split
// into ICMS and ISSQN, with its rates and the totals of each day or printer.
#pragma once

#include "reports/conference/common/EcfCheckList.h"

class TZReductionExitCheckList : public conference::TEcfCheckList {
 public:
  explicit TZReductionExitCheckList(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.23.0]"; }
};
