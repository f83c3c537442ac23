// The CFOP rule list: per establishment, each CFOP with the fiscal operations it feeds (CFOPREGRA) and the rule
// of each.
#pragma once

#include "reports/listings/common/CfopOperationList.h"

class TCfopRuleList : public listings::TCfopOperationList {
 public:
  explicit TCfopRuleList(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.18.0]"; }

 protected:
  void TerceiraColuna(const String& text) override;
};
