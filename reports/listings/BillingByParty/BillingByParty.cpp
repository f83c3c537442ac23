// The customers ranked by billing: the billing module per company and the parties read once per run.
#include "reports/listings/BillingByParty/BillingByParty.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace {

// Fits the shared party ranking to customers. These values name the billing module, its result
// data set, the billing type parameter and the texts to print. The base class does the ranking and
// gets the registration of a party code through LocalizarPessoa, which this class answers from a
// table held in memory.
const listings::RankingKind kKind{"TnFisDPGerarFaturamentoPessoa",
                                  "cdsFaturamento",
                                  "pTipoFaturamento",
                                  "Clientes",
                                  "*** Total do Faturamento",
                                  " ",
                                  false};

}  // namespace

TBillingByParty::TBillingByParty(TnrwReport* rep) : TPartyRanking(rep, kKind) {}

TBillingByParty::~TBillingByParty() = default;

// The first call reads the whole register and later calls search that copy, so ranking many
// parties costs one query. An unregistered code returns false and leaves pessoa untouched.
bool TBillingByParty::LocalizarPessoa(int codigo, Pessoa& pessoa) {
  if (!curPessoa) {
    curPessoa.reset(Nutildb::ExecutarSQL(" select CodigoPessoa, NomePessoa, TipoInscr, InscrFederal from Pessoa",
                                         Variant(), true, false, -1, "", nullptr, true));
    // FindKey searches the fields of this index, so it must be set before the first lookup.
    curPessoa->SetIndexFieldNames("CODIGOPESSOA");
    ixNomePessoa = curPessoa->FieldByName("NOMEPESSOA")->Index();
    ixTipoInscr = curPessoa->FieldByName("TIPOINSCR")->Index();
    ixInscrFederal = curPessoa->FieldByName("INSCRFEDERAL")->Index();
  }
  if (!curPessoa->FindKey({codigo})) return false;
  pessoa.Nome = curPessoa->Fields(ixNomePessoa)->AsString();
  pessoa.TipoInscr = curPessoa->Fields(ixTipoInscr)->AsInteger();
  pessoa.InscrFederal = curPessoa->Fields(ixInscrFederal)->AsString();
  return true;
}

// Dropping the copy makes the next lookup read the register again, so changes made between runs
// are seen.
void TBillingByParty::LiberarPessoas() { curPessoa.reset(); }

FISREP_REPORT_CLASS(TBillingByParty)
