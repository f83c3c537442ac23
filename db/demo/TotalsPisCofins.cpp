// The demo rows of the PIS/COFINS totals by product: the SPED codes of the credit and debit types, those types on
// the product lines' PIS/COFINS (the entries' credit by rate, the exits' debit by regime), lines without ICMS base
// of a CFOP that already has PIS/COFINS recorded with CST 70 or 73 and nothing to pay (so the per-CFOP sums the
// registers read stay as they were), products in and out of the DACON, one product whose revenue counts by
// quantity, and one CFOP of purpose 5 whose documents the analytic listing leaves out.
#include "db/Database.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

void TotalsPisCofins(TnDMConexao& conn, int /*scale*/) {
  const char* const codigos[][2] = {
      {"4.3.07.101", "Crédito vinculado exclusivamente a receita tributada no mercado interno - alíquota básica"},
      {"4.3.07.102", "Crédito vinculado exclusivamente a receita tributada no mercado interno - alíquotas diferenciadas"},
      {"4.3.10.01", "Contribuição não cumulativa apurada a alíquota básica"},
      {"4.3.11.01", "Contribuição cumulativa apurada a alíquota básica"}};
  for (const auto& [codigo, descricao] : codigos)
    conn.ExecSQL(
        "insert into TABELASPED (CODIGOTABSPED, DESCRTABSPED) select :c, :d from EMPRESA where CODIGOEMPRESA = "
        "(select min(CODIGOEMPRESA) from EMPRESA) and not exists (select 1 from TABELASPED where CODIGOTABSPED = :c2)",
        VarArrayOf({codigo, descricao, codigo}));
  conn.ExecSQL(
      "update LCTOFISENTPISCOFINS set TIPOCREDITO = case when ALIQPIS = 1.65 then '4.3.07.101' else '4.3.07.102' end, "
      "TIPOCREDITOPIS = case when ALIQPIS = 1.65 then '4.3.07.101' else '4.3.07.102' end where TIPOCREDITO is null");
  conn.ExecSQL(
      "update LCTOFISSAIPISCOFINS set TIPODEBITO = case when ALIQPIS = 1.65 then '4.3.10.01' else '4.3.11.01' end, "
      "TIPODEBITOPIS = case when ALIQPIS = 1.65 then '4.3.10.01' else '4.3.11.01' end where TIPODEBITO is null");
  conn.ExecSQL(
      "insert into LCTOFISENTPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOPRODUTO, CODIGOCFOP, CODIGOESTAB, "
      "DATALCTOFIS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, RECEITAPISCOFINS, BASECALCULOPISCOFINS, QUANTIDADE, "
      "ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS, CSTPIS, CSTCOFINS) select LP.CODIGOEMPRESA, LP.CHAVELCTOFISENT, "
      "LP.SEQ, LP.CODIGOPRODUTO, LP.CODIGOCFOP, LP.CODIGOESTAB, LP.DATALCTOFIS, case when LP.SEQ % 2 = 0 then '70' "
      "else '73' end, case when LP.SEQ % 2 = 0 then '70' else '73' end, LP.VALORTOTAL, 0, LP.QUANTIDADE, 0, 0, 0, 0, "
      "'50', '50' from LCTOFISENTPRODUTO LP where LP.BASECALCULOICMS = 0 and LP.VALORTOTAL <> 0 and exists (select 1 "
      "from LCTOFISENTPISCOFINS X where X.CODIGOEMPRESA = LP.CODIGOEMPRESA and X.CHAVELCTOFISENT = "
      "LP.CHAVELCTOFISENT and X.CODIGOCFOP = LP.CODIGOCFOP) and not exists (select 1 from LCTOFISENTPISCOFINS Y "
      "where Y.CODIGOEMPRESA = LP.CODIGOEMPRESA and Y.CHAVELCTOFISENT = LP.CHAVELCTOFISENT and Y.SEQ = LP.SEQ)");
  conn.ExecSQL("update PRODUTO set DACON = case when CODIGOPRODUTO % 2 = 1 then '1' else '0' end where DACON is null");
  conn.ExecSQL(
      "update PRODUTO set DACONTIPORECEITA = 10 where DACONTIPORECEITA is null and CODIGOPRODUTO = (select "
      "min(CODIGOPRODUTO) from PRODUTO P where P.CODIGOEMPRESA = PRODUTO.CODIGOEMPRESA) and CODIGOEMPRESA = 1");
  // Purpose 5 on the CFOP of the first entry of January of company 1 that no other document of the CFOP shares.
  conn.ExecSQL(
      "update CFOP set FINALIDADE = 5 where FINALIDADE is null and CODIGOEMPRESA = 1 and CODIGOCFOP >= 1000 and "
      "CODIGOCFOP < 4000 and (CODIGOESTAB, CODIGOCFOP) in (select C.CODIGOESTAB, C.CODIGOCFOP from LCTOFISENTCFOP C "
      "where C.CODIGOEMPRESA = 1 group by C.CODIGOESTAB, C.CODIGOCFOP having count(distinct C.CHAVELCTOFISENT) = 1 "
      "order by C.CODIGOESTAB, C.CODIGOCFOP limit 1)");
}

}  // namespace fisdb::demo
