// The ECF exit list: the exits made from fiscal-printer coupons, one main row per exit, with its surcharge and
// other IPI, its ICMS and ISSQN rates and the totals of each day or printer.
#pragma once

#include "reports/conference/common/EcfCheckList.h"

class TEcfExitCheckList : public conference::TEcfCheckList {
 public:
  explicit TEcfExitCheckList(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.23.0]"; }
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
};
