// The billing modules of the listings, as SQL over the documents' CFOP lines. A line counts for a billing
// totaliser code (501 federal, 502 state, 503 services; 504 and 505 purchases) when its CFOP lists the code in
// CFOP.OPERACAOFISFAT (compared whole); its amount is the accounting value of its ICMS line (TIPOIMPOSTO 1), which
// every goods line carries once. Cancelled documents count for nothing.
// - "TnFisDPGerarTotalCFOP": per code, the month's total of the documents paid in one way (LCTOFISSAI/LCTOFISENT
//   INDPAGTO: 0 cash, 1 instalments, 2 other; a document that does not tell counts as other). It writes nothing
//   whatever "pGravarTotal" says. The EFD receipts are no documents: the reports add them themselves.
// - "TnFisDPGerarFaturamentoPessoa": the billing of each customer in a period, by the code of "pTipoFaturamento"
//   (501 when empty; 507, the federal billing with services apart, is the federal billing) or, when "pCFOP" lists
//   CFOPs, by those CFOPs; "pTipoPessoa" 1 or 2 keeps the parties of that TIPOINSCR.
// - "TnFisDPGerarCompraPessoa": the purchases from each supplier, by the code of "pTipoCompra" (504 or 505; both
//   when empty).
// - "TnFisDPGerarFaturamento": the billing of a range (one row, TOTALFATURADO) by the code of "pTipoFaturamento",
//   goods and services alike: a CFOP line counts with its ICMS line or, when it has none (a service), with its
//   ISSQN line. Amounts are in reais: a currency index ("pIndexarMoeda" 1) is refused, the office has no rates.
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Where each totaliser code's lines are: exits for billing, entries for purchases.
struct Totalizador {
  int Codigo;
  const char* Lado;
};
const Totalizador kTotalizadores[] = {{501, "SAI"}, {502, "SAI"}, {503, "SAI"}, {504, "ENT"}, {505, "ENT"}};

// A code of the panel as a whole number, or the error naming the parameter.
int Codigo(const String& texto, const String& parametro) {
  int codigo = 0;
  if (!TryStrToInt(Trim(texto), codigo)) throw EConvertError("Parâmetro " + parametro + ": '" + texto + "' inválido");
  return codigo;
}

// The goods lines: each carries its accounting value once, on its ICMS line.
constexpr const char* kLinhasICMS = "C.TIPOIMPOSTO = 1";
// Goods and services: the ICMS line, or the ISSQN line (2, or 3 when there is no 2) of a CFOP without ICMS.
constexpr const char* kLinhasICMSouISSQN =
    "(C.TIPOIMPOSTO = 1 or (C.TIPOIMPOSTO in (2, 3) and not exists (select 1 from LCTOFISSAICFOP X where "
    "X.CODIGOEMPRESA = C.CODIGOEMPRESA and X.CHAVELCTOFISSAI = C.CHAVELCTOFISSAI and X.CODIGOCFOP = C.CODIGOCFOP "
    "and X.TIPOIMPOSTO in (1, 2) and X.TIPOIMPOSTO < C.TIPOIMPOSTO)))";

// "from" and the conditions of the valid lines of one side, of a company and period bound as :pCodigoEmpresa,
// :pDataInicial and :pDataFinal, whose CFOP lists one of codes (any CFOP when codes is empty).
String Linhas(const char* lado, const std::vector<int>& codigos, const char* linhas = kLinhasICMS) {
  String cfop;
  for (int c : codigos)
    cfop += String(cfop.empty() ? "" : " or ") +
            Nfissfuncoes_u::CondicaoCodigoNaLista("F.OPERACAOFISFAT", "'" + IntToStr(c) + "'");
  if (!cfop.empty())
    cfop =
        " join CFOP F on F.CODIGOEMPRESA = C.CODIGOEMPRESA and F.CODIGOESTAB = C.CODIGOESTAB and F.CODIGOCFOP = "
        "C.CODIGOCFOP and (" +
        cfop + ")";
  return String(" from LCTOFIS") + lado + "CFOP C join LCTOFIS" + lado +
         " L on L.CODIGOEMPRESA = C.CODIGOEMPRESA and L.CHAVELCTOFIS" + lado + " = C.CHAVELCTOFIS" + lado + cfop +
         " where C.CODIGOEMPRESA = :pCodigoEmpresa and C.DATALCTOFIS between :pDataInicial and :pDataFinal and " +
         linhas + " and L.CANCELADA <> '1'";
}

class TnFisDPGerarTotalCFOP : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarTotalCFOP(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab");
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pGravarTotal", ParamKind::Text, "0");
    DeclareParam("pIndPagto", ParamKind::Text, "2");
    DeclareResult("nClientDataSet", {{"CodigoOperacaoFis", ftInteger}, {"ValorTotal", ftFloat}});
  }

 protected:
  void Calcular() override {
    const int forma = Codigo(Param("pIndPagto"), "pIndPagto");
    const String estabs =
        Nutilinclusao::FilterInterval({"C.CODIGOESTAB"}, Trim(Param("pCodigoEstab")), {1}, true, ftInteger);
    String sql;
    for (const Totalizador& t : kTotalizadores)
      sql += String(sql.empty() ? "" : " union all") + " select " + IntToStr(t.Codigo) +
             " as CODIGOOPERACAOFIS, sum(C.VALORCONTABIL) as VALORTOTAL" + Linhas(t.Lado, {t.Codigo}) + estabs +
             " and coalesce(L.INDPAGTO, 2) = :pIndPagto group by C.CODIGOEMPRESA";
    LoadQuery("nClientDataSet", sql + " order by 1",
              VarArrayOf({Integer("pCodigoEmpresa"), Date("pDataInicial"), Date("pDataFinal"), forma}));
  }
};

// The parties' values of one side: per party, the sum of the lines selected by cfopCondition.
class TnFisDPValorPessoa : public TnDMPowerParam {
 public:
  TnFisDPValorPessoa(TComponent* owner, const String& result) : TnDMPowerParam(owner), FResult(result) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab");
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareResult(result, {{"CodigoPessoa", ftInteger}, {"ValorFat", ftFloat}}, "CodigoPessoa");
  }

 protected:
  void Carregar(const char* lado, const std::vector<int>& codigos, const String& extra, int tipoPessoa) {
    const String pessoa = tipoPessoa == 1 || tipoPessoa == 2
                              ? " and exists (select 1 from PESSOA P where P.CODIGOPESSOA = L.CODIGOPESSOA and "
                                "P.TIPOINSCR = " +
                                    IntToStr(tipoPessoa) + ")"
                              : String();
    LoadQuery(FResult,
              "select L.CODIGOPESSOA as CODIGOPESSOA, sum(C.VALORCONTABIL) as VALORFAT" + Linhas(lado, codigos) +
                  Nutilinclusao::FilterInterval({"C.CODIGOESTAB"}, Trim(Param("pCodigoEstab")), {1}, true, ftInteger) +
                  extra + pessoa + " group by L.CODIGOPESSOA order by L.CODIGOPESSOA",
              VarArrayOf({Integer("pCodigoEmpresa"), Date("pDataInicial"), Date("pDataFinal")}));
  }

 private:
  String FResult;
};

class TnFisDPGerarFaturamentoPessoa : public TnFisDPValorPessoa {
 public:
  explicit TnFisDPGerarFaturamentoPessoa(TComponent* owner) : TnFisDPValorPessoa(owner, "cdsFaturamento") {
    DeclareParam("pTipoFaturamento", ParamKind::Text, "501");
    DeclareParam("pTipoPessoa", ParamKind::Text, "0");
    DeclareParam("pCFOP");
  }

 protected:
  void Calcular() override {
    const String cfops = Trim(Param("pCFOP"));
    int tipo = Trim(Param("pTipoFaturamento")).empty() ? 501 : Codigo(Param("pTipoFaturamento"), "pTipoFaturamento");
    if (tipo == 507) tipo = 501;
    // A configured list of billing CFOPs stands for the codes.
    const std::vector<int> codigos = cfops.empty() ? std::vector<int>{tipo} : std::vector<int>{};
    const String porCfop =
        cfops.empty() ? String() : Nutilinclusao::FilterInterval({"C.CODIGOCFOP"}, cfops, {1}, true, ftInteger);
    Carregar("SAI", codigos, porCfop, StrToIntDef(Trim(Param("pTipoPessoa")), 0));
  }
};

class TnFisDPGerarCompraPessoa : public TnFisDPValorPessoa {
 public:
  explicit TnFisDPGerarCompraPessoa(TComponent* owner) : TnFisDPValorPessoa(owner, "cdsCompra") {
    DeclareParam("pTipoCompra");
  }

 protected:
  void Calcular() override {
    const String tipo = Trim(Param("pTipoCompra"));
    Carregar("ENT", tipo.empty() ? std::vector<int>{504, 505} : std::vector<int>{Codigo(tipo, "pTipoCompra")}, "", 0);
  }
};

class TnFisDPGerarFaturamento : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarFaturamento(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab");
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pTipoFaturamento", ParamKind::Text, "501");
    DeclareParam("pCodigoMoeda", ParamKind::Text, "0");
    DeclareParam("pIndexarMoeda", ParamKind::Text, "0");
    DeclareResult("cdsFaturamento", {{"TOTALFATURADO", ftFloat}});
  }

 protected:
  void Calcular() override {
    if (Flag("pIndexarMoeda")) throw Exception("Faturamento: indexação por moeda não disponível");
    const String tipo = Trim(Param("pTipoFaturamento"));
    const int codigo = tipo.empty() ? 501 : Codigo(tipo, "pTipoFaturamento");
    LoadQuery("cdsFaturamento",
              "select coalesce(sum(C.VALORCONTABIL), 0) as TOTALFATURADO" +
                  Linhas("SAI", {codigo == 507 ? 501 : codigo}, kLinhasICMSouISSQN) +
                  Nutilinclusao::FilterInterval({"C.CODIGOESTAB"}, Trim(Param("pCodigoEstab")), {1}, true, ftInteger),
              VarArrayOf({Integer("pCodigoEmpresa"), Date("pDataInicial"), Date("pDataFinal")}));
  }
};

const bool kRegistered =
    (Nutilform::RegisterModule("TnFisDPGerarTotalCFOP",
                               [](TComponent* o) -> TComponent* { return new TnFisDPGerarTotalCFOP(o); }),
     Nutilform::RegisterModule("TnFisDPGerarFaturamentoPessoa",
                               [](TComponent* o) -> TComponent* { return new TnFisDPGerarFaturamentoPessoa(o); }),
     Nutilform::RegisterModule("TnFisDPGerarCompraPessoa",
                               [](TComponent* o) -> TComponent* { return new TnFisDPGerarCompraPessoa(o); }),
     Nutilform::RegisterModule("TnFisDPGerarFaturamento",
                               [](TComponent* o) -> TComponent* { return new TnFisDPGerarFaturamento(o); }),
     true);

}  // namespace
