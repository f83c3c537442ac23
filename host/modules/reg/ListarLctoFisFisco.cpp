// "TnFisDPListarLctoFisFisco": the fiscal lines of an establishment's entries and exits over a range, one row
// per document line (CFOP, tax, rate), with the CFOP, operation and state tables and the totals by state and by
// CFOP per day, for the registers and the assessment books. With pEntradaRet and pListarISS the services taken
// with ISSQN withheld come too (origin "C"), one row each.
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Tax types of the document lines.
constexpr int kICMS = 1, kISS = 3, kIPI = 10, kST = 13, kPISCOFINS = 20;

// The texts are spliced into the SQL as identifiers and conditions, so they must stay constants.
// They rely on the aliases of the queries: LC for the line, L for the document and P for the
// party. The totals recognise the exits by comparing the address with kSaida, so a copy of an
// Origin would not be recognised.
struct Origin {
  const char* Letter;  // "A" entries, "B" exits
  const char* Doc;
  const char* Lines;
  const char* Key;
  const char* PisCofins;
  const char* Contribuinte;  // of the line's document or party
  // The lines each register prints: the summaries add up the same ones.
  const char* TotalFilter;
};

// The contributor flag of an entry is read from the party, so a query that uses it must join
// PESSOA. The filter is wrapped in parentheses because it is appended with "and"; without them the
// "or" would let in lines outside the company and period.
const Origin kEntrada{"A",
                      "LCTOFISENT",
                      "LCTOFISENTCFOP",
                      "CHAVELCTOFISENT",
                      "VLCTOFISENTPISCOFINSCFOP",
                      "P.CONTRIBUINTE",
                      "(LC.CODIGOOPERACAOFIS is null or LC.CODIGOOPERACAOFIS = 11404)"};
// For exits the flag is held by the document itself, so it can be read without the PESSOA join.
// The operation range includes both ends, 11396 and 11421, and leaves out 11407.
const Origin kSaida{"B",
                    "LCTOFISSAI",
                    "LCTOFISSAICFOP",
                    "CHAVELCTOFISSAI",
                    "VLCTOFISSAIPISCOFINSCFOP",
                    "L.CONTRIBUINTE",
                    "(LC.CODIGOOPERACAOFIS is null or (LC.CODIGOOPERACAOFIS between 11396 and 11421 and "
                    "LC.CODIGOOPERACAOFIS <> 11407))"};

using Col = TnDMPowerParam::ResultColumn;

// Calcular builds one condition and one array of values and hands them to the text builders below,
// each of which joins a select per origin with "union all". The conditions count on the line table
// being called LC in each of those selects.
class TnFisDPListarLctoFisFisco : public TnDMPowerParam {
 public:
  explicit TnFisDPListarLctoFisFisco(TComponent* owner) : TnDMPowerParam(owner) {
    // Reports read these tables and never write them.
    KeepResultsForNextPass();
    // All of these are off unless given, so a caller has to ask for at least one origin and one
    // tax to get document lines.
    for (const char* p : {"pEntrada", "pSaida", "pEntradaRet", "pSaidaRet", "pListarICMS", "pListarIPI",
                          "pListarSubTribut", "pListarPISCOFINS", "pListarCompl", "pListarISS", "pTotalEstado",
                          "pTotalCFOP", "pListarDadosPessoa", "pAgruparCF", "pGerarChave"})
      DeclareParam(p, ParamKind::Flag, "0");
    DeclareParam("pDetalharIPI");
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    // This one is an answer rather than an input: Calcular sets it to "1" when the selection holds
    // an IPI line.
    DeclareParam("pResultTemIPI", ParamKind::Integer, "0");

    // Shared by the lines and the PIS/COFINS table; PartyColumns supplies the same six columns,
    // and the two must change together.
    const std::vector<Col> party = {{"NomePessoa", ftString, 100},      {"TipoInscr", ftInteger},
                                    {"InscrFederal", ftString, 20},     {"InscrEstad", ftString, 20},
                                    {"SiglaEstadoPessoa", ftString, 2}, {"CodigoMunicPessoa", ftInteger}};
    // SEQ has no counterpart in the select; its name is passed to LoadQuery along with the query.
    // ValorContabil is the CFOP's value within the document, repeated on each of its rows, while
    // ValorContabilCFOP is the value of the single row.
    std::vector<Col> lines = {{"SEQ", ftInteger},
                              {"Origem", ftString, 1},
                              {"CodigoEstab", ftInteger},
                              {"CodigoPessoa", ftInteger},
                              {"SiglaEstado", ftString, 2},
                              {"CodigoMunic", ftInteger},
                              {"DataLctoFis", ftDate},
                              {"DataEmissao", ftDate},
                              {"NumeroNF", ftInteger},
                              {"NumeroNFFinal", ftInteger},
                              {"EspecieNF", ftString, 5},
                              {"SerieNF", ftString, 3},
                              {"SubSerieNF", ftString, 3},
                              {"CodigoCFOP", ftInteger},
                              {"CDMODELO", ftString, 2},
                              {"ValorContabil", ftFloat},
                              {"ValorContabilCFOP", ftFloat},
                              {"BaseImposto", ftFloat},
                              {"AliqImposto", ftFloat},
                              {"ValorImposto", ftFloat},
                              {"IsentasImposto", ftFloat},
                              {"OutrasImposto", ftFloat},
                              {"TipoImposto", ftInteger},
                              {"ComplHist", ftString, 500},
                              {"Contribuinte", ftInteger},
                              {"ContaCtbLivro", ftString, 20},
                              {"VALOREXVALORADICIONAL", ftFloat},
                              {"ChaveLcto", ftFloat},
                              {"Cancelada", ftInteger},
                              {"EmitenteNF", ftString, 1},
                              {"CodigoOperacaoFis", ftInteger}};
    lines.insert(lines.end(), party.begin(), party.end());
    DeclareResult("nClientDataSet", lines);

    DeclareResult("cdsCFOP", {{"CodigoCFOP", ftInteger},
                              {"DescrCFOP", ftString, 100},
                              {"CodigoEstab", ftInteger},
                              {"ContaCtbLivro", ftString, 20}});
    DeclareResult(
        "cdsOperacaoFis",
        {{"CodigoOperacaoFis", ftInteger}, {"DescrOperacaoFis", ftString, 100}, {"CodigoGruOperacaoFis", ftInteger}});
    DeclareResult("cdsEstado", {{"SiglaEstado", ftString, 2}, {"NomeEstado", ftString, 40}});

    // PIS and COFINS stand side by side in one row, so there is no base, rate, exempt or other
    // amount here as there is in nClientDataSet.
    std::vector<Col> pis = {
        {"Origem", ftString, 1},      {"CodigoEstab", ftInteger},   {"CodigoPessoa", ftInteger},
        {"SiglaEstado", ftString, 2}, {"CodigoMunic", ftInteger},   {"DataLctoFis", ftDate},
        {"DataEmissao", ftDate},      {"NumeroNF", ftInteger},      {"EspecieNF", ftString, 5},
        {"SerieNF", ftString, 3},     {"SubSerieNF", ftString, 3},  {"CodigoCFOP", ftInteger},
        {"ValorContabil", ftFloat},   {"ValorPIS", ftFloat},        {"ValorCOFINS", ftFloat},
        {"TipoImposto", ftInteger},   {"ComplHist", ftString, 500}, {"ContaCtbLivro", ftString, 20}};
    pis.insert(pis.end(), party.begin(), party.end());
    DeclareResult("cdsPISCOFINS", pis);

    // The last column is ExVlrAdicional here and VlrExAdicional in cdsTotalCFOP; each query has to
    // supply the name of its own table.
    DeclareResult("cdsTotalEstado", {{"DataLctoFis", ftDate},
                                     {"Origem", ftString, 1},
                                     {"SiglaEstado", ftString, 2},
                                     {"TipoImposto", ftInteger},
                                     {"Contribuinte", ftInteger},
                                     {"ValorContabil", ftFloat},
                                     {"BaseImposto", ftFloat},
                                     {"ValorImposto", ftFloat},
                                     {"IsentasImposto", ftFloat},
                                     {"OutrasImposto", ftFloat},
                                     {"ExVlrAdicional", ftFloat}});
    // CodigoCFOP is text in this table but an integer in nClientDataSet and cdsCFOP, which matters
    // to code that matches rows between them.
    DeclareResult("cdsTotalCFOP", {{"DataLctoFis", ftDate},
                                   {"ORIGEM", ftString, 1},
                                   {"CodigoCFOP", ftString, 10},
                                   {"CodigoEstab", ftInteger},
                                   {"TipoImposto", ftInteger},
                                   {"ValorContabil", ftFloat},
                                   {"BaseImposto", ftFloat},
                                   {"ValorImposto", ftFloat},
                                   {"IsentasImposto", ftFloat},
                                   {"OutrasImposto", ftFloat},
                                   {"VlrExAdicional", ftFloat},
                                   {"ContaCtbLivro", ftString, 20},
                                   {"Contribuinte", ftInteger}});
  }

 protected:
  void Calcular() override {
    // Set before anything else, so that the early return below still leaves a definite answer.
    SetOutput("pResultTemIPI", "0");
    std::vector<const Origin*> origins;
    if (Flag("pEntrada")) origins.push_back(&kEntrada);
    if (Flag("pSaida")) origins.push_back(&kSaida);

    // The values follow the order in which Where names its parameters: company, establishment if
    // given, first date, last date. A change to one needs the same change in the other.
    std::vector<Variant> values{Integer("pCodigoEmpresa")};
    // This flag decides both whether the value is added and whether the SQL names :pCodigoEstab.
    // It is passed on to the builders so that the two cannot disagree.
    bool oneEstab = HasValue("pCodigoEstab");
    if (oneEstab) values.emplace_back(Integer("pCodigoEstab"));
    values.emplace_back(Date("pDataInicial"));
    values.emplace_back(Date("pDataFinal"));
    Variant params = VarArrayOf(values);

    // The tax types asked for; rendered from constants only.
    String taxes;
    // The comma is added only after the first type: with ICMS and IPI asked for, the text becomes
    // "1,10".
    auto addTax = [&](bool on, int t) {
      if (!on) return;
      if (!taxes.empty()) taxes += ",";
      taxes += IntToStr(t);
    };
    // PIS/COFINS is missing from this list because it is read from views of its own into
    // cdsPISCOFINS.
    addTax(Flag("pListarICMS"), kICMS);
    addTax(Flag("pListarISS"), kISS);
    addTax(Flag("pListarIPI"), kIPI);
    addTax(Flag("pListarSubTribut"), kST);

    // Tables the books look codes up in.
    LoadQuery("cdsCFOP",
              String("select CODIGOCFOP, DESCRCFOP, CODIGOESTAB, CONTACTBLIVRO from CFOP where CODIGOEMPRESA = "
                     ":pCodigoEmpresa") +
                  (oneEstab ? " and CODIGOESTAB = :pCodigoEstab" : "") + " order by CODIGOCFOP, CODIGOESTAB",
              oneEstab ? VarArrayOf({values[0], values[1]}) : VarArrayOf({values[0]}));
    LoadQuery("cdsOperacaoFis",
              "select CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS from OPERACAOFIS order by "
              "CODIGOOPERACAOFIS",
              Null);
    LoadQuery("cdsEstado", "select SIGLAESTADO, NOMEESTADO from ESTADO order by SIGLAESTADO", Null);

    // The lookup tables are already loaded at this point, so they are filled even when neither
    // entries nor exits are asked for. A union without branches would not be valid SQL.
    if (origins.empty()) return;

    String where = Where(oneEstab);
    // With no tax chosen the condition would read "in ()", which is not valid SQL, so the lines
    // and both totals are skipped.
    if (!taxes.empty()) {
      String tax = " and LC.TIPOIMPOSTO in (" + taxes + ")";
      // LinesSql gets oneEstab besides the finished condition because the withheld services come
      // from another table and need a condition of their own.
      LoadQuery("nClientDataSet", LinesSql(origins, where + tax, oneEstab), params, "SEQ");
      if (Flag("pTotalEstado")) LoadQuery("cdsTotalEstado", TotalEstadoSql(origins, where + tax), params);
      if (Flag("pTotalCFOP")) LoadQuery("cdsTotalCFOP", TotalCFOPSql(origins, where + tax), params);
    }
    // Outside the block above, so PIS/COFINS can be listed without any other tax.
    if (Flag("pListarPISCOFINS")) LoadQuery("cdsPISCOFINS", PisCofinsSql(origins, oneEstab), params);

    // The search covers the chosen origins whether or not pListarIPI is on, so a book can learn of
    // IPI lines it did not ask to list. The branches name the same parameters in the same order,
    // so the one params array serves here too.
    String ipi;
    for (const Origin* o : origins) {
      if (!ipi.empty()) ipi += " union all ";
      ipi += String("select LC.CODIGOEMPRESA from ") + o->Lines + " LC where " + where +
             " and LC.TIPOIMPOSTO = " + IntToStr(kIPI);
    }
    // One IPI line is enough to know.
    std::unique_ptr<TnClientDataSet> hasIpi(
        Nutildb::ExecutarSQL("select count(*) as QTDE from (" + ipi + " limit 1) T", params));
    // The limit inside the derived table makes the count 0 or 1. The unique_ptr frees the data set
    // on return and also when an exception is raised.
    if (hasIpi->Fields(0)->AsInteger() > 0) SetOutput("pResultTemIPI", "1");
  }

 private:
  // Output names in ORDER BY are ambiguous over joins: order the derived table instead.
  static String Ordered(const String& sql, const char* order) {
    // The order can name only columns that the inner select gives out, under their output names.
    return "select * from (" + sql + ") T order by " + order;
  }

  // The text carries no "where" keyword and opens without "and", so callers put the keyword in
  // front and append further conditions.
  static String Where(bool oneEstab) {
    return String("LC.CODIGOEMPRESA = :pCodigoEmpresa") + (oneEstab ? " and LC.CODIGOESTAB = :pCodigoEstab" : "") +
           " and LC.DATALCTOFIS between :pDataInicial and :pDataFinal";
  }

  // The person and the CFOP join on their keys, so leaving out one a query does not read changes no row.
  static String Joins(const Origin& o, bool pessoa = true, bool cfop = true) {
    // The document join is an inner one, so a line without its document is dropped. The other two
    // are left joins, which keep a line whose party or CFOP is not registered.
    String sql =
        String(" join ") + o.Doc + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." + o.Key + " = LC." + o.Key;
    if (pessoa) sql += " left join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA";
    // The CFOP is matched by establishment as well as company, since its book account may differ
    // between establishments; joining on the code alone would multiply the lines.
    if (cfop)
      sql +=
          " left join CFOP C on C.CODIGOEMPRESA = LC.CODIGOEMPRESA and C.CODIGOESTAB = LC.CODIGOESTAB and "
          "C.CODIGOCFOP = LC.CODIGOCFOP";
    return sql;
  }

  // Without pListarDadosPessoa the columns remain, filled with null, so the branches of a union
  // still match. With it, the query must have PESSOA joined as P.
  String PartyColumns() {
    if (!Flag("pListarDadosPessoa"))
      return "null as NOMEPESSOA, null as TIPOINSCR, null as INSCRFEDERAL, null as INSCRESTAD, null as "
             "SIGLAESTADOPESSOA, null as CODIGOMUNICPESSOA";
    return "P.NOMEPESSOA, P.TIPOINSCR, P.INSCRFEDERAL, P.INSCRESTAD, P.SIGLAESTADO as SIGLAESTADOPESSOA, "
           "P.CODIGOMUNIC as CODIGOMUNICPESSOA";
  }

  // The withheld services, when asked for, form the first branch and the document lines follow. A
  // union matches columns by position, so a column added here must be added at the same place in
  // WithheldTakenSql.
  String LinesSql(const std::vector<const Origin*>& origins, const String& where, bool oneEstab) {
    String complHist = Flag("pListarCompl") ? "L.COMPLHIST" : "null";
    String sql;
    // Both flags are needed. These rows go only into nClientDataSet; the totals by state and by
    // CFOP are taken from document lines alone.
    if (Flag("pEntradaRet") && Flag("pListarISS")) sql = WithheldTakenSql(oneEstab);
    for (const Origin* o : origins) {
      if (!sql.empty()) sql += " union all ";
      // If a CFOP has ICMS rows of 600 at one rate and 400 at another, both rows carry
      // VALORCONTABIL 1000, with VALORCONTABILCFOP 600 and 400. An IPI row of the same CFOP also
      // shows 1000, and a CFOP without ICMS rows shows 0. Summing VALORCONTABIL over the rows
      // would therefore count it repeatedly. The book account of the line takes precedence over
      // the one registered for the CFOP.
      sql += String("select '") + o->Letter +
             "' as ORIGEM, L.CODIGOESTAB, L.CODIGOPESSOA, L.SIGLAESTADO, L.CODIGOMUNIC, L.DATALCTOFIS, "
             "L.DATAEMISSAO, L.NUMERONF, L.NUMERONFFINAL, L.ESPECIENF, L.SERIENF, L.SUBSERIENF, LC.CODIGOCFOP, "
             "L.CDMODELO, " +
             // The registers print one document line per CFOP and total its accounting value once per
             // line, so the value is the CFOP's share of the document (its ICMS rows, every rate).
             "coalesce((select sum(X.VALORCONTABIL) from " + o->Lines +
             " X where X.CODIGOEMPRESA = "
             "LC.CODIGOEMPRESA and X." +
             o->Key + " = LC." + o->Key +
             " and X.CODIGOCFOP = LC.CODIGOCFOP and "
             "X.TIPOIMPOSTO = " +
             IntToStr(kICMS) +
             "), 0) as VALORCONTABIL, "
             "LC.VALORCONTABIL as VALORCONTABILCFOP, LC.BASEIMPOSTO, LC.ALIQIMPOSTO, "
             "LC.VALORIMPOSTO, LC.ISENTASIMPOSTO, LC.OUTRASIMPOSTO, LC.TIPOIMPOSTO, " +
             complHist + " as COMPLHIST, " + o->Contribuinte +
             " as CONTRIBUINTE, coalesce(LC.CONTACTBLIVRO, C.CONTACTBLIVRO) as CONTACTBLIVRO, "
             "LC.VALOREXVALORADICIONAL, L." +
             o->Key + " as CHAVELCTO, L.CANCELADA, L.EMITENTENF, LC.CODIGOOPERACAOFIS, " + PartyColumns() + " from " +
             o->Lines + " LC" + Joins(*o) + " where " + where;
    }
    // The document key comes before the CFOP, so that two documents with the same number, series
    // and party do not have their lines mixed.
    return Ordered(sql,
                   "DATALCTOFIS, ORIGEM, NUMERONF, SERIENF, SUBSERIENF, CODIGOPESSOA, CHAVELCTO, CODIGOCFOP, "
                   "TIPOIMPOSTO, ALIQIMPOSTO");
  }

  // The services taken with ISSQN withheld that have no entry document of their own (same day, party, number,
  // species and series), shaped as a document line of tax kind ISSQN: the withheld base, rate and amount, the
  // number as its last, the series as its sub-series.
  String WithheldTakenSql(bool oneEstab) {
    // A row whose base, rate and amount are all zero or null is left out. The series are compared
    // through coalesce because null never equals null in SQL: without it a service with no series
    // would be listed both as "C" and as an entry. The other columns are compared directly, so a
    // null in one of them finds no entry and the service stays listed.
    return String(
               "select 'C' as ORIGEM, R.CODIGOESTAB, R.CODIGOPESSOA, P.SIGLAESTADO, P.CODIGOMUNIC, R.DATALCTOFIS, "
               "R.DATAEMISSAO, R.NUMERONF, R.NUMERONF as NUMERONFFINAL, R.ESPECIENF, R.SERIENF, R.SERIENF as "
               "SUBSERIENF, R.CODIGOCFOP, null as CDMODELO, R.VALORCONTABIL, R.VALORCONTABIL as VALORCONTABILCFOP, "
               "coalesce(R.BASECALCULOISSQN, 0) as BASEIMPOSTO, coalesce(R.ALIQISSQN, 0) as ALIQIMPOSTO, "
               "coalesce(R.VALORISSQN, 0) as VALORIMPOSTO, 0 as ISENTASIMPOSTO, 0 as OUTRASIMPOSTO, ") +
           IntToStr(kISS) +
           " as TIPOIMPOSTO, null as COMPLHIST, P.CONTRIBUINTE as CONTRIBUINTE, C.CONTACTBLIVRO, 0 as "
           "VALOREXVALORADICIONAL, R.CHAVELCTOFISENTRETIDO as CHAVELCTO, '0' as CANCELADA, '0' as EMITENTENF, null "
           "as CODIGOOPERACAOFIS, " +
           PartyColumns() +
           " from LCTOFISENTRETIDO R left join PESSOA P on P.CODIGOPESSOA = R.CODIGOPESSOA left join CFOP C on "
           "C.CODIGOEMPRESA = R.CODIGOEMPRESA and C.CODIGOESTAB = R.CODIGOESTAB and C.CODIGOCFOP = R.CODIGOCFOP "
           "where R.CODIGOEMPRESA = :pCodigoEmpresa" +
           (oneEstab ? " and R.CODIGOESTAB = :pCodigoEstab" : "") +
           " and R.DATALCTOFIS between :pDataInicial and :pDataFinal and (coalesce(R.BASECALCULOISSQN, 0) <> 0 or "
           "coalesce(R.ALIQISSQN, 0) <> 0 or coalesce(R.VALORISSQN, 0) <> 0) and not exists (select 1 from "
           "LCTOFISENT E where E.CODIGOEMPRESA = R.CODIGOEMPRESA and E.CODIGOESTAB = R.CODIGOESTAB and "
           "E.DATALCTOFIS = R.DATALCTOFIS and E.CODIGOPESSOA = R.CODIGOPESSOA and E.NUMERONF = R.NUMERONF and "
           "E.ESPECIENF = R.ESPECIENF and coalesce(E.SERIENF, '') = coalesce(R.SERIENF, ''))";
  }

  // A line without an operation passes, because a null code matches no row in the subquery; "not
  // in" or an inner join would need separate care for it. LinesSql does not apply these conditions
  // and returns CODIGOOPERACAOFIS with each line instead.
  static String TotalsWhere(const Origin& o, const String& where) {
    return " where " + where + " and " + o.TotalFilter +
           " and not exists (select O.CODIGOOPERACAOFIS from OPERACAOFIS O where O.CODIGOOPERACAOFIS = "
           "LC.CODIGOOPERACAOFIS and O.CODIGOGRUOPERACAOFIS = 24)";
  }

  // The text stops after the last "as " on purpose: the caller must append the alias straight
  // away, EXVLRADICIONAL or VLREXADICIONAL.
  static const char* Amounts() {
    return "sum(LC.VALORCONTABIL) as VALORCONTABIL, sum(LC.BASEIMPOSTO) as BASEIMPOSTO, sum(LC.VALORIMPOSTO) as "
           "VALORIMPOSTO, sum(LC.ISENTASIMPOSTO) as ISENTASIMPOSTO, sum(LC.OUTRASIMPOSTO) as OUTRASIMPOSTO, "
           "sum(LC.VALOREXVALORADICIONAL) as ";
  }

  // The state is the document's, not the party's. Rows are separate per tax type, and the
  // accounting value recurs under each type, so it should not be added across them.
  static String TotalEstadoSql(const std::vector<const Origin*>& origins, const String& where) {
    String sql;
    for (const Origin* o : origins) {
      if (!sql.empty()) sql += " union all ";
      // Only exits are split by contributor. Entries give null, since their flag is in PESSOA,
      // which this query does not join.
      String contrib = o == &kSaida ? o->Contribuinte : "null";
      // The contributor enters the grouping for exits only; for entries it is a constant null and
      // has nothing to group by.
      sql += String("select LC.DATALCTOFIS, '") + o->Letter + "' as ORIGEM, L.SIGLAESTADO, LC.TIPOIMPOSTO, " + contrib +
             " as CONTRIBUINTE, " + Amounts() + "EXVLRADICIONAL from " + o->Lines + " LC" + Joins(*o, false, false) +
             TotalsWhere(*o, where) + " group by LC.DATALCTOFIS, L.SIGLAESTADO, LC.TIPOIMPOSTO" +
             (o == &kSaida ? String(", ") + contrib : String());
    }
    return Ordered(sql, "DATALCTOFIS, ORIGEM, SIGLAESTADO, TIPOIMPOSTO, CONTRIBUINTE");
  }

  // Works like TotalEstadoSql but keeps the CFOP join, which supplies the account when the line
  // has none. The grouping repeats the whole coalesce expression, so lines of one CFOP booked to
  // two accounts give two rows for the day.
  static String TotalCFOPSql(const std::vector<const Origin*>& origins, const String& where) {
    String sql;
    for (const Origin* o : origins) {
      if (!sql.empty()) sql += " union all ";
      String contrib = o == &kSaida ? o->Contribuinte : "null";
      sql += String("select LC.DATALCTOFIS, '") + o->Letter +
             "' as ORIGEM, LC.CODIGOCFOP, LC.CODIGOESTAB, LC.TIPOIMPOSTO, " + Amounts() +
             "VLREXADICIONAL, coalesce(LC.CONTACTBLIVRO, C.CONTACTBLIVRO) as CONTACTBLIVRO, " + contrib +
             " as CONTRIBUINTE from " + o->Lines + " LC" + Joins(*o, false) + TotalsWhere(*o, where) +
             " group by LC.DATALCTOFIS, LC.CODIGOCFOP, LC.CODIGOESTAB, LC.TIPOIMPOSTO, coalesce(LC.CONTACTBLIVRO, "
             "C.CONTACTBLIVRO)" +
             (o == &kSaida ? String(", ") + contrib : String());
    }
    return Ordered(sql, "ORIGEM, CODIGOCFOP, DATALCTOFIS, TIPOIMPOSTO, CODIGOESTAB, CONTACTBLIVRO, CONTRIBUINTE");
  }

  // The view takes the alias LC, so Joins and Where apply unchanged; it must therefore offer the
  // company, establishment, date, CFOP and document key under the same names as the line table. No
  // tax condition is added, and the constant type is written into each row.
  String PisCofinsSql(const std::vector<const Origin*>& origins, bool oneEstab) {
    String complHist = Flag("pListarCompl") ? "L.COMPLHIST" : "null";
    String sql;
    for (const Origin* o : origins) {
      if (!sql.empty()) sql += " union all ";
      // The accounting value still comes from the ICMS rows of the line table and not from the
      // view, so it agrees with the value LinesSql shows for the same document and CFOP. The
      // account is taken from the CFOP alone.
      sql += String("select '") + o->Letter +
             "' as ORIGEM, L.CODIGOESTAB, L.CODIGOPESSOA, L.SIGLAESTADO, L.CODIGOMUNIC, L.DATALCTOFIS, "
             "L.DATAEMISSAO, L.NUMERONF, L.ESPECIENF, L.SERIENF, L.SUBSERIENF, LC.CODIGOCFOP, "
             "coalesce((select sum(X.VALORCONTABIL) from " +
             o->Lines + " X where X.CODIGOEMPRESA = LC.CODIGOEMPRESA and X." + o->Key + " = LC." + o->Key +
             " and X.CODIGOCFOP = LC.CODIGOCFOP and X.TIPOIMPOSTO = " + IntToStr(kICMS) +
             "), 0) as VALORCONTABIL, LC.VALORPIS, LC.VALORCOFINS, " + IntToStr(kPISCOFINS) + " as TIPOIMPOSTO, " +
             complHist + " as COMPLHIST, C.CONTACTBLIVRO, " + PartyColumns() + " from " + o->PisCofins + " LC" +
             Joins(*o) + " where " + Where(oneEstab);
    }
    return Ordered(sql, "DATALCTOFIS, ORIGEM, NUMERONF, SERIENF, CODIGOCFOP");
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPListarLctoFisFisco(owner); }
// The comma expression runs the registration while the program's static objects are initialised
// and then yields true; the constant exists only to trigger that call.
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarLctoFisFisco", Create), true);

}  // namespace
