// The CFOP complement list: per establishment, each CFOP with the fiscal operations its complementary values are
// posted to (CFOPCOMPL) and the accounting-fiscal table of each.
#pragma once

#include <memory>

#include "reports/listings/common/CfopOperationList.h"

class TCfopComplementList : public listings::TCfopOperationList {
 public:
  explicit TCfopComplementList(TnrwReport* rep);
  ~TCfopComplementList() override;
  static String Versao() { return "[versao: 1.1.18.0]"; }

 protected:
  // The company's accounting-fiscal tables, read again only when the company changes.
  void AntesDasLinhas() override;
  void TerceiraColuna(const String& text) override;
  void ReleaseRun() override;

 private:
  void CarregarTabelaCtbFis();

  int FOldCodigoEmpresa = -1;
  std::unique_ptr<TnClientDataSet> curTabelaCtbFis;
  int ixTAB_DescrTabCtbFis = -1;
};
