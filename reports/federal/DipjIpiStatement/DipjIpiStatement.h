// The DIPJ IPI sheets 19 to 26 of one company, establishment and period, as "TnFisDPGerarDIPJIPI" gives them:
// each sheet with rows a heading and one line per row, its columns read by position. The main data set is not read.
#pragma once

#include "host/report/BaseDll.h"

class TnClientDataSet;

class TDipjIpiStatement : public TnrwBaseDll {
 public:
  explicit TDipjIpiStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  // The layout values of a row of the sheet (the cursor's name picks it; another name writes nothing).
  void MapearLinha(TnClientDataSet* ficha);

 private:
  void ImprimirFicha(TnClientDataSet* ficha, int cabecalho);
};
