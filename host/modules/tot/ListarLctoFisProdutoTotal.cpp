// "TnFisDPListarLctoFisProdutoTotal": a company's product lines of a period, entries and exits, for ONE tax: the
// first of pListarICMS, pListarISS, pListarIPI, pListarSubTribut, pListarPISCOFINS that is 1 (the reports list that
// one). The tax is a declaration (its word and the product-line columns of base, tax, exempt, other, rate and CST),
// so that one set of SQL texts serves the five.
//
// Results:
// - "nClientDataSetTotal": one row per origin ("A" entries, "B" exits), establishment and product (per NCM with
//   pAgruparPorCodigoNCM "1"): ORIGEM, CODIGOESTAB, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM, REFERENPRODUTO,
//   DACONCODIGOESPEC, QUANTIDADE, VALORTOTAL and the tax's BASECALCULO+T, VALOR+T, ISENTAS+T, OUTRAS+T; for
//   PIS/COFINS RECEITAPISCOFINS, VALORPIS, VALORCOFINS;
// - "nClientDataSet" (pSomenteTotais "0"): the product lines with their document;
// - "nClientDataSetTotalAliq": PIS (IMPOSTO 15) and COFINS (16) revenue and base per origin and rate.
// Cancelled documents are left out. Every list the panel passes narrows the lines through FilterInterval (a
// malformed list is refused naming the column) or bound values.
//
// What the host leaves open, built over the stored tables: PIS/COFINS come from the product line's own row of
// LCTOFIS{ENT,SAI}PISCOFINS (same SEQ): its revenue, base, CSTs, rates, values and credit (entries) or debit
// (exits) type, delivered as TABELASPED; a line without such a row counts zero. pCodigoCST narrows on the PIS CST
// and the COFINS CST, pTipoCredito the entries and pTipoDebito the exits on either type (PIS or COFINS), each as a
// prefix list; pListarSomenteDACON keeps products with DACON "1".
#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/tot/internal/Consulta.h"
#include "host/modules/tot/internal/Sides.h"

namespace {

using lctofistotal_internal::Side;
using lctofistotal_internal::Valores;

// A tax as the product lines record it (columns of LP, the product line); null: the tax has no such column.
struct Imposto {
  const char* Switch;
  const char* Palavra;
  const char* Base;
  const char* Valor;
  const char* Isentas;
  const char* Outras;
  const char* Aliquota;  // the line's rate, delivered as ALIQ+word (ALIQICMS, ALIQISS, ALIQIPI)
  const char* Cst;       // delivered under its own name
};

constexpr Imposto kImpostos[] = {
    {"pListarICMS", "ICMS", "LP.BASECALCULOICMS", "LP.VALORICMS", "LP.ISENTASICMS", "LP.OUTRASICMS", "LP.ALIQICMS",
     "LP.CSTICMS"},
    {"pListarISS", "ISS", "LP.BASECALCULOISS", "LP.VALORISS", "LP.ISENTASISS", "LP.OUTRASISS", "LP.ALIQISS",
     "LP.CSTISS"},
    {"pListarIPI", "IPI", "LP.BASECALCULOIPI", "LP.VALORIPI", "LP.ISENTASIPI", "LP.OUTRASIPI", "LP.ALIQIPI",
     "LP.CSTIPI"},
    {"pListarSubTribut", "SUBTRIBUT", "LP.BASECALCULOSUBTRIBUT", "LP.VALORSUBTRIBUT", nullptr, nullptr, nullptr,
     "LP.CSTSTICMS"},
    {"pListarPISCOFINS", "PISCOFINS", "LPC.BASECALCULOPISCOFINS", nullptr, nullptr, nullptr, nullptr, nullptr},
};

String Num(const char* expr) { return "coalesce(" + String(expr) + ", 0)"; }

class TnFisDPListarLctoFisProdutoTotal : public TnDMPowerParam {
 public:
  explicit TnFisDPListarLctoFisProdutoTotal(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    for (const Imposto& i : kImpostos) DeclareParam(i.Switch, ParamKind::Flag, "0");
    for (const char* p : {"pEntrada", "pSaida", "pListarDescrProduto", "pDetalharLancamentos", "pTotalizaAliqPC",
                          "pListarSomenteDACON"})
      DeclareParam(p, ParamKind::Flag, "0");
    DeclareParam("pLancamentoIni", ParamKind::Text, "0");
    DeclareParam("pLancamentoFim", ParamKind::Text, "0");
    for (const char* p : {"pAgruparPorCodigoNCM", "pCodigoProduto", "pCodigoServico", "pClassifFiscal", "pEspecie",
                          "pSerie", "pCodigoCST", "pTipoCredito", "pTipoDebito", "pCodigoCSTICMS", "pAliquotaICMS",
                          "pCFOP", "pReferenciaProduto", "pListarCFOP", "pCodigoCSTISS", "pCodigoSubTribut",
                          "pCodigoCSTIpi", "pSiglaEstado", "pListarSiglaEstado", "pCodigoEstab", "pSomenteTotais"})
      DeclareParam(p, ParamKind::Text);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);

    std::vector<ResultColumn> total = {{"ORIGEM", ftString, 1},          {"CODIGOESTAB", ftInteger},
                                       {"CODIGOPRODUTO", ftInteger},      {"DESCRPRODUTO", ftString, 100},
                                       {"CODIGONCM", ftString, 10},       {"REFERENPRODUTO", ftString, 30},
                                       {"DACONCODIGOESPEC", ftString, 10}, {"QUANTIDADE", ftFloat},
                                       {"VALORTOTAL", ftFloat},           {"RECEITAPISCOFINS", ftFloat},
                                       {"VALORPIS", ftFloat},             {"VALORCOFINS", ftFloat}};
    std::vector<ResultColumn> linhas = {
        {"ORIGEM", ftString, 1},       {"CODIGOESTAB", ftInteger},    {"CODIGOPRODUTO", ftInteger},
        {"CHAVELCTOFIS", ftLargeint},  {"SEQ", ftInteger},            {"DATALCTOFIS", ftDate},
        {"CODIGOPESSOA", ftInteger},   {"NUMERONF", ftInteger},       {"ESPECIENF", ftString, 5},
        {"SERIENF", ftString, 3},      {"SUBSERIENF", ftString, 3},   {"CODIGOCFOP", ftInteger},
        {"CODLST", ftString, 5},       {"CODIGONCM", ftString, 10},   {"SIGLAESTADO", ftString, 2},
        {"REFERENPRODUTO", ftString, 30}, {"DESCRPRODUTO", ftString, 100}, {"CDSITUATRIBUTPIS", ftString, 2},
        {"CDSITUATRIBUTCOFINS", ftString, 2}, {"VALORTOTAL", ftFloat}, {"CODIGOSITUACAOTRIBUT", ftString, 3},
        {"CSTISS", ftString, 2},       {"CSTSTICMS", ftString, 3},    {"CSTIPI", ftString, 2},
        {"QUANTIDADE", ftFloat},       {"TABELASPED", ftString, 20},  {"RECEITAPISCOFINS", ftFloat},
        {"ALIQPIS", ftFloat},          {"VALORPIS", ftFloat},         {"ALIQCOFINS", ftFloat},
        {"VALORCOFINS", ftFloat}};
    for (const Imposto& i : kImpostos) {
      const String w = i.Palavra;
      for (auto* cols : {&total, &linhas})
        for (const char* m : {"BASECALCULO", "VALOR", "ISENTAS", "OUTRAS"})
          if (String(m) != "VALOR" || w != "PISCOFINS") cols->push_back({String(m) + w, ftFloat});
      if (i.Aliquota) linhas.push_back({"ALIQ" + w, ftFloat});
    }
    DeclareResult("nClientDataSetTotal", total);
    DeclareResult("nClientDataSet", linhas);
    DeclareResult("nClientDataSetTotalAliq", {{"CODIGOESTABSCP", ftInteger},
                                              {"ORIGEM", ftString, 1},
                                              {"IMPOSTO", ftInteger},
                                              {"ALIQUOTA", ftFloat},
                                              {"RECEITA", ftFloat},
                                              {"BASECALCULO", ftFloat}});
  }

 protected:
  void Calcular() override {
    const Imposto* imposto = nullptr;
    for (const Imposto& i : kImpostos)
      if (Flag(i.Switch)) {
        imposto = &i;
        break;
      }
    std::vector<const Side*> lados;
    if (Flag("pEntrada")) lados.push_back(&lctofistotal_internal::kEntradas);
    if (Flag("pSaida")) lados.push_back(&lctofistotal_internal::kSaidas);
    if (!imposto || lados.empty()) return;
    const String w = imposto->Palavra;
    const bool pisCofins = w == "PISCOFINS";
    const bool porNCM = Trim(Param("pAgruparPorCodigoNCM")) == "1";

    // The amounts of the tax, per line: "<expr> as <name>".
    std::vector<std::pair<String, String>> montantes = {{Num(imposto->Base), "BASECALCULO" + w}};
    if (pisCofins) {
      montantes.push_back({Num("LPC.RECEITAPISCOFINS"), "RECEITAPISCOFINS"});
      montantes.push_back({Num("LPC.VALORPIS"), "VALORPIS"});
      montantes.push_back({Num("LPC.VALORCOFINS"), "VALORCOFINS"});
    } else {
      montantes.push_back({Num(imposto->Valor), "VALOR" + w});
      if (imposto->Isentas) montantes.push_back({Num(imposto->Isentas), "ISENTAS" + w});
      if (imposto->Outras) montantes.push_back({Num(imposto->Outras), "OUTRAS" + w});
      montantes.push_back({Num("LP.VALORTOTAL"), "VALORTOTAL"});
      montantes.push_back({Num("LP.QUANTIDADE"), "QUANTIDADE"});
    }

    Valores vTot, vLin, vAliq;
    String totais, linhas, aliq;
    for (const Side* lado : lados) {
      const String origem = String("cast('") + lado->Origem + "' as varchar(1))";
      String de = String(" from ") + lado->Documents + "PRODUTO LP join " + lado->Documents +
                  " L on L.CODIGOEMPRESA = LP.CODIGOEMPRESA and L." + lado->Key + " = LP." + lado->Key +
                  " join PRODUTO P on P.CODIGOEMPRESA = LP.CODIGOEMPRESA and P.CODIGOPRODUTO = LP.CODIGOPRODUTO";
      if (pisCofins)
        de += String(" left join ") + lado->Documents + "PISCOFINS LPC on LPC.CODIGOEMPRESA = LP.CODIGOEMPRESA and LPC." +
              lado->Key + " = LP." + lado->Key + " and LPC.SEQ = LP.SEQ";
      FPisCofins = pisCofins;
      FEntradas = String(lado->Origem) == "A";
      // Total rows.
      String sel = "select " + origem + " as ORIGEM, LP.CODIGOESTAB";
      String grupo = " group by LP.CODIGOESTAB";
      if (porNCM) {
        sel += ", cast(null as integer) as CODIGOPRODUTO, cast(null as varchar(100)) as DESCRPRODUTO, P.CODIGONCM";
        grupo += ", P.CODIGONCM";
      } else {
        sel += ", LP.CODIGOPRODUTO, P.DESCRPRODUTO, P.CODIGONCM, P.REFERENPRODUTO, P.DACONCODIGOESPEC";
        grupo += ", LP.CODIGOPRODUTO, P.DESCRPRODUTO, P.CODIGONCM, P.REFERENPRODUTO, P.DACONCODIGOESPEC";
      }
      for (const auto& [expr, nome] : montantes) sel += ", sum(" + expr + ") as " + nome;
      totais += String(totais.empty() ? "" : " union all ") + sel + de + Condicoes(*lado, vTot) + grupo;

      // The lines.
      if (Trim(Param("pSomenteTotais")) == "0") {
        String l = "select " + origem + " as ORIGEM, LP.CODIGOESTAB, LP.CODIGOPRODUTO, LP." + lado->Key +
                   " as CHAVELCTOFIS, LP.SEQ, LP.DATALCTOFIS, L.CODIGOPESSOA, L.NUMERONF, L.ESPECIENF, L.SERIENF, "
                   "L.SUBSERIENF, LP.CODIGOCFOP, LP.CODLST, P.CODIGONCM, L.SIGLAESTADO, P.REFERENPRODUTO, "
                   "P.DESCRPRODUTO, LP.CSTICMS as CODIGOSITUACAOTRIBUT, LP.CSTISS, LP.CSTSTICMS, LP.CSTIPI";
        for (const auto& [expr, nome] : montantes) l += ", " + expr + " as " + nome;
        if (!pisCofins) {
          if (imposto->Aliquota) l += ", " + Num(imposto->Aliquota) + " as ALIQ" + w;
          if (w != "ICMS") l += ", " + Num("LP.ALIQICMS") + " as ALIQICMS";
        } else {
          l += ", " + Num("LPC.ALIQPIS") + " as ALIQPIS, " + Num("LPC.ALIQCOFINS") +
               " as ALIQCOFINS, LPC.CDSITUATRIBUTPIS, LPC.CDSITUATRIBUTCOFINS, LPC." +
               (FEntradas ? "TIPOCREDITO" : "TIPODEBITO") + " as TABELASPED";
        }
        linhas += String(linhas.empty() ? "" : " union all ") + l + de + Condicoes(*lado, vLin);
      }

      // PIS and COFINS per rate.
      if (Flag("pListarPISCOFINS") && Flag("pTotalizaAliqPC")) {
        for (const char* tributo : {"PIS", "COFINS"}) {
          const String codigo = String(tributo) == "PIS" ? "15" : "16";
          aliq += String(aliq.empty() ? "" : " union all ") + "select cast(0 as integer) as CODIGOESTABSCP, " +
                  origem + " as ORIGEM, cast(" + codigo + " as integer) as IMPOSTO, " +
                  Num(("LPC.ALIQ" + String(tributo)).c_str()) + " as ALIQUOTA, sum(" +
                  Num("LPC.RECEITAPISCOFINS") + ") as RECEITA, sum(" + Num("LPC.BASECALCULOPISCOFINS") +
                  ") as BASECALCULO" + de + Condicoes(*lado, vAliq) +
                  " and LPC.BASECALCULOPISCOFINS is not null group by " + Num(("LPC.ALIQ" + String(tributo)).c_str());
        }
      }
    }
    // Products without an NCM first on both engines.
    const String ordem = porNCM ? "ORIGEM, CODIGOESTAB, coalesce(CODIGONCM, '')" : "ORIGEM, CODIGOESTAB, CODIGOPRODUTO";
    String sql = "select * from (" + totais + ") T order by " + ordem;
    LoadQuery("nClientDataSetTotal", sql, vTot.Array(sql));
    if (!linhas.empty()) {
      sql = "select * from (" + linhas + ") T order by ORIGEM, CODIGOPRODUTO, CODIGOESTAB, DATALCTOFIS, CHAVELCTOFIS, SEQ";
      LoadQuery("nClientDataSet", sql, vLin.Array(sql));
    }
    if (!aliq.empty()) {
      sql = "select * from (" + aliq + ") T order by CODIGOESTABSCP, ORIGEM, IMPOSTO, ALIQUOTA";
      LoadQuery("nClientDataSetTotalAliq", sql, vAliq.Array(sql));
    }
  }

 private:
  // The lines of the company, period and establishments asked for, their documents not cancelled, narrowed by the
  // panel's lists.
  String Condicoes(const Side& lado, Valores& v) {
    using Nutilinclusao::FilterInterval;
    using Nutilinclusao::tiExato;
    const int texto = static_cast<int>(ftString), inteiro = static_cast<int>(ftInteger);
    String out = " where LP.CODIGOEMPRESA = " + v("pCodigoEmpresa", Integer("pCodigoEmpresa")) +
                 " and LP.DATALCTOFIS between " + v("pDataInicial", Date("pDataInicial")) + " and " +
                 v("pDataFinal", Date("pDataFinal")) + " and L.CANCELADA <> '1'";
    out += FilterInterval("LP.CODIGOESTAB", Trim(Param("pCodigoEstab")), tiExato, true, inteiro);
    out += FilterInterval("LP.CODIGOPRODUTO", Trim(Param("pCodigoProduto")), tiExato, true, inteiro);
    out += FilterInterval("LP.CODIGOCFOP", Trim(Param("pCFOP")), tiExato, true, inteiro);
    out += FilterInterval("P.CODIGONCM", Trim(Param("pClassifFiscal")), tiExato, true, texto);
    out += FilterInterval("L.ESPECIENF", Trim(Param("pEspecie")), tiExato, true, texto);
    out += FilterInterval("L.SERIENF", Trim(Param("pSerie")), tiExato, true, texto);
    out += FilterInterval("LP.CSTICMS", Trim(Param("pCodigoCSTICMS")), tiExato, true, texto);
    out += FilterInterval("LP.ALIQICMS", Trim(Param("pAliquotaICMS")), tiExato, true, static_cast<int>(ftFloat));
    out += FilterInterval("LP.CSTISS", Trim(Param("pCodigoCSTISS")), tiExato, true, texto);
    out += FilterInterval("LP.CSTSTICMS", Trim(Param("pCodigoSubTribut")), tiExato, true, texto);
    out += FilterInterval("LP.CSTIPI", Trim(Param("pCodigoCSTIpi")), tiExato, true, texto);
    out += FilterInterval("LP.CODLST", Trim(Param("pCodigoServico")), tiExato, true, texto);
    out += FilterInterval("L.SIGLAESTADO", AnsiUpperCase(Trim(Param("pSiglaEstado"))), tiExato, true, texto);
    const double ini = StrToFloatDef(Trim(Param("pLancamentoIni")), 0), fim = StrToFloatDef(Trim(Param("pLancamentoFim")), 0);
    if (ini != 0 || fim != 0)
      out += " and LP." + String(lado.Key) + " between " + v("pLancamentoIni", ini) + " and " + v("pLancamentoFim", fim);
    if (Flag("pListarSomenteDACON")) out += " and P.DACON = '1'";
    if (FPisCofins) {
      using Nutilinclusao::tiPrefixo;
      const String cst = Trim(Param("pCodigoCST"));
      out += FilterInterval("LPC.CDSITUATRIBUTPIS", cst, tiPrefixo, true, texto) +
             FilterInterval("LPC.CDSITUATRIBUTCOFINS", cst, tiPrefixo, true, texto);
      const String coluna = FEntradas ? "LPC.TIPOCREDITO" : "LPC.TIPODEBITO";
      const String tipos = Trim(Param(FEntradas ? "pTipoCredito" : "pTipoDebito"));
      out += FilterInterval(std::vector<String>{coluna, coluna + "PIS"}, tipos, {tiPrefixo}, true, texto);
    }
    return out;
  }
  bool FPisCofins = false, FEntradas = false;
};

TComponent* Create(TComponent* owner) { return new TnFisDPListarLctoFisProdutoTotal(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarLctoFisProdutoTotal", Create), true);

}  // namespace
