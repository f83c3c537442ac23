// The ECF exit check book (book type 7), graphic model: per establishment and month of the range the Z-reduction
// records of its fiscal printers (from the SPED Z reductions when the month has them, else from the coupon exits),
// each with its ISSQN and ICMS rate lines, a totals block after each run of records of one printer, then the
// book's observations; numbered on the book control, with a reserved back page and terms.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/EcfRecords.h"

class TnClientDataSet;
class TnDMPowerParam;
class TnpqLabel;
class TStringList;

namespace EcfExitCheckBookGraphic {

class TEcfExitCheckBookGraphic : public TnrwBaseDll {
 public:
  explicit TEcfExitCheckBookGraphic(TnrwReport* rep);
  ~TEcfExitCheckBookGraphic() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 private:
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LerParametros();
  void LiberarPassagem();
  void LiberarModulos();
  // False when the user stopped the print.
  bool ImprimirEstabelecimento();
  // The cursor shows the records of the month; true when it has any.
  static bool FiltrarMes(TnClientDataSet* cursor, TDateTime inicio, TDateTime fim);
  void IniciarEstabelecimento();
  void ImprimirMes(TnClientDataSet* cursor, bool sped);
  void ImprimirTotalImpressora();
  void ImprimirObservacao(int empresa, int estab);
  void VerificarQuebraPagina();

  LegalBook FKit;
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  std::unique_ptr<TnClientDataSet> cdsDadosReducao;
  std::unique_ptr<TnClientDataSet> cdsDadosReducaoSped;
  TnDMPowerParam* FDMObs = nullptr;
  std::unique_ptr<TStringList> FStrObs;
  TnpqLabel* FEtqObs = nullptr;
  books::TTotaisEcf FTotais;
  books::TAliquotasEcf FAliquotas;
  TDateTime FDataInicial, FDataFinal;
  int FOrdem = 0;
  int FRegistro = 0, FTotalRegistro = 0;
  bool FEstabelecimentoIniciado = false;
  String FOldDataLctoFis, FOldCodImpFiscal;
};

}  // namespace EcfExitCheckBookGraphic
