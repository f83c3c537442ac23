// "TnFisDPContabilizacao": the postings the fiscal movement of an establishment would give, left in the host's
// posting store (PrepararDM("TnFisDMLctoFisCtb")), emptied at the start of each run. The posting rules are data: each
// ICMS line of an entry (pEntrada) or exit (pSaida), and each withheld entry (pEntradaRet), posts one posting per
// rule of its accounting-fiscal table (TABELACTBFISREGRA) of the value the rule names (TIPOVALOR 1 the accounting
// value, 2 the tax, 3 the value net of the tax; nothing when it is 0), from the rule's debit to its credit account,
// with the rule's history and the document number as complement; a rule with a cost centre also splits the posting
// to it on both sides (PrepararDM("TnFisDMLctoFisGer"), NATURLCTOCTB 1 debit, 2 credit). The origin key is "ME", "RE"
// or "MS" and the entry's key in 10 digits, with the table code in four more digits in conference mode ("pConferencia"
// 1); SEQ numbers a key's postings. Informar is 2 when the accounting (LCTOCTB) already holds a posting of the origin
// key, else 1. The trade-note switches (pDuplicataEnt, pDuplicataSai) post nothing yet, and nothing is ever recorded:
// "pGravarLctoCtb" other than 0 is refused.
#include <set>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/lst/Lancamentos.h"

namespace {

struct Origem {
  const char* Chave;    // the switch
  const char* Prefixo;  // of the origin key
  const char* Sql;      // lines with their rules: key, date, table, accounting value, tax, document, rule...
};

const Origem kOrigens[] = {
    {"pEntrada", "ME",
     "select C.CHAVELCTOFISENT CHAVE, C.DATALCTOFIS, C.CODIGOTABCTBFIS, C.VALORCONTABIL, C.VALORIMPOSTO, L.NUMERONF, "
     "R.TIPOVALOR, R.CONTACTBDEB, R.CONTACTBCRED, R.CODIGOHISTCTB, R.CODIGOCENTROCUSTO from LCTOFISENTCFOP C join "
     "LCTOFISENT L on "
     "L.CODIGOEMPRESA = C.CODIGOEMPRESA and L.CHAVELCTOFISENT = C.CHAVELCTOFISENT join TABELACTBFISREGRA R on "
     "R.CODIGOEMPRESA = C.CODIGOEMPRESA and R.CODIGOTABCTBFIS = C.CODIGOTABCTBFIS where C.CODIGOEMPRESA = :e and "
     "C.CODIGOESTAB = :s and C.TIPOIMPOSTO = 1 and C.DATALCTOFIS between :i and :f order by C.DATALCTOFIS, "
     "C.CHAVELCTOFISENT, C.CODIGOCFOP, C.ALIQIMPOSTO, R.SEQ"},
    {"pEntradaRet", "RE",
     "select C.CHAVELCTOFISENTRETIDO CHAVE, C.DATALCTOFIS, C.CODIGOTABCTBFIS, C.VALORCONTABIL, C.VALORISSQN "
     "VALORIMPOSTO, C.NUMERONF, R.TIPOVALOR, R.CONTACTBDEB, R.CONTACTBCRED, R.CODIGOHISTCTB, R.CODIGOCENTROCUSTO from "
     "LCTOFISENTRETIDO C "
     "join TABELACTBFISREGRA R on R.CODIGOEMPRESA = C.CODIGOEMPRESA and R.CODIGOTABCTBFIS = C.CODIGOTABCTBFIS where "
     "C.CODIGOEMPRESA = :e and C.CODIGOESTAB = :s and C.DATALCTOFIS between :i and :f order by C.DATALCTOFIS, "
     "C.CHAVELCTOFISENTRETIDO, R.SEQ"},
    {"pSaida", "MS",
     "select C.CHAVELCTOFISSAI CHAVE, C.DATALCTOFIS, C.CODIGOTABCTBFIS, C.VALORCONTABIL, C.VALORIMPOSTO, L.NUMERONF, "
     "R.TIPOVALOR, R.CONTACTBDEB, R.CONTACTBCRED, R.CODIGOHISTCTB, R.CODIGOCENTROCUSTO from LCTOFISSAICFOP C join "
     "LCTOFISSAI L on "
     "L.CODIGOEMPRESA = C.CODIGOEMPRESA and L.CHAVELCTOFISSAI = C.CHAVELCTOFISSAI join TABELACTBFISREGRA R on "
     "R.CODIGOEMPRESA = C.CODIGOEMPRESA and R.CODIGOTABCTBFIS = C.CODIGOTABCTBFIS where C.CODIGOEMPRESA = :e and "
     "C.CODIGOESTAB = :s and C.TIPOIMPOSTO = 1 and L.CANCELADA = '0' and C.DATALCTOFIS between :i and :f order by "
     "C.DATALCTOFIS, C.CHAVELCTOFISSAI, C.CODIGOCFOP, C.ALIQIMPOSTO, R.SEQ"}};

class TnFisDPContabilizacao : public TnFisDPGeradorLancamentos {
 public:
  explicit TnFisDPContabilizacao(TComponent* owner) : TnFisDPGeradorLancamentos(owner) {
    for (const char* n : {"pEntrada", "pEntradaRet", "pSaida", "pDuplicataEnt", "pDuplicataSai"})
      DeclareParam(n, ParamKind::Integer, "0");
  }

 protected:
  void Calcular() override {
    AbrirLancamentos();
    for (const Origem& o : kOrigens) {
      if (!Flag(o.Chave)) continue;
      const std::set<String> existentes = OrigensExistentes(o.Prefixo);
      std::unique_ptr<TnClientDataSet> c(
          Nutildb::ExecutarSQL(o.Sql, VarArrayOf({FEmpresa, FEstab, Date("pDataInicial"), Date("pDataFinal")})));
      auto f = [&c](const char* n) { return c->FieldByName(n); };
      String ultima;
      int seq = 0;
      for (c->First(); !c->Eof(); c->Next()) {
        const int tipo = f("TIPOVALOR")->AsInteger();
        const double contabil = f("VALORCONTABIL")->AsFloat(), imposto = f("VALORIMPOSTO")->AsFloat();
        const double valor = Nutil::RoundValor(tipo == 1 ? contabil : tipo == 2 ? imposto : contabil - imposto);
        if (valor == 0) continue;
        const String origem = o.Prefixo + FormatFloat("0000000000", f("CHAVE")->AsFloat());
        seq = origem == ultima ? seq + 1 : 1;
        ultima = origem;
        const String chave = FConferencia ? origem + FormatFloat("0000", f("CODIGOTABCTBFIS")->AsFloat()) : origem;
        const String centro = Trim(f("CODIGOCENTROCUSTO")->AsString());
        if (!centro.empty())
          for (int natureza : {1, 2}) Ratear(chave, seq, centro, natureza, valor);
        Lancar(chave, seq, f("DATALCTOFIS")->AsDateTime(), f("CONTACTBDEB")->AsVariant(),
               f("CONTACTBCRED")->AsVariant(), valor, f("CODIGOHISTCTB")->AsVariant(), f("NUMERONF")->AsString(),
               existentes.count(origem) > 0);
      }
    }
    FecharLancamentos();
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPContabilizacao(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPContabilizacao", Create), true);

}  // namespace
