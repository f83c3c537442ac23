// The fiscal history listing: the histories of the main data set whose description (its second column) holds
// "pDescrhistfis".
#pragma once

#include "reports/listings/common/RegisterList.h"

class TFiscalHistoryList : public listings::TRegisterList {
 public:
  explicit TFiscalHistoryList(TnrwReport* rep) : TRegisterList(rep, "pDescrhistfis", nullptr) {}
  static String Versao() { return "[versao: 1.1.2.0]"; }
};
