// The documents of the contribution's nature rules: one query per side over the CFOP lines grouped by document
// and CFOP, joined to the document and to the sums of its product lines of the same CFOP.
#include "host/modules/tot/GerarBaseCalculoContrPrevid.h"

#include <atomic>
#include <set>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/tot/internal/Sides.h"

namespace {

// Counts live modules: the constructor adds one, the destructor takes one off and Instancias reads
// it. Being atomic, it stays exact if modules are created and freed on different threads.
std::atomic<int> gInstancias{0};

using lctofistotal_internal::Side;

// Builds the select of one side, whose table names, key column and origin letter come from lado.
// The list cfops is spliced in as text, so it must hold at least one integer. The text ends inside
// the outer where clause, so a caller can append a further "and" condition.
String Consulta(const Side& lado, const String& cfops, bool pisCofins) {
  const String key = lado.Key;
  const String produtos = String(lado.Documents) + "PRODUTO";
  // With the flag off a literal 0 replaces the sum, so the result keeps the same columns either
  // way.
  const String pis = pisCofins ? "sum(coalesce(VALORPIS, 0))" : "0";
  const String cofins = pisCofins ? "sum(coalesce(VALORCOFINS, 0))" : "0";
  // Tax lines and product lines are each grouped by document and CFOP before they are joined;
  // joining them raw would multiply the amounts. Two lines without TIPOIMPOSTO 1, both of 80, give
  // VALORCONTABIL 80 through max, not 160. The left join keeps documents that have no product
  // lines.
  return String("select '") + lado.Origem + "' as ORIGEM, L.CODIGOESTAB, LC.CODIGOCFOP, L.CODIGOPESSOA, L." + key +
         " as CHAVELCTOFIS, L.DATALCTOFIS, L.NUMERONF, LC.VALORCONTABIL, LC.BASECALCULOICMS, LC.VALORICMS, "
         "coalesce(P.VALORTOTAL, 0) as VALORTOTAL, coalesce(P.VALORIPI, 0) as VALORIPI, coalesce(P.VALORSUBTRIBUT, 0) "
         "as VALORSUBTRIBUT, coalesce(P.VALORDESCONTO, 0) as VALORDESCONTO, coalesce(P.VALORDESPESA, 0) as "
         "VALORDESPESA, coalesce(P.VLRFRETE, 0) as VLRFRETE, coalesce(P.VLRSEGURO, 0) as VLRSEGURO, "
         "coalesce(P.VALORPIS, 0) as VALORPIS, coalesce(P.VALORCOFINS, 0) as VALORCOFINS from (select CODIGOEMPRESA, " +
         key +
         ", CODIGOCFOP, case when sum(case when TIPOIMPOSTO = 1 then 1 else 0 end) > 0 then sum(case when TIPOIMPOSTO "
         "= 1 then VALORCONTABIL else 0 end) else max(VALORCONTABIL) end as VALORCONTABIL, sum(case when TIPOIMPOSTO "
         "= 1 then BASEIMPOSTO else 0 end) as BASECALCULOICMS, sum(case when TIPOIMPOSTO = 1 then VALORIMPOSTO else 0 "
         "end) as VALORICMS from " +
         lado.Lines +
         " where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and DATALCTOFIS between "
         ":pDataInicial and :pDataFinal and CODIGOCFOP in (" +
         cfops + ") group by CODIGOEMPRESA, " + key + ", CODIGOCFOP) LC join " + lado.Documents +
         " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." + key + " = LC." + key +
         " left join (select CODIGOEMPRESA, " + key +
         ", CODIGOCFOP, sum(VALORTOTAL) as VALORTOTAL, sum(VALORIPI) as VALORIPI, sum(VALORSUBTRIBUT) as "
         "VALORSUBTRIBUT, sum(VALORDESCONTO) as VALORDESCONTO, sum(VALORDESPESA) as VALORDESPESA, sum(VLRFRETE) as "
         "VLRFRETE, sum(VLRSEGURO) as VLRSEGURO, " +
         pis + " as VALORPIS, " + cofins + " as VALORCOFINS from " + produtos +
         " where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and DATALCTOFIS between "
         ":pDataInicial and :pDataFinal group by CODIGOEMPRESA, " +
         key + ", CODIGOCFOP) P on P.CODIGOEMPRESA = LC.CODIGOEMPRESA and P." + key + " = LC." + key +
         " and P.CODIGOCFOP = LC.CODIGOCFOP where L.CANCELADA <> '1'";
}

}  // namespace

TnFisDPGerarBaseCalculoContrPrevid::TnFisDPGerarBaseCalculoContrPrevid(TComponent* owner)
    : TnFisDPGerarBaseCalculoPrincipal(owner) {
  ++gInstancias;
  DeclareParam("pCodigoEmpresa", ParamKind::Integer);
  DeclareParam("pCodigoEstab", ParamKind::Integer);
  DeclareParam("pDataInicial", ParamKind::Date);
  DeclareParam("pDataFinal", ParamKind::Date);
  // Both sides start switched off, so a caller that sets neither gets an empty result.
  DeclareParam("pEntrada", ParamKind::Flag, "0");
  DeclareParam("pSaida", ParamKind::Flag, "0");
  DeclareParam("pCarregarPISCOFINSOutros", ParamKind::Flag, "0");
  // These columns carry the aliases Consulta selects, in the same order; change both together.
  std::vector<ResultColumn> colunas = {
      {"ORIGEM", ftString, 1},      {"CODIGOESTAB", ftInteger}, {"CODIGOCFOP", ftInteger}, {"CODIGOPESSOA", ftInteger},
      {"CHAVELCTOFIS", ftLargeint}, {"DATALCTOFIS", ftDate},    {"NUMERONF", ftString, 10}};
  for (const char* v : {"VALORCONTABIL", "BASECALCULOICMS", "VALORICMS", "VALORTOTAL", "VALORIPI", "VALORSUBTRIBUT",
                        "VALORDESCONTO", "VALORDESPESA", "VLRFRETE", "VLRSEGURO", "VALORPIS", "VALORCOFINS"})
    colunas.push_back({v, ftFloat});
  DeclareResult("cdsResultado", colunas);
}

TnFisDPGerarBaseCalculoContrPrevid::~TnFisDPGerarBaseCalculoContrPrevid() { --gInstancias; }

int TnFisDPGerarBaseCalculoContrPrevid::Instancias() { return gInstancias; }

void TnFisDPGerarBaseCalculoContrPrevid::Calcular() {
  const int estab = Integer("pCodigoEstab");
  // The CFOPs of the establishment's rules, as integers: nothing of the cursor's text reaches the SQL.
  std::set<int> cfops;
  // Without a configuration cursor the set stays empty, which leads to the query without rows
  // below.
  if (FConfig) {
    const TField* e = FConfig->FieldByName("CODIGOESTAB");
    const TField* c = FConfig->FieldByName("CODIGOCFOP");
    // The loop moves the caller's own cursor. The set sorts and drops repeats: rules for 5102,
    // 5101 and 5102 give "5101, 5102".
    for (FConfig->First(); !FConfig->Eof(); FConfig->Next())
      if (e->AsInteger() == estab) cfops.insert(c->AsInteger());
    // Leaves the borrowed cursor on its first row, not on the row where the caller had it.
    FConfig->First();
  }
  String lista;
  for (int c : cfops) lista += (lista.empty() ? "" : ", ") + IntToStr(c);
  String sql;
  if (!lista.empty()) {
    if (Flag("pEntrada")) sql = Consulta(lctofistotal_internal::kEntradas, lista, Flag("pCarregarPISCOFINSOutros"));
    if (Flag("pSaida")) {
      // The separator is added only when the entries' select is already there, so exits alone
      // still form a valid statement.
      if (!sql.empty()) sql += " union all ";
      sql += Consulta(lctofistotal_internal::kSaidas, lista, Flag("pCarregarPISCOFINSOutros"));
    }
  }
  // No CFOP or no side chosen: "0" keeps the in list valid and "1 = 0" rejects every row, so
  // cdsResultado is still loaded, but empty.
  if (sql.empty()) sql = Consulta(lctofistotal_internal::kEntradas, "0", false) + " and 1 = 0";
  // The outer select lets one order by cover both sides. The values follow the order in which the
  // parameter names first appear in the SQL, although each name recurs in later subqueries.
  LoadQuery("cdsResultado", "select * from (" + sql + ") T order by ORIGEM, CODIGOESTAB, CODIGOCFOP, CHAVELCTOFIS",
            VarArrayOf({Integer("pCodigoEmpresa"), estab, Date("pDataInicial"), Date("pDataFinal")}));
}

namespace {
TComponent* Criar(TComponent* owner) { return new TnFisDPGerarBaseCalculoContrPrevid(owner); }
// The comma expression yields true after the call, so initialising this constant is what registers
// the module.
const bool kRegistrado = (Nutilform::RegisterModule("TnFisDPGerarBaseCalculoContrPrevid", Criar), true);
}  // namespace
