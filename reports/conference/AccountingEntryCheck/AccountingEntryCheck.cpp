// The accounting entry conference: the generator run per establishment inside a read-write transaction of this
// report's own (recording is off: it writes nothing), then the posting store walked in the order asked for. A
// failing run is told and nothing is printed for its establishment: the store would still hold another
// establishment's postings.
#include "reports/conference/AccountingEntryCheck/AccountingEntryCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/modules/DMPowerParam.h"

namespace {

constexpr int kLancamento = 8;

}  // namespace

TAccountingEntryCheck::TAccountingEntryCheck(TnrwReport* rep) : TPostingCheck(rep) {}

TAccountingEntryCheck::~TAccountingEntryCheck() = default;

void TAccountingEntryCheck::ReleaseRun() {
  TPostingCheck::ReleaseRun();
  curVerifExiste.clear();
}

void TAccountingEntryCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  LerDatas();
  Executar("TnFisDPContabilizacao", true);
}

void TAccountingEntryCheck::PrepararGerador() {
  conference::ParametrosMovimento(*this, *FDM, FDataInicial, FDataFinal, FTextoConferencia);
}

void TAccountingEntryCheck::ImprimirEstab() {
  curVerifExiste.clear();
  ParametrosEstab();
  if (!Gerar()) return;
  TnClientDataSet* c = Lancamentos("TnFisDMLctoFisCtb", true);
  auto f = [c](const char* n) { return c->FieldByName(n); };
  for (c->First(); !c->Eof(); c->Next()) {
    const conference::OrigemDecodificada o = conference::DecodificarOrigem(f("CHAVEORIGEM")->AsString(), FConferencia);
    const bool informar = f("Informar")->AsInteger() == 1;
    const String tipo = (informar ? "*" : "") + o.Tipo;
    const double valor = f("VALORLCTOCTB")->AsFloat();
    const String data = f("DATALCTOCTB")->IsNull() ? String() : DateToStr(f("DATALCTOCTB")->AsDateTime());
    if (!curVerifExiste
             .insert({tipo, o.Documento, data, f("CONTACTBDEB")->AsString(), f("CONTACTBCRED")->AsString(),
                      FormatFloat("0.00", valor), f("CODIGOHISTCTB")->AsString(), f("COMPLHIST")->AsString(), o.Numero})
             .second)
      continue;
    const bool debito = f("CONTACTBDEB")->AsFloat() != 0, credito = f("CONTACTBCRED")->AsFloat() != 0;
    RepParam("R1", tipo);
    RepParam("R2", o.Documento);
    RepParam("R3", data);
    RepParam("R4", debito ? FormatFloat("0", f("CONTACTBDEB")->AsFloat()) : String());
    RepParam("R5", credito ? FormatFloat("0", f("CONTACTBCRED")->AsFloat()) : String());
    RepParam("R6", FormatFloat("#,##0.00", valor));
    RepParam("R7", Historico(f("CODIGOHISTCTB"), f("COMPLHIST")->AsString()));
    RepParam("R8", conference::MarcaExistencia(FConferencia, o.Numero, f("Informar")->AsInteger() == 2));
    RepParam("R9", DescrConta(f("CONTACTBDEB")));
    RepParam("R10", DescrConta(f("CONTACTBCRED")));
    RepPrintSection(kLancamento);
    FTotais.Somar(debito, credito, valor, informar);
  }
}

bool TAccountingEntryCheck::Gerar() {
  // Only a transaction opened here is committed or rolled back: one the caller holds is left to it.
  const bool propria = !nDMConexao->InTransaction();
  if (propria) nDMConexao->StartTransaction(1, true, false);
  try {
    FDM->Executar();
  } catch (const Exception& e) {
    if (propria) nDMConexao->RollBack(1);
    nDMConexao->StartTransactionRO(1);
    Rep()->MsgMensagem(0, "Estabelecimento " + FormatFloat("0000", FCodigoEmpresa) + "/" +
                              FormatFloat("0000", FCodigoEstab) + " " + FNomeEstab +
                              ": os lançamentos não foram gerados (" + e.Message() + "); nada foi impresso para ele.");
    return false;
  }
  if (propria && nDMConexao->InTransaction()) nDMConexao->CommitAll(1);
  nDMConexao->StartTransactionRO(1);
  return true;
}

FISREP_REPORT_CLASS(TAccountingEntryCheck)
