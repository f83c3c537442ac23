// Contribution-on-revenue option object.
#include "host/fiscal/Nutilcontpatronal_u.h"

#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/internal/SharedOption.h"

// Reads the dated contribution option of a company and, beside it, a cached list of rules by NCM
// prefix or operation. The rule object takes its company from the option object at each lookup,
// but its start date is its own and comes from SetDataInicial. Set that date before asking for a
// rate, an activity code or the SQL filter, since these getters share the one list that Regras
// loads on demand.
TnUtilContPatronal::TnUtilContPatronal() : TnUtilOpcaoDatada("OPCAOCONTPATRONAL", "DATACONTPATRONAL", false) {}

TnUtilContPatronal::~TnUtilContPatronal() = default;

String TnUtilContPatronal::NomeFieldMes(const String& prefix, TDateTime date) {
  return prefix + Nfissfuncoes_u::NomeFieldMesAno(date);
}

TnContPatronalNCM* TnUtilContPatronal::RegrasNCM() {
  if (!FRegrasNCM) FRegrasNCM = std::make_unique<TnContPatronalNCM>(this);
  return FRegrasNCM.get();
}

namespace {

String SoDigitos(const String& text) {
  String out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

}  // namespace

// The query waits for the next lookup, which rebuilds the list even if the date is unchanged.
void TnContPatronalNCM::SetDataInicial(TDateTime date) {
  FData = date;
  FCarregado = false;
}

const std::vector<TnContPatronalNCM::Regra>& TnContPatronalNCM::Regras() {
  // The company is the option object's: reload when it changed since the last read.
  if (FCarregado && FEmpresa == FOpcao->CodigoEmpresa()) return FRegras;
  FEmpresa = FOpcao->CodigoEmpresa();
  FRegras.clear();
  // Newest first, so that the first rule met for a prefix or an operation is the one in force.
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select CODIGONCM, CODIGOOPERACAOFIS, ALIQUOTA, CODIGOATIVIDADE from OPCAOCONTPATRONALNCM where CODIGOEMPRESA "
      "= :pCodigoEmpresa and DATAINICIAL <= :pData order by DATAINICIAL desc, SEQ",
      VarArrayOf({FEmpresa, FData})));
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Regra r;
    r.Ncm = SoDigitos(ds->FieldByName("CODIGONCM")->AsString());
    const TField* op = ds->FieldByName("CODIGOOPERACAOFIS");
    r.Operacao = op->IsNull() ? 0 : op->AsInteger();
    // A null operation was read as 0, so this row names neither a product nor an operation.
    if (r.Ncm.empty() && r.Operacao == 0) continue;
    r.Aliquota = ds->FieldByName("ALIQUOTA")->AsFloat();
    r.Atividade = Trim(ds->FieldByName("CODIGOATIVIDADE")->AsString());
    // A row with an NCM is compared by NCM alone, even if it also carries an operation. With 8471
    // dated 2026-03-01 and 2025-01-01, the 2026 row comes first and the older one is dropped; on
    // equal dates the lower SEQ wins.
    const bool visto = std::any_of(FRegras.begin(), FRegras.end(), [&](const Regra& o) {
      return r.Ncm.empty() ? o.Ncm.empty() && o.Operacao == r.Operacao : o.Ncm == r.Ncm;
    });
    if (!visto) FRegras.push_back(r);
  }
  // Set even when no row matched, so an empty result is kept too.
  FCarregado = true;
  return FRegras;
}

const TnContPatronalNCM::Regra* TnContPatronalNCM::PorNCM(const String& ncm) {
  const String digitos = SoDigitos(ncm);
  const Regra* melhor = nullptr;
  if (digitos.empty()) return nullptr;
  // For 8471.30.12 with rules 84 and 8471, both prefixes match and 8471 wins by length. An NCM
  // shorter than a prefix does not match it. The pointer leads into FRegras and lasts only until
  // the next reload.
  for (const Regra& r : Regras())
    if (!r.Ncm.empty() && digitos.compare(0, r.Ncm.size(), r.Ncm) == 0 &&
        (!melhor || r.Ncm.size() > melhor->Ncm.size()))
      melhor = &r;
  return melhor;
}

const TnContPatronalNCM::Regra* TnContPatronalNCM::PorOperacao(int operacao) {
  for (const Regra& r : Regras())
    if (r.Ncm.empty() && r.Operacao == operacao) return &r;
  return nullptr;
}

// A rule with rate 0 and no rule at all give the same answer here.
double TnContPatronalNCM::GetAliquotaNCM(const String& ncm) {
  const Regra* r = PorNCM(ncm);
  return r ? r->Aliquota : 0.0;
}

double TnContPatronalNCM::GetAliquotaOperacao(int operacao) {
  const Regra* r = PorOperacao(operacao);
  return r ? r->Aliquota : 0.0;
}

String TnContPatronalNCM::GetCodAtividadeFabrica(const String& ncm) {
  const Regra* r = PorNCM(ncm);
  return r ? r->Atividade : String();
}

String TnContPatronalNCM::GetCodAtividadePrestServico(int operacao) {
  const Regra* r = PorOperacao(operacao);
  return r ? r->Atividade : String();
}

// Rules 8471 and 22 give two like conditions, '8471%' and '22%', joined by "or" without outer
// parentheses, so a caller adding an "and" must wrap the result.
String TnContPatronalNCM::GetFiltoSQLNCM(const String& column) {
  String out;
  for (const Regra& r : Regras()) {
    if (r.Ncm.empty()) continue;
    if (!out.empty()) out += " or ";
    // The prefix is digits only, so the literal needs no escaping beyond the host's quoting.
    out += "replace(" + column + ", '.', '') like " + Nutil::ValorParaSQL(Variant(r.Ncm + "%"), ftString);
  }
  return out.empty() ? String("1 = 0") : out;
}
bool TnUtilContPatronal::GetApuraEFDReinf() { return ValorFlag("APURAEFDREINF"); }

namespace Nutilcontpatronal_u {
using Shared = fiscal_internal::SharedOption<TnUtilContPatronal>;
TnUtilContPatronal* UtilControlePatronal() { return Shared::Get(); }
void UtilControlePatronalDestroy() { Shared::Destroy(); }
}  // namespace Nutilcontpatronal_u
