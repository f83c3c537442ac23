// The tax cost-centre conference: the generator run per establishment and option over the whole period, the
// accounting's cost-centre entries read once per company and origin key.
#include "reports/conference/GeneralEntryTaxCheck/GeneralEntryTaxCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Runs the generator once for each selected tax option of an establishment and prints the
// cost-centre entries of every posting it yields. Each entry is compared with those already in the
// accounting through curLctoCtb, which is created before Executar starts the run and dropped in
// ReleaseRun. The query returns one row per cost-centre entry, joined to its posting for the
// accounts and value.
const char* const kSqlExiste =
    "select C.DataLctoCtb ,C.ContaCtbDeb ,C.ContaCtbCred ,C.ValorLctoCtb ,G.NaturLctoCtb ,G.CodigoCentroCusto from "
    "LctoGer G join LctoCtb C on G.CodigoEmpresa = C.CodigoEmpresa and G.ChaveLctoCtb = C.ChaveLctoCtb where "
    "G.CodigoEmpresa = :pCodigoEmpresa and G.DataLctoCtb between :pDataInicial and :pDataFinal and C.ChaveOrigem = "
    ":pChaveOrigem ";

}  // namespace

TGeneralEntryTaxCheck::TGeneralEntryTaxCheck(TnrwReport* rep) : TPostingCheck(rep) {}

TGeneralEntryTaxCheck::~TGeneralEntryTaxCheck() = default;

// Translates a tax option code into the generator parameter that switches it on: "3" gives
// pContabilizarIPI, while a code outside the map, such as "10", gives an empty string.
String TGeneralEntryTaxCheck::Opcao(const String& codigo) {
  static const std::map<String, String> opcoes = {{"1", "pContabilizarICMS"},
                                                  {"2", "pContabilizarISS"},
                                                  {"3", "pContabilizarIPI"},
                                                  {"4", "pContabilizarFunRural"},
                                                  {"5", "pContabilizarLucroPresumidoPISCOFINS"},
                                                  {"6", "pContabilizarSIMPLES"},
                                                  {"7", "pContabilizarLucroPresumidoIRPJCSLL"},
                                                  {"8", "pContabilizarLucroRealPISCOFINS"},
                                                  {"9", "pContabilizarSSIMPLES"},
                                                  {"11", "pContabilizarLucroRealIRPJCSLL"}};
  const auto it = opcoes.find(codigo);
  return it == opcoes.end() ? String() : it->second;
}

void TGeneralEntryTaxCheck::ReleaseRun() {
  TPostingCheck::ReleaseRun();
  curLctoCtb.reset();
}

void TGeneralEntryTaxCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  LerDatas();
  // Must exist before Executar, because ImprimirEstab dereferences it. The field list fixes the
  // order in which the values are passed to Existe, so both must change together.
  curLctoCtb = std::make_unique<conference::ExistenciaLcto>(
      kSqlExiste, "DataLctoCtb;ContaCtbDeb;ContaCtbCred;ValorLctoCtb;NaturLctoCtb;CodigoCentroCusto");
  Executar("TnFisDPContabilizacaoImposto", false);
}

void TGeneralEntryTaxCheck::ImprimirEstab() {
  for (const String& o : conference::OpcoesImposto(*this)) {
    // The parameters are set again on each pass, since every option needs its own generator run
    // and its own result sets.
    conference::ParametrosImposto(*FDM, FDataInicial, FDataFinal, FTextoConferencia, FCodigoEmpresa, FCodigoEstab,
                                  Opcao(o));
    FDM->Executar();
    TnClientDataSet* c = Lancamentos("TnFisDMLctoFisCtb", true);
    TnClientDataSet* ger = Lancamentos("TnFisDMLctoFisGer", false);
    auto f = [c](const char* n) { return c->FieldByName(n); };
    for (c->First(); !c->Eof(); c->Next()) {
      const String chave = f("CHAVEORIGEM")->AsString();
      // An asterisk before the tax description marks postings whose Informar is 1.
      RepParam("R1",
               (f("Informar")->AsInteger() == 1 ? "*" : "") + conference::GetDescrImposto(chave, "Subst Trib", false));
      RepParam("R3", f("DATALCTOCTB")->IsNull() ? String() : DateToStr(f("DATALCTOCTB")->AsDateTime()));
      RepParam("R8", Historico(f("CODIGOHISTCTB"), f("COMPLHIST")->AsString()));
      const String numero = conference::DecodificarOrigem(chave, true).Numero;
      // The mark is worked out per cost-centre entry, not per posting, because nature and cost
      // centre come from the current row of ger: two entries of one posting can differ in R9. The
      // test on FConferencia comes first, so its short circuit spares the query.
      ImprimirCentrosCusto(ger, c, [&] {
        // In conference mode the accounting is not read.
        RepParam("R9", conference::MarcaExistencia(
                           FConferencia, numero,
                           !FConferencia &&
                               curLctoCtb->Existe(FCodigoEmpresa, FDataInicial, FDataFinal, chave,
                                                  {f("DATALCTOCTB")->AsVariant(), f("CONTACTBDEB")->AsVariant(),
                                                   f("CONTACTBCRED")->AsVariant(), f("VALORLCTOCTB")->AsVariant(),
                                                   ger->FieldByName("NATURLCTOCTB")->AsVariant(),
                                                   ger->FieldByName("CODIGOCENTROCUSTO")->AsVariant()})));
      });
    }
    // Clears the last posting's filter before the next option's run.
    ger->SetFiltered(false);
  }
}

FISREP_REPORT_CLASS(TGeneralEntryTaxCheck)
