// "TnCtbDPGerarSaldoCtbIndividual": the balances of a company's accounting plan (PLANOCONTA) over its postings
// (LCTOCTB) for a range: per account, the balance before the range, its debits and credits within it and the
// balance at its end. Balances are debits minus credits whatever the account's nature, so an expense account is
// positive and a revenue account negative; a rule that wants the other sign writes it. Only the accounts of the
// plan are listed, each by its exact code (no sums over a code's sub-accounts).
//
// The postings can be narrowed by their origin (the first two letters of CHAVEORIGEM: "ME" entries, "MS" exits...):
// "pFiltroOrigemLcto" lists the origins to count, separated by ";"; when it is empty and
// "pConsiderarFiltroLctoCtb" is 1, the host's global filter value "gFiltroLctoCtb" does, and then only for the
// postings dated within "gFiltroLctoCtbDataInicial" to "gFiltroLctoCtbDataFinal" when those are set. "ZZ" in a
// list, or no list, counts every posting.
#include <memory>
#include <vector>

#include "host/data/DBXDataModel.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"

namespace {

class TnCtbDPGerarSaldoCtbIndividual : public TnDMPowerParam {
 public:
  explicit TnCtbDPGerarSaldoCtbIndividual(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab");
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pConsiderarFiltroLctoCtb", ParamKind::Text, "0");
    DeclareParam("pFiltroOrigemLcto");
    DeclareResult("nClientDataSet",
                  {{"ContaCtb", ftString, 20},
                   {"SaldoAnterior", ftFloat},
                   {"Debito", ftFloat},
                   {"Credito", ftFloat},
                   {"SaldoAtual", ftFloat}},
                  "ContaCtb");
  }

 protected:
  void Calcular() override {
    // Each name is bound once, by its first place in the text.
    std::vector<Variant> valores = {Date("pDataInicial"), Date("pDataFinal"), Integer("pCodigoEmpresa")};
    String origem = Trim(Param("pFiltroOrigemLcto"));
    TDateTime janelaIni, janelaFim;
    bool janela = false;
    if (origem.empty() && Flag("pConsiderarFiltroLctoCtb")) {
      origem = Trim(nDMDBXDataModel->FiltroGlobal("gFiltroLctoCtb"));
      janela = TryStrToDate(Trim(nDMDBXDataModel->FiltroGlobal("gFiltroLctoCtbDataInicial")), janelaIni) &&
               TryStrToDate(Trim(nDMDBXDataModel->FiltroGlobal("gFiltroLctoCtbDataFinal")), janelaFim);
    }
    // The postings counted: every one, or those of the origins listed (within the window, when there is one).
    String filtro;
    const std::vector<String> origens = Origens(origem);
    if (!origens.empty()) {
      if (janela) {
        valores.push_back(janelaIni);
        valores.push_back(janelaFim);
      }
      String lista;
      for (const String& o : origens) {
        lista += String(lista.empty() ? ":o" : ", :o") + IntToStr(static_cast<int>(valores.size()));
        valores.push_back(o);
      }
      filtro = " and substr(coalesce(L.CHAVEORIGEM, ''), 1, 2) in (" + lista + ")";
      if (janela) filtro = " and (L.DATALCTOCTB not between :j1 and :j2 or (1 = 1" + filtro + "))";
    }
    const String estab =
        Nutilinclusao::FilterInterval({"L.CODIGOESTAB"}, Trim(Param("pCodigoEstab")), {1}, true, ftInteger);
    auto partida = [&](const char* conta, const char* debito, const char* credito) {
      return String("select L.") + conta + " as CONTA, L.DATALCTOCTB as DATA, " + debito + " as D, " + credito +
             " as C from LCTOCTB L where L.CODIGOEMPRESA = :e and L.DATALCTOCTB <= :f" + estab + filtro;
    };
    LoadQuery("nClientDataSet",
              "select P.CONTACTB as CONTACTB, "
              "coalesce(sum(case when M.DATA < :i then M.D - M.C end), 0) as SALDOANTERIOR, "
              "coalesce(sum(case when M.DATA between :i and :f then M.D end), 0) as DEBITO, "
              "coalesce(sum(case when M.DATA between :i and :f then M.C end), 0) as CREDITO, "
              "coalesce(sum(M.D - M.C), 0) as SALDOATUAL from PLANOCONTA P left join (" +
                  partida("CONTACTBDEBITO", "L.VALORLCTOCTB", "0") + " union all " +
                  partida("CONTACTBCREDITO", "0", "L.VALORLCTOCTB") +
                  ") M on M.CONTA = P.CONTACTB where P.CODIGOEMPRESA = :e group by P.CONTACTB order by P.CONTACTB",
              VarArrayOf(valores));
  }

 private:
  // The origins of a list ("ME;MS"); none when the list is empty or holds "ZZ". An origin is two letters.
  static std::vector<String> Origens(const String& lista) {
    std::vector<String> origens;
    for (const String& parte : Nutil::StrToStrArray(lista, ";")) {
      const String o = UpperCase(Trim(parte));
      if (o.empty()) continue;
      if (o == "ZZ") return {};
      if (o.size() != 2 || !isalpha(static_cast<unsigned char>(o[0])) || !isalpha(static_cast<unsigned char>(o[1])))
        throw EConvertError("Origem de lançamento inválida: '" + parte + "'");
      origens.push_back(o);
    }
    return origens;
  }
};

TComponent* Create(TComponent* owner) { return new TnCtbDPGerarSaldoCtbIndividual(owner); }
const bool kRegistrado = (Nutilform::RegisterModule("TnCtbDPGerarSaldoCtbIndividual", Create), true);

}  // namespace
