// The cost-centre entry conference: the generator run per establishment in the connection's current transaction,
// then each generated posting's cost-centre entries found by filter on the company, origin key and sequence.
#include "reports/conference/GeneralEntryCheck/GeneralEntryCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"

// Prints one establishment at a time: the movement parameters set in PrepararGerador are completed
// with the establishment's, the generator runs, and its two result sets are walked as master and
// detail. The outer loop fills the fields shared by a whole posting, and ImprimirCentrosCusto then
// prints the matching cost-centre entries, so a posting without entries leaves no line.
TGeneralEntryCheck::TGeneralEntryCheck(TnrwReport* rep) : TPostingCheck(rep) {}

TGeneralEntryCheck::~TGeneralEntryCheck() = default;

void TGeneralEntryCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  LerDatas();
  Executar("TnFisDPContabilizacao", false);
}

void TGeneralEntryCheck::PrepararGerador() {
  conference::ParametrosMovimento(*this, *FDM, FDataInicial, FDataFinal, FTextoConferencia);
}

void TGeneralEntryCheck::ImprimirEstab() {
  ParametrosEstab();
  FDM->Executar();
  TnClientDataSet* c = Lancamentos("TnFisDMLctoFisCtb", true);
  TnClientDataSet* ger = Lancamentos("TnFisDMLctoFisGer", false);
  auto f = [c](const char* n) { return c->FieldByName(n); };
  for (c->First(); !c->Eof(); c->Next()) {
    const conference::OrigemDecodificada o = conference::DecodificarOrigem(f("CHAVEORIGEM")->AsString(), FConferencia);
    RepParam("R1", o.Tipo);
    RepParam("R2", o.Documento);
    RepParam("R3", f("DATALCTOCTB")->IsNull() ? String() : DateToStr(f("DATALCTOCTB")->AsDateTime()));
    RepParam("R8", Historico(f("CODIGOHISTCTB"), f("COMPLHIST")->AsString()));
    // Outside conference mode, Informar 2 marks the posting as existing; in conference mode the
    // mark comes from the number decoded from the origin key.
    RepParam("R9", conference::MarcaExistencia(FConferencia, o.Numero, f("Informar")->AsInteger() == 2));
    ImprimirCentrosCusto(ger, c);
  }
  // Lifts the filter left by the last posting's search.
  ger->SetFiltered(false);
}

FISREP_REPORT_CLASS(TGeneralEntryCheck)
