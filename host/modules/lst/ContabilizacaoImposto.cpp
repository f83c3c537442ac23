// "TnFisDPContabilizacaoImposto": the postings the tax debts of an establishment would give, left in the host's
// posting store (PrepararDM("TnFisDMLctoFisCtb"), the cost-centre entries in "TnFisDMLctoFisGer"), both emptied at
// the start of each run. The rules are data: each debt dated in the period (DATALCTOCTR) of the state
// (DEBITOESTADUAL), municipal (DEBITOMUNICIPAL) or federal (DEBITOFEDERAL) debts whose tax and variation have
// accounts in IMPOSTOCTB, of a kind a switched-on option names, posts its value from the debit to the credit
// account with the history and the period as complement; with a cost centre, a debit entry of the value goes to it.
// Options and kinds: ICMS 1 and 13, ISS 2, IPI 10, FunRural 11, SIMPLES 30, LucroRealPISCOFINS 32, SSIMPLES 33,
// LucroRealIRPJCSLL 34, LucroPresumidoPISCOFINS 39, LucroPresumidoIRPJCSLL 40. The origin key is "IMP", the kind
// in two digits, the establishment in four, the debt's date (yyyymmdd) and its sequence in four, with the tax code
// in four more digits in conference mode ("pConferencia" 1). Informar is 2 when the accounting (LCTOCTB) already
// holds a posting of the origin key, else 1. Nothing is ever recorded: "pGravarLctoCtb" other than 0 is refused.
#include <set>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/lst/Lancamentos.h"

namespace {

const struct {
  const char* Opcao;
  int Tipos[2];
} kOpcoes[] = {{"pContabilizarICMS", {1, 13}},
               {"pContabilizarISS", {2, 0}},
               {"pContabilizarIPI", {10, 0}},
               {"pContabilizarFunRural", {11, 0}},
               {"pContabilizarSIMPLES", {30, 0}},
               {"pContabilizarLucroRealPISCOFINS", {32, 0}},
               {"pContabilizarSSIMPLES", {33, 0}},
               {"pContabilizarLucroRealIRPJCSLL", {34, 0}},
               {"pContabilizarLucroPresumidoPISCOFINS", {39, 0}},
               {"pContabilizarLucroPresumidoIRPJCSLL", {40, 0}}};

// The debts of the three tables in one form: date, sequence, tax, variation, value.
const char* const kSqlDebitos =
    "select D.DATALCTOCTR, D.SEQ, D.CODIGOIMPOSTO, D.VALORDEBITO, I.TIPOIMPOSTO, I.CONTACTBDEB, I.CONTACTBCRED, "
    "I.CODIGOHISTCTB, I.CODIGOCENTROCUSTO from (select CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
    "VARIACAOIMPOSTO, VALORDEBITO from DEBITOESTADUAL union all select CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, "
    "CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO from DEBITOMUNICIPAL union all select CODIGOEMPRESA, CODIGOESTAB, "
    "DATALCTOCTR, CHAVEDEBITOFED, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO from DEBITOFEDERAL) D join IMPOSTOCTB I "
    "on I.CODIGOEMPRESA = D.CODIGOEMPRESA and I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
    "D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = :e and D.CODIGOESTAB = :s and D.DATALCTOCTR between :i and :f order "
    "by D.DATALCTOCTR, I.TIPOIMPOSTO, D.SEQ";

class TnFisDPContabilizacaoImposto : public TnFisDPGeradorLancamentos {
 public:
  explicit TnFisDPContabilizacaoImposto(TComponent* owner) : TnFisDPGeradorLancamentos(owner) {
    for (const auto& o : kOpcoes) DeclareParam(o.Opcao, ParamKind::Text, "0");
  }

 protected:
  void Calcular() override {
    AbrirLancamentos();
    std::set<int> tipos;
    for (const auto& o : kOpcoes)
      if (Flag(o.Opcao))
        for (int t : o.Tipos)
          if (t) tipos.insert(t);
    if (tipos.empty()) return;
    std::unique_ptr<TnClientDataSet> c(
        Nutildb::ExecutarSQL(kSqlDebitos, VarArrayOf({FEmpresa, FEstab, Date("pDataInicial"), Date("pDataFinal")})));
    const std::set<String> existentes = c->IsEmpty() ? std::set<String>() : OrigensExistentes("IMP");
    auto f = [&c](const char* n) { return c->FieldByName(n); };
    for (c->First(); !c->Eof(); c->Next()) {
      const int tipo = f("TIPOIMPOSTO")->AsInteger();
      const double valor = Nutil::RoundValor(f("VALORDEBITO")->AsFloat());
      if (!tipos.count(tipo) || valor == 0) continue;
      const TDateTime data = f("DATALCTOCTR")->AsDateTime();
      const String origem = "IMP" + FormatFloat("00", tipo) + FormatFloat("0000", FEstab) +
                            FormatDateTime("yyyymmdd", data) + FormatFloat("0000", f("SEQ")->AsFloat());
      const String chave = FConferencia ? origem + FormatFloat("0000", f("CODIGOIMPOSTO")->AsFloat()) : origem;
      Lancar(chave, 1, data, f("CONTACTBDEB")->AsVariant(), f("CONTACTBCRED")->AsVariant(), valor,
             f("CODIGOHISTCTB")->AsVariant(), FormatDateTime("mm/yyyy", data), existentes.count(origem) > 0);
      const String centro = Trim(f("CODIGOCENTROCUSTO")->AsString());
      if (!centro.empty()) Ratear(chave, 1, centro, 1, valor);
    }
    FecharLancamentos();
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPContabilizacaoImposto(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPContabilizacaoImposto", Create), true);

}  // namespace
