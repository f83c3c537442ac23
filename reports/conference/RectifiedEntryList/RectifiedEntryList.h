// The correction notice for rectified entries: one page per document with irregularities (its identification, the
// company's registration, whether the document is ours or the party's, one line per irregularity), read from the
// main data set of one row per irregularity; a warning per notice whose party lacks its municipality or state.
#pragma once

#include "host/report/BaseDll.h"

class TRectifiedEntryList : public TnrwBaseDll {
 public:
  explicit TRectifiedEntryList(TnrwReport* rep);
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void VerificaEntradaouSaida();
  void VerificarCadastroPessoa();
  void linhaBranco();

  String FOrigem;
};
