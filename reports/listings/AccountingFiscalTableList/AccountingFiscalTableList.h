// The accounting-fiscal table listing: the tables of the main data set whose description (DescrTabCtbFis) holds
// "pDescrHistCtb".
#pragma once

#include "reports/listings/common/RegisterList.h"

class TAccountingFiscalTableList : public listings::TRegisterList {
 public:
  explicit TAccountingFiscalTableList(TnrwReport* rep) : TRegisterList(rep, "pDescrHistCtb", "DescrTabCtbFis") {}
  static String Versao() { return "[versao: 1.1.2.0]"; }
};
