// The suppliers ranked by purchases: the purchases module per establishment and the host's party lookup.
#include "reports/listings/PurchasesByParty/PurchasesByParty.h"

#include "frame/nrwBaseDllReg.h"
#include "host/util/Nutilpessoa_u.h"

namespace {

// Ranks suppliers through the shared TPartyRanking, giving it the purchases' settings in kKind
// and, through LocalizarPessoa, the name and registration of each party it asks for.
const listings::RankingKind kKind{
    "TnFisDPGerarCompraPessoa", "cdsCompra", "pTipoCompra", "Fornecedores", "VALOR TOTAL", "", true};

}  // namespace

TPurchasesByParty::TPurchasesByParty(TnrwReport* rep) : TPartyRanking(rep, kKind) {}

// Returns false for an unknown code and leaves pessoa untouched.
bool TPurchasesByParty::LocalizarPessoa(int codigo, Pessoa& pessoa) {
  TnUtilPessoa& pessoas = Nutilpessoa_u::ControlePessoa();
  if (!pessoas.EncontrarPessoaPorCodigo(codigo)) return false;
  pessoa.Nome = VarToStr(pessoas.GetValorCampo("NOMEPESSOA"));
  // A registration kind that is not a number becomes 0 instead of raising an error.
  pessoa.TipoInscr = StrToIntDef(VarToStr(pessoas.GetValorCampo("TIPOINSCR")), 0);
  pessoa.InscrFederal = VarToStr(pessoas.GetValorCampo("INSCRFEDERAL"));
  return true;
}

FISREP_REPORT_CLASS(TPurchasesByParty)
