// The GARE-SP payment document: one document per SP state debt of the main data set, in "pQtdeVia" copies two to a
// page, with interest and fine computed by the host's GARE-SP calculator for "pDataPagamento" or taken as stored
// with the debt.
#pragma once

#include "host/report/BaseDll.h"

class TGareStatementSP : public TnrwBaseDll {
 public:
  explicit TGareStatementSP(TnrwReport* rep);
  ~TGareStatementSP() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

  void ValidarDado();
  void DoAfterPage(TObject* Sender);
  // The receipt code of the document: a code longer than three characters loses its last three (the variation
  // stored after it), then it is left-padded with zeros to three.
  static String CodigoReceita(const String& codigo);

 private:
  void CalcularJurosMulta();
  void MostrarAvisoCalculo(const String& mensagem);

  bool FImprime = false;
  int FQtdeRegistro = 0;
  bool FCalcularJurosMulta = false;
};
