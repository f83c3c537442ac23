/*
 * Builds the SQL of three yearly grids and folds their rows into lines of twelve monthly amounts.
 * Each query is plain text with named parameters for company, establishment and year, and
 * ValoresConsulta supplies the values for all three. Planilha runs them in the order A, B, C,
 * turns months 1 to 12 into indexes 0 to 11 and adds lines only for a grid that returned rows. It
 * reads A and B by column position and C by column name, so a change to a select list must be
 * matched there.
 */
#include "host/fiscal/StDasSP.h"

#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"

namespace stdassp {

const char* const kTituloB =
    "Imposto recolhido para SP, por contribuinte paulista optante do Simples Nacional, decorrente de operações de "
    "entrada interestadual conforme Artigo 426-A.";
const char* const kTituloC =
    "Imposto recolhido para SP, por contribuinte paulista optante do Simples Nacional, decorrente de operações de "
    "saída interna de mercadorias sujeitas à ST.";

namespace {
String Codigo(int c) { return Nutil::ValorParaSQL(Variant(c), ftInteger); }
}  // namespace

// The text goes inside an "in (...)" list, so the separator is put before each code but the first.
// A code added to the array reaches grid A's query; an empty array would leave "in ()", which is
// not valid SQL.
String CodigosComplemento() {
  static const int codigos[] = {17105, 17130};
  String out;
  for (int c : codigos) out += (out.empty() ? "" : ", ") + IntToStr(c);
  return out;
}

// The joins are inner, so an entry without a complement or without its person does not count. The
// query has no order by: Planilha sorts the states itself.
String SqlGradeA() {
  return "select P.SIGLAESTADO, EXTRACT(MONTH FROM L.DATALCTOFIS) as COMPETENCIA, sum(coalesce(LC.VALORCOMPL, 0)) as "
         "VALOR from LCTOFISENT L join LCTOFISENTCOMPL LC on LC.CODIGOEMPRESA = L.CODIGOEMPRESA and "
         "LC.CHAVELCTOFISENT = L.CHAVELCTOFISENT join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA where "
         "L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and LC.CODIGOOPERACAOFIS in (" +
         CodigosComplemento() +
         ") and EXTRACT(YEAR FROM L.DATALCTOFIS) = :pAno group by P.SIGLAESTADO, EXTRACT(MONTH FROM L.DATALCTOFIS)";
}

// The two parts are joined with union all because a plain union would merge equal rows: a month
// with 100 in each part would count 100 instead of 200. The month can therefore come back twice,
// and the reader has to add the rows up.
String SqlGradeB() {
  return "select EXTRACT(MONTH FROM L.DATALCTOFIS) as COMPETENCIA, sum(coalesce(LST.VALORSUBTRIBUT, 0)) as VALOR from "
         "LCTOFISENT L join LCTOFISENTSUBTRIBUT LST on LST.CODIGOEMPRESA = L.CODIGOEMPRESA and LST.CHAVELCTOFISENT = "
         "L.CHAVELCTOFISENT where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and "
         "LST.CODIGOOPERACAOFIS = " +
         Codigo(11471) +
         " and EXTRACT(YEAR FROM L.DATALCTOFIS) = :pAno group by EXTRACT(MONTH FROM L.DATALCTOFIS) union all select "
         "EXTRACT(MONTH FROM GNR.DATALCTOFIS) as COMPETENCIA, sum(coalesce(GNR.VALORGNRE, 0)) as VALOR from "
         "GNRESTADUAL GNR where GNR.CODIGOEMPRESA = :pCodigoEmpresa and GNR.CODIGOESTAB = :pCodigoEstab and "
         "EXTRACT(YEAR FROM GNR.DATALCTOFIS) = :pAno and GNR.SIGLAESTADOFAVORECIDO = 'SP' group by EXTRACT(MONTH "
         "FROM GNR.DATALCTOFIS)";
}

// The exits drive the result through left joins: a month with entries or credit but no exits gives
// no row. Entries are matched by month alone, since both sides are already limited to one year.
// The credit is not limited by year, so it is matched by year too: a balance of December 2023
// becomes month 1 of 2024.
String SqlGradeC() {
  // Builds the derived table of one side. With lado "SAI" it reads LCTOFISSAI and
  // LCTOFISSAISUBTRIBUT, joined on CHAVELCTOFISSAI; "ENT" gives the entry tables in the same way.
  auto st = [](const char* lado, const char* codigos, const char* coluna) {
    const String l = lado;
    return "(select EXTRACT(MONTH FROM L.DATALCTOFIS) as COMPETENCIA, EXTRACT(YEAR FROM L.DATALCTOFIS) as ANO, "
           "sum(coalesce(LST.VALORSUBTRIBUT, 0)) as " +
           String(coluna) + " from LCTOFIS" + l + " L join LCTOFIS" + l +
           "SUBTRIBUT LST on LST.CODIGOEMPRESA = L.CODIGOEMPRESA and LST.CHAVELCTOFIS" + l + " = L.CHAVELCTOFIS" + l +
           " where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and LST.CODIGOOPERACAOFIS in (" +
           codigos +
           ") and EXTRACT(YEAR FROM L.DATALCTOFIS) = :pAno group by EXTRACT(MONTH FROM L.DATALCTOFIS), EXTRACT(YEAR "
           "FROM L.DATALCTOFIS))";
  };
  // The coalesces are needed because a left join without a match gives Null, which would make the
  // whole difference Null. With exits 1000, entries 300 and credit 200 the debit is 500; with
  // entries 900 it would be -100 and the case turns it into 0.
  const String devido = "S.VALORSAIDAS - (coalesce(E.VALORENTRADAS, 0) + coalesce(C.CREDITOANTERIOR, 0))";
  // The credit of a month counts in the next; the balances of a month by state are added up.
  return "select S.COMPETENCIA, S.ANO, S.VALORSAIDAS, coalesce(E.VALORENTRADAS, 0) as VALORENTRADAS, "
         "coalesce(C.CREDITOANTERIOR, 0) as CREDITOANTERIOR, case when " +
         devido + " < 0 then 0 else " + devido + " end as VALORDEBITO from " + st("SAI", "11402", "VALORSAIDAS") +
         " S left join " + st("ENT", "11404, 11407", "VALORENTRADAS") +
         " E on E.COMPETENCIA = S.COMPETENCIA left join (select case when EXTRACT(MONTH FROM TST.DATAINICIAL) = 12 "
         "then 1 else EXTRACT(MONTH FROM TST.DATAINICIAL) + 1 end as COMPETENCIA, case when EXTRACT(MONTH FROM "
         "TST.DATAINICIAL) = 12 then EXTRACT(YEAR FROM TST.DATAINICIAL) + 1 else EXTRACT(YEAR FROM TST.DATAINICIAL) "
         "end as ANO, sum(TST.VALORTOTAL) as CREDITOANTERIOR from TOTALSUBTRIBUT TST where TST.CODIGOEMPRESA = "
         ":pCodigoEmpresa and TST.CODIGOESTAB = :pCodigoEstab and TST.CODIGOOPERACAOFIS = " +
         Codigo(1014) +
         " group by EXTRACT(MONTH FROM TST.DATAINICIAL), EXTRACT(YEAR FROM TST.DATAINICIAL)) C on C.COMPETENCIA = "
         "S.COMPETENCIA and C.ANO = S.ANO order by S.ANO, S.COMPETENCIA";
}

// The array carries no names, so the order matters: company, establishment, year is also the order
// in which the parameters first appear in each query.
Variant ValoresConsulta(int empresa, int estab, int ano) { return VarArrayOf({empresa, estab, ano}); }

std::vector<Linha> Planilha(int empresa, int estab, int ano) {
  std::vector<Linha> out;
  const Variant valores = ValoresConsulta(empresa, estab, ano);
  auto mes = [](TField* f) { return f->AsInteger() - 1; };
  {
    std::unique_ptr<TnClientDataSet> a(Nutildb::ExecutarSQL(SqlGradeA(), valores));
    std::map<String, Linha> porUf;
    for (a->First(); !a->Eof(); a->Next()) {
      const int m = mes(a->Fields(1));
      // The first row of a state creates its line with twelve zeros, so months without a row stay
      // 0.
      Linha& l = porUf[a->Fields(0)->AsString()];
      l.Grade = "A";
      l.Titulo = a->Fields(0)->AsString();
      if (m >= 0 && m < 12) l.Meses[static_cast<size_t>(m)] = a->Fields(2)->AsFloat();
    }
    // Without this test an empty grid would still print a "Total" line of zeros.
    if (!porUf.empty()) {
      Linha total{"A", "Total", {}};
      for (auto& [uf, l] : porUf) {
        // January with 100 in one state and 50 in another gives 150 in the total's first month.
        for (size_t i = 0; i < 12; ++i) total.Meses[i] += l.Meses[i];
        out.push_back(l);
      }
      out.push_back(total);
    }
  }
  {
    std::unique_ptr<TnClientDataSet> b(Nutildb::ExecutarSQL(SqlGradeB(), valores));
    if (!b->IsEmpty()) {
      Linha l{"B", kTituloB, {}};
      for (b->First(); !b->Eof(); b->Next()) {
        const int m = mes(b->Fields(0));
        // Adds instead of assigning, because the entries and the GNRE each bring their own row for
        // the same month.
        if (m >= 0 && m < 12) l.Meses[static_cast<size_t>(m)] += b->Fields(1)->AsFloat();
      }
      out.push_back(l);
    }
  }
  {
    std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(SqlGradeC(), valores));
    if (!c->IsEmpty()) {
      Linha l{"C", kTituloC, {}};
      for (c->First(); !c->Eof(); c->Next()) {
        const int m = mes(c->FieldByName("COMPETENCIA"));
        // Assigning is enough here: the exits are grouped by month within one year, and each join
        // adds at most one row to a month.
        if (m >= 0 && m < 12) l.Meses[static_cast<size_t>(m)] = c->FieldByName("VALORDEBITO")->AsFloat();
      }
      out.push_back(l);
    }
  }
  return out;
}

}  // namespace stdassp
