// The billing statements' month query, built with literals: the company and dates are values of the run, the
// filter comes from Nutilinclusao, which refuses any text that is not a list or range of codes.
#include "reports/listings/common/Billing.h"

#include "host/data/Nutil.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/BaseDll.h"
#include "host/rtl/DateUtils.h"

namespace listings {

// Prepares what the billing statements need for their receipts: a checked range of dates, the
// months in it, the conditions on codes and establishments, and the text of the query.
// LerCompetencia moves the end of the range to the end of its month, and Meses then steps through
// it month by month. The text from BillingFilter goes unchanged into each select that
// BillingReceiptsSql joins, so it has to carry its own leading "and".
void LerCompetencia(TnrwBaseDll& report, TDateTime& inicial, TDateTime& final) {
  inicial = StrToDateDef(Trim(report.RepParam("pCompetInicial")), TDateTime(0));
  if (inicial.Value == 0) throw Exception("Data inicial inválida.");
  const TDateTime fim = StrToDateDef(Trim(report.RepParam("pCompetFinal")), TDateTime(0));
  if (fim.Value == 0) throw Exception("Data final inválida.");
  final = EndOfTheMonth(fim);
  if (inicial > final) throw Exception("Data inicial deve ser inferior a data final.");
  report.RepParam("pCompetFinal", DateToStr(final));
}

void ValidarCfops(TnrwBaseDll& report, const String& empresas, const String& estabs, TDateTime inicial,
                  TDateTime final) {
  for (int tipo : {0, 1})
    Nfissfuncoes_u::ValidarCFOPRelatoriosFaturamento(report.Rep(), tipo, empresas, estabs, inicial, final);
}

std::vector<TDateTime> Meses(TDateTime inicial, TDateTime final) {
  std::vector<TDateTime> out;
  // Starting from the first day keeps every step on a first day; from 31/01 a step of one month
  // would land on the last day of February. A range from 15/01 to 31/03 gives 01/01, 01/02 and
  // 01/03.
  for (TDateTime m = StartOfTheMonth(inicial); m <= final; m = IncMonth(m, 1)) out.push_back(m);
  return out;
}

String BillingFilter(const std::vector<int>& codes, const String& estabs) {
  String list;
  // Codes 3 and 5 become the list text 3;5.
  for (int c : codes) list += (list.empty() ? "" : ";") + IntToStr(c);
  String out = Nutilinclusao::FilterInterval({"CODIGOOPERACAOFIS"}, list, {1}, true, ftInteger);
  // Blank establishments add no condition, so the query then covers all those of the company.
  if (!Trim(estabs).empty()) out += Nutilinclusao::FilterInterval({"CODIGOESTAB"}, Trim(estabs), {1}, true, ftInteger);
  return out;
}

String BillingReceiptsSql(int company, TDateTime start, TDateTime end, const String& filter,
                          const BillingSources& sources) {
  const String empresa = Nutil::ValorParaSQL(Variant(company), ftInteger);
  const String periodo =
      " between " + Nutil::ValorParaSQL(Variant(start), ftDate) + " and " + Nutil::ValorParaSQL(Variant(end), ftDate);
  const String codigo =
      Nfissfuncoes_u::CondicaoCodigoNaLista("E.FORMAFATURAMENTO", "cast(O.CODIGOOPERACAOFIS as varchar(3))");
  // The date is selected twice, as start and as end, to give the four columns of the TOTALCFOP
  // select; the union needs the same number in each part.
  auto efd = [&](const char* tabela, const char* data, const String& soma, const String& extra) {
    return String(" select E.") + data + ", E." + data + ", O.CODIGOOPERACAOFIS, " + soma +
           " SOMA from OPERACAOFIS O join " + tabela + " E on " + codigo + " where E.CODIGOEMPRESA = " + empresa +
           " and E." + data + periodo + extra + filter + " group by E." + data + ", O.CODIGOOPERACAOFIS";
  };
  std::vector<String> selects;
  if (sources.AssessmentTotals)
    selects.push_back(
        " select DATAINICIAL, DATAFINAL, CODIGOOPERACAOFIS, cast(sum(VALORTOTAL) as numeric(14, 2)) SOMA from "
        "TOTALCFOP where CODIGOEMPRESA = " +
        empresa + " and DATAINICIAL" + periodo + filter + " group by DATAINICIAL, DATAFINAL, CODIGOOPERACAOFIS");
  selects.push_back(efd("EFDF100DEMAISDOC", "DATALCTOFIS", "cast(sum(E.VALOROPER) as numeric(14, 2))", ""));
  selects.push_back(efd("EFDUNIDIMOBVENDIDA", "COMPRECEB", "cast(sum(E.VLTOTREC) as numeric(14, 2))", ""));
  selects.push_back(efd("EFDINCORPIMOBRET", "DATALCTOFIS", "cast(sum(E.RECRECEBRET) as numeric(14, 2))", ""));
  if (sources.SpecialRegime) {
    selects.push_back(
        efd("EFDRETINCORPIMOBI", "DATALCTOFIS", "cast(sum(E.RECRECEBRET) as numeric(14, 2))", " and E.INDOPER = 0"));
    // Kept as a separate select with negative sums: 100 with INDOPER 0 and 30 with INDOPER 1 on
    // one day give two rows, 100 and -30.
    selects.push_back(efd("EFDRETINCORPIMOBI", "DATALCTOFIS", "cast(sum(E.RECRECEBRET) as numeric(14, 2)) * -1",
                          " and E.INDOPER = 1"));
  }
  String sql;
  // A plain union would drop one of two equal rows, and two sources may well have the same date,
  // code and value.
  for (const String& s : selects) sql += (sql.empty() ? "" : " union all") + s;
  // Ordered by position because the date columns have different names in the joined selects.
  return sql + " order by 1, 2, 3";
}

}  // namespace listings
