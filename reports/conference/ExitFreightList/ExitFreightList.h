// The exit freight list: per establishment, the exit documents of a period that carry freight documents, each
// with its party, municipality and value, then its freight documents and their count and total.
#pragma once

#include <memory>

#include "reports/conference/common/Conference.h"

class TnFisDPListarLctoFisTotal;

class TExitFreightList : public listings::TListing {
 public:
  explicit TExitFreightList(TnrwReport* rep);
  ~TExitFreightList() override;
  static String Versao() { return "[versao: 1.1.17.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 protected:
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void ImprimirDocumento(TnClientDataSet* doc, TnClientDataSet* pessoa);

  std::unique_ptr<TnFisDPListarLctoFisTotal> ADM;
  std::unique_ptr<TnClientDataSet> curMunicipio, curFrete;
  int FOrdenar = 0;
  TDateTime FDataInicial, FDataFinal;
};
