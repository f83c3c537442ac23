// The ECF exit check book (book type 7), text model: per establishment the Z-reduction records of the whole range from
// the source its SPED option names, each with its ISSQN and ICMS rate lines, one totals block, then the book's
// observations one line each; numbered on the book control, with a reserved back page and terms.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/EcfRecords.h"

class TnClientDataSet;
class TnDMPowerParam;

namespace EcfExitCheckBook {

class TEcfExitCheckBook : public TnrwBaseDll {
 public:
  explicit TEcfExitCheckBook(TnrwReport* rep);
  ~TEcfExitCheckBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LiberarPassagem();
  void LiberarModulos();
  // False when the user stopped the print.
  bool ImprimirEstabelecimento();
  void ImprimirTotal();
  void ImprimirObservacao(int empresa, int estab);

  LegalBook FKit;
  std::unique_ptr<TnClientDataSet> cdsDadosReducao;
  TnDMPowerParam* FDMObs = nullptr;
  books::TTotaisEcf FTotais;
  books::TAliquotasEcf FAliquotas;
  TDateTime FDataInicial, FDataFinal;
  int FOrdem = 0;
  int FRegistros = 0;
  String FOldDataLctoFis, FOldCodImpFiscal;
};

}  // namespace EcfExitCheckBook
