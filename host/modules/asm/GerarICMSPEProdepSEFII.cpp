// "TnFisDPGerarICMSPEProdepSEFII": the PRODEPE movement of a PE establishment in a month, one row per item line of
// its entries (TipoMov 1) and outputs (2) as "pMovimento" asks (1, 2, 3 both), from the items and their PRODEPE
// marking (LCTOFIS*PRODUTOPRODEP). A line marked other than "01" is incentivised, in its sub-assessment
// (SUBAPURACAOBENEFICIO) at its percentage; an unmarked or "01" line is not (empty sub-assessment). The amounts are
// the item's own: its total value, ICMS rate and ICMS, in the incentivised or non-incentivised columns of its side.
// The presumed credit of an incentivised line is its ICMS at the percentage, rounded to cents: on outputs
// positive, on entries negative (the part of the entry's credit the incentive takes back), so that the two add up
// to the percentage of the incentivised balance; the entry's credit itself is EntradasCreditoIncentivado. An
// output's SaldoDevedorICMS is its incentivised ICMS. Outputs to a buyer whose state is not in the Northeast (its
// region, ESTADO.REGIAO "NE") also fill SaidasIncentivadasForaNordeste and CreditoPresumidoForaNordeste.
// TotalIncentivadoProdep and SaldoICMS are left at 0 for the report's own totals. "pTipoIncentivo" is taken and
// does not change the rows.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

const char* const kColunasValor[] = {
    "EntradasNaoIncentivadas",         "EntradasIncentivadas",         "SaidasNaoIncentivadas",
    "SaidasIncentivadas",              "SaldoDevedorICMS",             "CreditoPresumidosEntradas",
    "CreditoPresumidoSaidas",          "TotalIncentivadoProdep",       "ALIQICMS",
    "SaldoICMS",                       "EntradasNaoIncentivadasAliqICMS", "EntradasIncentivadasAliqICMS",
    "SaidasNaoIncentivadasAliqICMS",   "SaidasIncentivadasAliqICMS",   "EntradasNaoIncentivadasICMS",
    "EntradasCreditoIncentivado",      "EntradasIncentivadasICMS",     "SaidasNaoIncentivadasICMS",
    "SaidasIncentivadasICMS",          "SaidasIncentivadasForaNordeste", "CreditoPresumidoForaNordeste"};

class TnFisDPGerarICMSPEProdepSEFII : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarICMSPEProdepSEFII(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pTipoIncentivo", ParamKind::Text);
    DeclareParam("pMovimento", ParamKind::Text, "3");
    std::vector<ResultColumn> colunas = {{"DATALCTOFIS", ftDate},
                                         {"PERCENTUAL", ftFloat},
                                         {"SUBAPURACAOBENEFICIO", ftString, 10},
                                         {"TipoMov", ftInteger},
                                         {"CODIGOPESSOA", ftInteger},
                                         {"NUMERONF", ftInteger},
                                         {"CodigoCFOP", ftInteger}};
    for (const char* c : kColunasValor) colunas.push_back({c, ftFloat});
    DeclareResult("curSaldoMovimento", colunas);
  }

 protected:
  void Calcular() override {
    const String movimento = Trim(Param("pMovimento"));
    String sql;
    for (int tipo : {1, 2}) {
      if (movimento != "3" && movimento != IntToStr(tipo)) continue;
      if (!sql.empty()) sql += " union all ";
      sql += Lado(tipo);
    }
    if (sql.empty()) sql = Lado(1) + " and 1 = 0";
    LoadQuery("curSaldoMovimento",
              "select * from (" + sql + ") T order by TipoMov, SUBAPURACAOBENEFICIO, DATALCTOFIS, CHAVE, SEQ",
              VarArrayOf({Integer("pCodigoEmpresa"), Integer("pCodigoEstab"), Date("pDataInicial"),
                          Date("pDataFinal")}));
    // The presumed credits at the line's percentage, to the cent.
    TnClientDataSet* ds = Result("curSaldoMovimento");
    TField* pct = ds->FieldByName("PERCENTUAL");
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto credito = [&](const char* icms) {
        return Nutil::RoundValor(ds->FieldByName(icms)->AsFloat() * pct->AsFloat() / 100, 2);
      };
      ds->Edit();
      ds->FieldByName("CreditoPresumidosEntradas")->SetAsFloat(-credito("EntradasIncentivadasICMS"));
      ds->FieldByName("CreditoPresumidoSaidas")->SetAsFloat(credito("SaidasIncentivadasICMS"));
      ds->FieldByName("CreditoPresumidoForaNordeste")->SetAsFloat(credito("CreditoPresumidoForaNordeste"));
      ds->Post();
    }
    ds->First();
  }

 private:
  // The item lines of one side.
  static String Lado(int tipo) {
    const bool entrada = tipo == 1;
    const String l = entrada ? "ENT" : "SAI";
    const String inc = "(P.INDESPECIAL is not null and P.INDESPECIAL <> '01')";
    auto se = [](const String& cond, const String& valor) {
      return "case when " + cond + " then " + valor + " else 0 end";
    };
    const String naoInc = "not " + inc;
    const String fora = entrada ? String("1 = 0") : inc + " and coalesce(ES.REGIAO, '') <> 'NE'";
    auto lado = [&](bool e, const String& v) { return entrada == e ? v : String("0"); };
    String s = "select " + IntToStr(tipo) +
               " as TipoMov, LP.DATALCTOFIS, LP.CHAVELCTOFIS" + l + " as CHAVE, LP.SEQ, case when " + inc +
               " then coalesce(P.PERCENTUAL, 0) else 0 end as PERCENTUAL, case when " + inc +
               " then coalesce(P.SUBAPURACAOBENEFICIO, '') else '' end as SUBAPURACAOBENEFICIO, L.CODIGOPESSOA, "
               "L.NUMERONF, LP.CODIGOCFOP as CodigoCFOP, LP.ALIQICMS, " +
               lado(true, se(naoInc, "LP.VALORTOTAL")) + " as EntradasNaoIncentivadas, " +
               lado(true, se(inc, "LP.VALORTOTAL")) + " as EntradasIncentivadas, " +
               lado(false, se(naoInc, "LP.VALORTOTAL")) + " as SaidasNaoIncentivadas, " +
               lado(false, se(inc, "LP.VALORTOTAL")) + " as SaidasIncentivadas, " +
               lado(false, se(inc, "LP.VALORICMS")) + " as SaldoDevedorICMS, " +
               lado(true, se(naoInc, "LP.ALIQICMS")) + " as EntradasNaoIncentivadasAliqICMS, " +
               lado(true, se(inc, "LP.ALIQICMS")) + " as EntradasIncentivadasAliqICMS, " +
               lado(false, se(naoInc, "LP.ALIQICMS")) + " as SaidasNaoIncentivadasAliqICMS, " +
               lado(false, se(inc, "LP.ALIQICMS")) + " as SaidasIncentivadasAliqICMS, " +
               lado(true, se(naoInc, "LP.VALORICMS")) + " as EntradasNaoIncentivadasICMS, " +
               lado(true, se(inc, "LP.VALORICMS")) + " as EntradasCreditoIncentivado, " +
               lado(true, se(inc, "LP.VALORICMS")) + " as EntradasIncentivadasICMS, " +
               lado(false, se(naoInc, "LP.VALORICMS")) + " as SaidasNaoIncentivadasICMS, " +
               lado(false, se(inc, "LP.VALORICMS")) + " as SaidasIncentivadasICMS, " +
               se(fora, "LP.VALORTOTAL") + " as SaidasIncentivadasForaNordeste, " + se(fora, "LP.VALORICMS") +
               " as CreditoPresumidoForaNordeste, 0 as CreditoPresumidosEntradas, 0 as CreditoPresumidoSaidas, 0 as "
               "TotalIncentivadoProdep, 0 as SaldoICMS from LCTOFIS" +
               l + "PRODUTO LP join LCTOFIS" + l + " L on L.CODIGOEMPRESA = LP.CODIGOEMPRESA and L.CHAVELCTOFIS" + l +
               " = LP.CHAVELCTOFIS" + l + " left join LCTOFIS" + l +
               "PRODUTOPRODEP P on P.CODIGOEMPRESA = LP.CODIGOEMPRESA and P.CHAVELCTOFIS" + l + " = LP.CHAVELCTOFIS" +
               l + " and P.SEQ = LP.SEQ";
    if (!entrada)
      s += " left join PESSOA PE on PE.CODIGOPESSOA = L.CODIGOPESSOA left join ESTADO ES on ES.SIGLAESTADO = "
           "PE.SIGLAESTADO";
    return s + " where LP.CODIGOEMPRESA = :pCodigoEmpresa and LP.CODIGOESTAB = :pCodigoEstab and LP.DATALCTOFIS "
               "between :pDataInicial and :pDataFinal";
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPGerarICMSPEProdepSEFII(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPGerarICMSPEProdepSEFII", Create), true);

}  // namespace
