// The tax posting conference: the generator reset and run per establishment, month of the period and option, the
// accounting read once per company and origin key.
#include "reports/conference/AccountingEntryTaxCheck/AccountingEntryTaxCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Lists the tax postings a generator would make and marks the ones the accounting already holds.
// ImprimirInterno builds the existence lookup and hands control to the base class's Executar.
// ImprimirEstab then runs the shared generator once for each month and option, and
// ImprimirLancamentos prints the rows of that pass before the next one resets the generator. The
// lookup lasts for the whole run, and the totals in FTotais grow with each printed row.
const char* const kSqlExiste =
    "select DataLctoCtb ,ContaCtbDeb ,ContaCtbCred ,ValorLctoCtb from LctoCtb where CodigoEmpresa = :pCodigoEmpresa "
    "and DataLctoCtb between :pDataInicial and :pDataFinal and ChaveOrigem = :pChaveOrigem ";

}  // namespace

TAccountingEntryTaxCheck::TAccountingEntryTaxCheck(TnrwReport* rep) : TPostingCheck(rep) {}

TAccountingEntryTaxCheck::~TAccountingEntryTaxCheck() = default;

// The match is on the exact text, so "1" gives "pContabilizarICMS" while "12" gives an empty
// string. An unknown code raises nothing: the generator still runs, with no switch named.
String TAccountingEntryTaxCheck::Opcao(const String& codigo) {
  static const std::map<String, String> opcoes = {{"1", "pContabilizarICMS"},
                                                  {"2", "pContabilizarISS"},
                                                  {"3", "pContabilizarIPI"},
                                                  {"4", "pContabilizarFunRural"},
                                                  {"5", "pContabilizarSIMPLES"},
                                                  {"6", "pContabilizarLucroPresumidoPISCOFINS"},
                                                  {"7", "pContabilizarLucroPresumidoIRPJCSLL"},
                                                  {"8", "pContabilizarLucroRealIRPJCSLL"},
                                                  {"9", "pContabilizarSSimples"},
                                                  {"10", "pContabilizarLucroRealPISCOFINS"}};
  const auto it = opcoes.find(codigo);
  return it == opcoes.end() ? String() : it->second;
}

void TAccountingEntryTaxCheck::ReleaseRun() {
  TPostingCheck::ReleaseRun();
  curLctoCtb.reset();
}

void TAccountingEntryTaxCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  LerDatas();
  // The field list fixes the order of the values handed to Existe in ImprimirLancamentos: date,
  // debit account, credit account, amount. Change both together, or unlike fields get compared.
  curLctoCtb =
      std::make_unique<conference::ExistenciaLcto>(kSqlExiste, "DataLctoCtb;ContaCtbDeb;ContaCtbCred;ValorLctoCtb");
  Executar("TnFisDPContabilizacaoImposto", true);
}

void TAccountingEntryTaxCheck::ImprimirEstab() {
  const std::vector<String> opcoes = conference::OpcoesImposto(*this);
  // The pointer takes ownership of the generated periods. January to February with options "1;2"
  // makes four generator runs for an establishment.
  std::unique_ptr<TnClientDataSet> meses(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, 3));
  for (meses->First(); !meses->Eof(); meses->Next()) {
    const TDateTime inicial = meses->FieldByName("DataInicial")->AsDateTime();
    const TDateTime final = meses->FieldByName("DataFinal")->AsDateTime();
    for (const String& o : opcoes) {
      // One generator serves every pass, so it is reset before its parameters are set; otherwise
      // an earlier option could carry over into this one.
      FDM->Reiniciar();
      conference::ParametrosImposto(*FDM, inicial, final, FTextoConferencia, FCodigoEmpresa, FCodigoEstab, Opcao(o));
      FDM->Executar();
      ImprimirLancamentos(inicial, final);
    }
  }
}

void TAccountingEntryTaxCheck::ImprimirLancamentos(TDateTime, TDateTime) {
  TnClientDataSet* c = Lancamentos("TnFisDMLctoFisCtb", true);
  auto f = [c](const char* n) { return c->FieldByName(n); };
  for (c->First(); !c->Eof(); c->Next()) {
    const String chave = f("CHAVEORIGEM")->AsString();
    const bool informar = f("Informar")->AsInteger() == 1;
    const double valor = f("VALORLCTOCTB")->AsFloat();
    // An account of zero counts as a missing side: its column stays blank and FTotais is told that
    // side was not moved.
    const bool debito = f("CONTACTBDEB")->AsFloat() != 0, credito = f("CONTACTBCRED")->AsFloat() != 0;
    RepParam("R1", (informar ? "*" : "") + conference::GetDescrImposto(chave, "Subst Tribut", true));
    RepParam("R3", f("DATALCTOCTB")->IsNull() ? String() : DateToStr(f("DATALCTOCTB")->AsDateTime()));
    RepParam("R4", debito ? FormatFloat("0", f("CONTACTBDEB")->AsFloat()) : String());
    RepParam("R5", credito ? FormatFloat("0", f("CONTACTBCRED")->AsFloat()) : String());
    RepParam("R6", FormatFloat("#,##0.00", valor));
    RepParam("R7", Historico(f("CODIGOHISTCTB"), f("COMPLHIST")->AsString()));
    // The lookup below takes the run's whole period, not the month, so a key met again in a later
    // month is asked for with the same bounds.
    const String numero = conference::DecodificarOrigem(chave, true).Numero;
    // In conference mode the accounting is not read.
    RepParam("R8",
             conference::MarcaExistencia(
                 FConferencia, numero,
                 !FConferencia && curLctoCtb->Existe(FCodigoEmpresa, FDataInicial, FDataFinal, chave,
                                                     {f("DATALCTOCTB")->AsVariant(), f("CONTACTBDEB")->AsVariant(),
                                                      f("CONTACTBCRED")->AsVariant(), Variant(valor)})));
    RepParam("R9", DescrConta(f("CONTACTBDEB")));
    RepParam("R10", DescrConta(f("CONTACTBCRED")));
    RepPrintSection(8);
    // Postings of 500, 40, 75 and 650, all with both accounts, close the company at 1.265,00 on
    // each side and a difference of 0,00.
    FTotais.Somar(debito, credito, valor, informar);
  }
}

FISREP_REPORT_CLASS(TAccountingEntryTaxCheck)
