// The exits on which customers withheld federal taxes (or the ISSQN), per establishment and tax, with the receipts
// of the withheld amounts and the balance still to be received: the received view lists the receipts of the period,
// the to-be-received view what is expected in the period and not fully received.
#pragma once

#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;

class TExitWithheldPaidEntries : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  ~TExitWithheldPaidEntries() override;
  static String Versao() { return "[versao: 1.1.19.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void CabecalhoEstab();
  void Geometria(const char* rotulo, int left, int width = -1);

  String FOldCodEmpresa, FOldCodEstab;
  bool FControla = false;
  bool FImpCabecalhoEstab = false;
  bool FQuebrarPagPorImposto = false;
  std::vector<String> FTipoImposto;
  int FImposto = 0;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FBase = 0;  // layout units where the accounting value starts in the received view
};
