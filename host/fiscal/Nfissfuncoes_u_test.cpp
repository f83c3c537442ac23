// Tests of the fiscal helpers and of the dated option objects.
#include "host/fiscal/Nfissfuncoes_u.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/fiscal/Nutilicmsdf_u.h"
#include "host/fiscal/Nutilicmsmt_u.h"
#include "host/fiscal/Nutilicmsmg_u.h"
#include "host/fiscal/Nutilicmspe_u.h"
#include "host/fiscal/Nutilicmsrs_u.h"
#include "host/fiscal/Nutilicmssp_u.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/report/Report.h"
#include "host/util/internal/TestDatabase.h"

using namespace Nfissfuncoes_u;

namespace {

// The dates in these tests are written day first, as in "15/03/2014".
TDateTime D(const char* s) { return StrToDate(s); }

// Builds a list in the order given, unsorted, and hands its ownership to the test.
std::unique_ptr<TStringList> List(std::initializer_list<const char*> items) {
  auto l = std::make_unique<TStringList>();
  for (const char* s : items) l->Add(s);
  return l;
}

// Turns the list into a vector so that one comparison covers both the contents and their order.
std::vector<String> Items(const TStringList& l) { return l.Lines(); }

}  // namespace

// Covers the two lengths that get dots, an input that already has them, and the texts that are
// only trimmed. "51020" has five digits, which fits neither length, so it stays as it is.
TEST(FormatarCFOP, PrintedForms) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"5102", "5.102"},  {" 1102 ", "1.102"}, {"5102001", "5.102.001"},
                        {"5.102", "5.102"}, {"510", "510"},      {"", ""},
                        {"51020", "51020"}};
  for (const Case& c : cases) EXPECT_EQ(FormatarCFOP(String(c.in)), c.out) << c.in;
  EXPECT_EQ(FormatarCFOP(6108), "6.108");
}

TEST(AjustarCFOPcom7para4, ReducesCodesAndKeepsTheIndex) {
  // Runs the same data through an integer and a string code field, because the function writes
  // each type by its own branch.
  for (TFieldType type : {ftInteger, ftString}) {
    TnClientDataSet ds;
    ds.FieldDefs().Add("CODIGOCFOP", type, type == ftString ? 10 : 0);
    ds.FieldDefs().Add("DESCRCFOP", ftString, 40);
    ds.CreateDataSet();
    // The rows are added out of code order and mix 7-digit with 4-digit codes, so both the
    // reduction and the later ordering have something to show.
    for (auto [code, descr] :
         {std::pair{"5102001", "VENDA A"}, {"1102", "COMPRA"}, {"6108002", "VENDA B"}, {"5405", "ST"}}) {
      ds.Append();
      ds.FieldByName("CODIGOCFOP")->SetAsString(code);
      ds.FieldByName("DESCRCFOP")->SetAsString(descr);
      ds.Post();
    }
    // The index is active before the call, which is the case where posting a changed code could
    // move the row during the walk.
    ds.SetIndexFieldNames("CODIGOCFOP");
    AjustarCFOPcom7para4(&ds);
    EXPECT_EQ(ds.GetIndexFieldNames(), "CODIGOCFOP");
    EXPECT_EQ(ds.RecordCount(), 4);
    std::vector<String> codes;
    for (ds.First(); !ds.Eof(); ds.Next()) codes.push_back(ds.FieldByName("CODIGOCFOP")->AsString());
    // The expected order is that of the reduced codes, which shows that the restored index sorts
    // on the new values.
    EXPECT_EQ(codes, (std::vector<String>{"1102", "5102", "5405", "6108"}));
    // The key is given in the field's own type. Finding "VENDA B" under 6108 shows that the index
    // serves the reduced code and that the row kept its other columns.
    ASSERT_TRUE(ds.FindKey({type == ftString ? Variant("6108") : Variant(6108)}));
    EXPECT_EQ(ds.FieldByName("DESCRCFOP")->AsString(), "VENDA B");
  }
  // A null dataset must return before any field is looked up.
  AjustarCFOPcom7para4(nullptr);
}

TEST(CFOPLists, ExportAndFilters) {
  EXPECT_TRUE(EhCFOPExportacao("7101"));
  EXPECT_TRUE(EhCFOPExportacao(7949));
  EXPECT_FALSE(EhCFOPExportacao("5101"));
  // An empty text has no first digit, so the answer is false instead of a read of d[0].
  EXPECT_FALSE(EhCFOPExportacao(""));
  // With highIndex 1 the first two of three codes are used, and the dot of "5.405" is removed
  // before it reaches the SQL.
  EXPECT_EQ(MontarFiltroCFOP({"5102", "5.405", "6102"}, 1, "C.CODIGOCFOP"), "C.CODIGOCFOP in (5102,5405)");
  // The vector type is spelled out because there are two-argument overloads for both String and
  // int lists; an empty braced list would fit either.
  EXPECT_EQ(MontarFiltroCFOP(std::vector<String>{"5102", "6102"}, "CODIGOCFOP"), "CODIGOCFOP in (5102,6102)");
  EXPECT_EQ(MontarFiltroCFOP(std::vector<String>{}, "CODIGOCFOP"), "1 = 0");
  // Brackets and "=" survive the trimming and dot removal, so the digit check throws before a
  // condition is built.
  EXPECT_THROW(MontarFiltroCFOP(std::vector<String>{"5102", "1) or (1=1"}, "CODIGOCFOP"), EConvertError);
  EXPECT_EQ(MontarFiltroOperacao({170001, 170004}), "170001,170004");
  // Unlike the CFOP filter, an empty list gives an empty text and not "1 = 0".
  EXPECT_EQ(MontarFiltroOperacao({}), "");
}

TEST(AgruparListasString, UnionSortedOwnStateFirst) {
  auto a = List({"SP", "RS", "MG"});
  auto b = List({"rs", "BA", "SC"});
  // "rs" is dropped as a duplicate of "RS", so the comparison ignores case and the spelling of the
  // first list stays. The sorted union is BA, MG, RS, SC, SP, from which SC at index 3 moves to
  // the front.
  std::unique_ptr<TStringList> r(AgruparListasString(a.get(), b.get(), "SC"));
  EXPECT_EQ(Items(*r), (std::vector<String>{"SC", "BA", "MG", "RS", "SP"}));
  // "PR" is in neither list, so it is not added and the plain sorted order remains.
  r.reset(AgruparListasString(a.get(), nullptr, "PR"));
  EXPECT_EQ(Items(*r), (std::vector<String>{"MG", "RS", "SP"}));
  r.reset(AgruparListasString(nullptr, nullptr, "SP"));
  EXPECT_EQ(r->Count(), 0);
  // The inputs are not touched.
  EXPECT_EQ(Items(*a), (std::vector<String>{"SP", "RS", "MG"}));
}

// A customer's payment and a supplier's: their own origin types, the supplier's with its party.
TEST(PegarChaveOrigemDup, OriginKeysOfPayments) {
  // The blank in " 2" is trimmed, the key is padded to ten digits, and party -1 leaves the last
  // part out.
  EXPECT_EQ(TnFisFuncoes::PegarChaveOrigemDup("F", 123, " 2", 1, 5, -1), "DR0000000123/2/1/5");
  EXPECT_EQ(TnFisFuncoes::PegarChaveOrigemDup("E", 123, "2", 3, 5, 77), "DP0000000123/2/3/5/77");
}

// The 33 PIS/COFINS tax situations, each "NN - ..." once, in code order.
TEST(LstCSTCxPIS, CodesInOrder) {
  const std::vector<String>& l = Nfissconsts::LstCSTCxPIS();
  // An ASSERT stops the test on a wrong size, before the entries are read.
  ASSERT_EQ(l.size(), 33u);
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].substr(2, 3), " - ") << l[i];
    // A strict comparison of neighbours proves both the order and that no code occurs twice.
    if (i > 0) EXPECT_LT(l[i - 1].substr(0, 2), l[i].substr(0, 2));
  }
}

TEST(EhPeriodoNovaApuracaoDIFALFCP, CutOverDate) {
  EXPECT_FALSE(EhPeriodoNovaApuracaoDIFALFCP(D("01/12/2016")));
  EXPECT_TRUE(EhPeriodoNovaApuracaoDIFALFCP(D("01/01/2017")));
  // The cut-over date is shared by the whole process, so it is saved here and put back at the end;
  // otherwise later tests would see 2020. The checks between are EXPECTs, whose failure does not
  // skip the restore.
  TDateTime old = GetDataNovaApuracaoDIFALFCP();
  SetDataNovaApuracaoDIFALFCP(D("01/07/2020"));
  EXPECT_FALSE(EhPeriodoNovaApuracaoDIFALFCP(D("01/06/2020")));
  // Adding 0.5 to a TDateTime gives noon of the same day, which must still count as the cut-over
  // day.
  EXPECT_TRUE(EhPeriodoNovaApuracaoDIFALFCP(TDateTime(D("01/07/2020").Value + 0.5)));
  SetDataNovaApuracaoDIFALFCP(old);
}

TEST(ColumnStems, MonthAndQuarter) {
  EXPECT_EQ(NomeFieldMesAno(D("15/03/2014")), "Mar2014");
  EXPECT_EQ(NomeFieldMesAno(D("01/02/2026")), "Fev2026");
  EXPECT_EQ(NomeFieldMesAno(D("31/12/2026")), "Dez2026");
  // Month 3 gives (3 - 1) / 3 + 1 = 1, and month 10 below gives 4, the first month of its quarter.
  EXPECT_EQ(NomeFieldTrimestreAno(D("15/03/2014")), "1Tri2014");
  EXPECT_EQ(NomeFieldTrimestreAno(D("01/10/2014")), "4Tri2014");
  EXPECT_EQ(NomeFieldPeriodoIPI(D("16/01/2026"), D("31/01/2026")), "2ª Qui. Jan2026");
  // The last part of February ends on the 28th; it is recognised by its start on the 21st,
  // whatever the end day.
  EXPECT_EQ(NomeFieldPeriodoIPI(D("21/02/2026"), D("28/02/2026")), "3º Dec. Fev2026");
  // Day 1 with end day 31 matches neither the 15-day nor the 10-day part, so the month stands
  // without a prefix.
  EXPECT_EQ(NomeFieldPeriodoIPI(D("01/12/2015"), D("31/12/2015")), "Dez2015");
  EXPECT_EQ(FormatarDuplicataParcela("123", "2"), "123/2");
  EXPECT_EQ(DescricaoTipoEstabelecimento(3), "Centralizador");
  EXPECT_EQ(DescricaoTipoEstabelecimento(4), "");
}

TEST(ReturnCfops, CountsAndTheTaxSubstitutionOnesAmongThem) {
  const std::vector<String>& all = Nfissconsts::LstCFOPDevolucao();
  const std::vector<String>& st = Nfissconsts::LstCFOPDevolucaoSubTribut();
  EXPECT_EQ(all.size(), 87u);
  EXPECT_EQ(st.size(), 12u);
  // A set drops repeated entries, so equal sizes mean that the list has no duplicates.
  EXPECT_EQ(std::set<String>(all.begin(), all.end()).size(), all.size());
  // Each tax substitution code must also be in the full return list.
  for (const String& c : st) EXPECT_NE(std::find(all.begin(), all.end(), c), all.end()) << c;
  for (const String& c : all) EXPECT_NE(String("1235679").find(c[0]), String::npos) << c;
  // The full text fixes both the codes and their order, since the filter keeps the order of the
  // list.
  EXPECT_EQ(MontarFiltroCFOP(st, "C.CODIGOCFOP"),
            "C.CODIGOCFOP in (1410,1411,2410,2411,5410,5411,5412,5413,6410,6411,6412,6413)");
}

// The parameter is the name of the database backend, so each TEST_P of this suite runs once for
// each name given at the instantiation below.
class FiscalDb : public testing::TestWithParam<String> {};

TEST_P(FiscalDb, TotaliserCodesAreComparedWhole) {
  FIXTURE_DB_OR_SKIP(db);
  // "1501" and "5010" contain 501 only as part of a longer code and must not match. "503; 501" and
  // "502,501" check that blanks are ignored and that a comma separates as ";" does.
  const struct {
    const char* Lista;
    bool Tem501;
  } casos[] = {{"501", true}, {"501;503", true}, {"503; 501", true}, {"502,501", true},
               {"1501", false}, {"5010", false}, {"", false},       {"503", false}};
  for (const auto& c : casos) {
    // The select has no table, so it returns one row when the condition holds and none otherwise.
    // The code is passed as a cast to show that an SQL expression works there, not only a literal.
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select 1 as X where " + CondicaoCodigoNaLista(":pLista", "cast(501 as varchar(3))"), VarArrayOf({c.Lista})));
    EXPECT_EQ(!ds->IsEmpty(), c.Tem501) << c.Lista;
  }
}

TEST_P(FiscalDb, BillingCfopCheck) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // 5102 billing with codes, 5949 billing without, 1102 purchases (504, no warning), 1949 not billing with 501, 5910
  // billing without codes but without lines in the period, 6102 of company 2.
  db->Exec(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, FORMAFATURAMENTO, OPERACAOFISFAT) "
      "values (1, 1, 5102, 'Venda', 0, 1, '501;502'), (1, 1, 5949, 'Outras', 0, 1, null), (1, 1, 1102, 'Compra', 0, "
      "0, '504'), (1, 1, 1949, 'Outras entradas', 0, 0, '501'), (1, 1, 5910, 'Bonificação', 0, 1, ' '), (2, 1, 6102, "
      "'Venda', 0, 1, '');");
  // Each CFOP gets one line dated 2026-02-10, in the exit or the entry table. The side completes
  // both the table name and its key column, and the CFOP doubles as the document key.
  for (const auto& [lado, cfop, empresa] : {std::tuple{"SAI", 5102, 1}, std::tuple{"SAI", 5949, 1},
                                             std::tuple{"ENT", 1102, 1}, std::tuple{"ENT", 1949, 1},
                                             std::tuple{"SAI", 6102, 2}})
    db->Exec(String("insert into LCTOFIS") + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (" +
             IntToStr(empresa) + ", " + IntToStr(cfop) + ", " + IntToStr(cfop) +
             ", 1, 0, 1, '2026-02-10', 10, 0, 0, 0, 0, 0);");
  // Runs the check on a fresh report, with the end fixed at 28/02/2026, and returns each message
  // as its kind and its text.
  auto avisos = [](int tipo, const char* empresas, const char* ini) {
    TnrwReport rep;
    ValidarCFOPRelatoriosFaturamento(&rep, tipo, empresas, "", D(ini), D("28/02/2026"));
    std::vector<String> out;
    for (const RunMessage& m : rep.Messages()) out.push_back(IntToStr(m.Kind) + " " + m.Text);
    return out;
  };
  // Both the null list of 5949 and the empty one of 6102 count as missing. 5102 has codes and 5910
  // has no lines, so neither is reported. The company order comes from the query.
  EXPECT_EQ(avisos(0, "", "01/02/2026"),
            (std::vector<String>{"1 Empresa: 0001 - Estab.: 0001 - CFOP 5.949 é de faturamento e não tem código de "
                                 "totalizador (501 a 505).",
                                 "1 Empresa: 0002 - Estab.: 0001 - CFOP 6.102 é de faturamento e não tem código de "
                                 "totalizador (501 a 505)."}));
  // Restricting to company 1 removes 6102 and leaves only 5949.
  EXPECT_EQ(avisos(0, "1", "01/02/2026").size(), 1u);
  // The period now starts the day after the lines were dated, so no CFOP counts as used.
  EXPECT_TRUE(avisos(0, "", "11/02/2026").empty());
  // 1949 is found through its entry line, since both tables are searched. 1102 carries 504, which
  // is outside the codes tested for this kind.
  EXPECT_EQ(avisos(1, "", "01/02/2026"),
            (std::vector<String>{"1 Empresa: 0001 - Estab.: 0001 - CFOP 1.949 não é de faturamento e tem código de "
                                 "totalizador de faturamento (501 a 503)."}));
  // "x" is not a valid company, so the call throws instead of running with part of the list.
  EXPECT_THROW(avisos(0, "1;x", "01/02/2026"), Exception);
}

TEST_P(FiscalDb, ExisteApuracaoPeriodo) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
      "(1, 1, 1, '2026-02-01', '2026-02-28'), (1, 1, 10, '2026-04-01', '2026-04-30');");
  // The first and the last day of the assessed period both belong to it; the day after does not.
  EXPECT_TRUE(ExisteApuracaoPeriodo(1, 1, 1, D("01/02/2026")));
  EXPECT_TRUE(ExisteApuracaoPeriodo(1, 1, 1, D("28/02/2026")));
  EXPECT_FALSE(ExisteApuracaoPeriodo(1, 1, 1, D("01/03/2026")));
  EXPECT_FALSE(ExisteApuracaoPeriodo(1, 2, 1, D("10/02/2026")));
  // Tax type 10 has a period only in April, so the February row of type 1 must not answer for it.
  EXPECT_FALSE(ExisteApuracaoPeriodo(1, 1, 10, D("10/02/2026")));
  // This range shares only the first day with the February period and the next one only the last
  // day; one common day is enough.
  EXPECT_TRUE(ExisteApuracaoPeriodo(1, 1, 1, D("15/01/2026"), D("01/02/2026")));
  EXPECT_TRUE(ExisteApuracaoPeriodo(1, 1, 1, D("28/02/2026"), D("31/03/2026")));
  // Ranges that merely adjoin the period, starting the day after it or ending the day before, do
  // not overlap it.
  EXPECT_FALSE(ExisteApuracaoPeriodo(1, 1, 1, D("01/03/2026"), D("31/03/2026")));
  EXPECT_FALSE(ExisteApuracaoPeriodo(1, 1, 1, D("01/01/2026"), D("31/01/2026")));
}

TEST_P(FiscalDb, OptionsInForceAtTheReferenceDate) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values "
      "(1, 1, '2025-01-01', 2, 1), (1, 1, '2026-03-01', 1, 0), (1, 2, '2020-01-01', 1, 1);"
      "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI) values "
      "(1, 1, '2026-01-01', '1', '1');"
      "insert into OPCAOICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSRS, APURAICMSRS, REGIMEAPURACAO, "
      "CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values (1, 1, '2026-01-01', '1', 2, 221, 3);");
  TnUtilIPI* ipi = Nutilipi_u::ControleIPI();
  // A second call returns the same object, so the keys set through one pointer hold for every user
  // of it.
  EXPECT_EQ(Nutilipi_u::ControleIPI(), ipi);
  ipi->SetCodigoEmpresa(1);
  ipi->SetCodigoEstab(1);
  struct Case {
    const char* date;
    int tipo;
    bool apura;
  };
  // The dates sit on both sides of each change: no row yet gives 0 and false, a row applies from
  // its own date, and it stays in force until the day before the next one.
  for (const Case& c : {Case{"31/12/2024", 0, false}, Case{"01/01/2025", 2, true}, Case{"28/02/2026", 2, true},
                        Case{"01/03/2026", 1, false}}) {
    ipi->SetDataInicial(D(c.date));
    EXPECT_EQ(ipi->GetTipoApuracao(), c.tipo) << c.date;
    EXPECT_EQ(ipi->GetApuraIPI(), c.apura) << c.date;
  }
  ipi->SetCodigoEstab(2);  // a setter drops the cached row
  EXPECT_EQ(ipi->GetTipoApuracao(), 1);
  // The IPI book frees the shared object; the next call makes a new one.
  delete ipi;
  TnUtilIPI* again = Nutilipi_u::ControleIPI();
  // The new object is recognised by its company 0, as the old one held 1. Comparing addresses
  // would prove nothing, because freed memory can be reused.
  EXPECT_EQ(again->CodigoEmpresa(), 0);
  Nutilipi_u::ControleIPIDestroy();

  TnUtilICMSSP* sp = Nutilicmssp_u::ControleICMSSP();
  sp->SetCodigoEmpresa(1);
  sp->SetCodigoEstab(1);
  // One day before the only row there is no option in force, so the flag reads false.
  sp->SetDataOpcao(D("31/12/2025"));
  EXPECT_FALSE(sp->DeduzSTeIPI());
  sp->SetDataOpcao(D("31/01/2026"));
  EXPECT_TRUE(sp->DeduzSTeIPI());
  EXPECT_TRUE(sp->EhOptanteICMSSP());
  Nutilicmssp_u::ControleICMSSPDestroy();

  TnUtilICMSRS* rs = Nutilicmsrs_u::ControleICMSRS();
  rs->SetCodigoEmpresa(1);
  rs->SetCodigoEstab(1);
  rs->SetDataOpcao(D("31/01/2026"));
  EXPECT_EQ(rs->GetCodigoImposto(), 221);
  EXPECT_EQ(rs->GetVariacaoImposto(), 3);
  EXPECT_EQ(rs->GetRegimeApuracao(), 2);
  Nutilicmsrs_u::ControleICMSRSDestroy();
  // Asking again after the destroy creates another object, which is why a second destroy follows.
  EXPECT_NE(Nutilicmsrs_u::ControleICMSRS(), nullptr);
  Nutilicmsrs_u::ControleICMSRSDestroy();
}

TEST_P(FiscalDb, StateOptionsOfTheLaterBooksInForceAtTheReferenceDate) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into OPCAOICMSDF (CODIGOEMPRESA, CODIGOESTAB, DATAICMSDF, APURAICMSDF, REGIMEAPURACAO) values "
      "(1, 5, '2026-01-01', '1', 2), (1, 5, '2026-03-01', '1', 3), (1, 6, '2026-01-01', '1', 1);"
      "insert into OPERACAOFISNORMADF (CODIGOOPERACAOFIS, DATAINICIAL, DESCRNORMA) values "
      "(38010, '2025-01-01', 'Norma antiga'), (38010, '2026-03-15', 'Norma nova');"
      "insert into OPCAOICMSMT (CODIGOEMPRESA, CODIGOESTAB, DATAICMSMT, APURAICMSMT, REGIMEAPURACAO, "
      "PERIODOAPURACAO, APURAFETHAB, CODIGOMOEDAFETHAB) values (1, 8, '2026-01-01', '1', 1, 3, '1', 7), "
      "(1, 8, '2026-07-01', '0', 1, null, null, null);"
      "insert into OPCAOICMSPE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPE, APURAICMSPE, TIPOAPURACAO) values "
      "(1, 14, '2025-01-01', '1', 1), (1, 14, '2026-02-01', '1', 2);"
      "insert into OPCAOICMSMG (CODIGOEMPRESA, CODIGOESTAB, DATAICMSMG, APURAICMSMG, REGIMEESPECIALAUTOMATIZADO) "
      "values (1, 9, '2025-01-01', '1', 1), (1, 9, '2026-03-01', '1', 2), (1, 9, '2026-06-01', '0', null);");

  TnUtilICMSDF* df = Nutilicmsdf_u::ControleICMSDF();
  EXPECT_EQ(Nutilicmsdf_u::ControleICMSDF(), df);
  df->SetCodigoEmpresa(1);
  df->SetCodigoEstab(5);
  // The regime changes on 1 March and the norm on 15 March, each from its own table. On 31/12/2025
  // there is no regime yet, but the norm of January 2025 already applies.
  const struct {
    const char* data;
    int regime;
    const char* norma;
  } casosDF[] = {{"31/12/2025", 0, "Norma antiga"},
                 {"31/01/2026", 2, "Norma antiga"},
                 {"28/02/2026", 2, "Norma antiga"},
                 {"31/03/2026", 3, "Norma nova"}};
  for (const auto& c : casosDF) {
    df->SetDataOpcao(D(c.data));
    EXPECT_EQ(df->GetRegimeApuracao(), c.regime) << c.data;
    EXPECT_EQ(df->GetDescricaoNormaOpeFis(38010), c.norma) << c.data;
    // This operation has no row in the norm table, and the answer is an empty text.
    EXPECT_EQ(df->GetDescricaoNormaOpeFis(38520), "") << c.data;
  }
  // The reference date is still 31/03/2026; changing only the establishment must be enough to read
  // the other row.
  df->SetCodigoEstab(6);
  EXPECT_EQ(df->GetRegimeApuracao(), 1);
  Nutilicmsdf_u::ControleICMSDFDestroy();

  TnUtilICMSMT* mt = Nutilicmsmt_u::ControleICMSMT();
  mt->SetCodigoEmpresa(1);
  mt->SetCodigoEstab(8);
  mt->SetDataFinal(D("31/12/2025"));
  EXPECT_FALSE(mt->EhOptanteICMSMT());
  mt->SetDataFinal(D("30/06/2026"));
  EXPECT_TRUE(mt->EhOptanteICMSMT());
  EXPECT_EQ(mt->GetTipoPeriodoApuracao(), 3);
  EXPECT_TRUE(mt->GetAPURAFETHAB());
  EXPECT_EQ(mt->GetCODIGOMOEDAFETHAB(), 7);
  // The July row switches the option off and holds nulls, which read as false and 0. The values of
  // the January row must not linger.
  mt->SetDataFinal(D("31/07/2026"));
  EXPECT_FALSE(mt->EhOptanteICMSMT());
  EXPECT_FALSE(mt->GetAPURAFETHAB());
  EXPECT_EQ(mt->GetCODIGOMOEDAFETHAB(), 0);
  Nutilicmsmt_u::ControleICMSMTDestroy();

  TnUtilICMSPE* pe = Nutilicmspe_u::ControleICMSPE();
  pe->SetCodigoEmpresa(1);
  pe->SetCodigoEstab(14);
  pe->SetDataOpcao(D("31/01/2026"));
  EXPECT_EQ(pe->GetTipoApuracao(), 1);
  EXPECT_TRUE(pe->EhOptanteICMSPE());
  pe->SetDataOpcao(D("28/02/2026"));
  EXPECT_EQ(pe->GetTipoApuracao(), 2);
  // Clearing the key leaves no option in force, although the establishment had one on the date set
  // before.
  pe->LimparChave();
  EXPECT_EQ(pe->GetTipoApuracao(), 0);
  EXPECT_FALSE(pe->EhOptanteICMSPE());
  delete pe;  // a book that frees it gets a new one
  // Company 0 shows that this is a new object and not the deleted one, which held company 1.
  EXPECT_EQ(Nutilicmspe_u::ControleICMSPE()->CodigoEmpresa(), 0);
  Nutilicmspe_u::ControleICMSPEDestroy();

  // MG: the complete RET (2) from March, no option from June.
  TnUtilICMSMG* mg = Nutilicmsmg_u::ControleICMSMG();
  mg->SetCodigoEmpresa(1);
  mg->SetCodigoEstab(9);
  // The first date is before any row, and the last falls under the June row, whose flag is '0' and
  // whose regime is null, so both give false and 0.
  const std::tuple<const char*, bool, int> casosMG[] = {
      {"31/12/2024", false, 0}, {"28/02/2026", true, 1}, {"01/03/2026", true, 2}, {"30/06/2026", false, 0}};
  for (const auto& [data, optante, regime] : casosMG) {
    mg->SetDataFinal(D(data));
    EXPECT_EQ(mg->EhOptanteICMSMG(), optante) << data;
    EXPECT_EQ(mg->GetRegimeEspecialAutomatizado(), regime) << data;
  }
  Nutilicmsmg_u::ControleICMSMGDestroy();
}

INSTANTIATE_TEST_SUITE_P(Backends, FiscalDb, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

TEST(LstCSTCxIPI, FourteenCodesInOrder) {
  const std::vector<String>& l = Nfissconsts::LstCSTCxIPI();
  ASSERT_EQ(l.size(), 14u);
  EXPECT_EQ(l.front().substr(0, 2), "00");
  // Index 7 pins the place of code 50 within the list, beyond the order check below.
  EXPECT_EQ(l[7], "50 - Saída Tributada");
  EXPECT_EQ(l.back().substr(0, 2), "99");
  for (size_t i = 1; i < l.size(); ++i) EXPECT_LT(l[i - 1].substr(0, 2), l[i].substr(0, 2));
}

TEST(LstCSTCxICMS, EveryOriginWithEverySituation) {
  const std::vector<String>& antes = Nfissconsts::LstCSTCxICMS();
  const std::vector<String>& l = Nfissconsts::LstCSTCxICMS_2013();
  // The sizes are asserted first because std::equal below reads 33 entries of the longer list
  // without checking its end.
  ASSERT_EQ(antes.size(), 33u);
  ASSERT_EQ(l.size(), 99u);
  // The older list must be the beginning of the newer one, entry by entry, so positions in the
  // first 33 mean the same in both.
  EXPECT_TRUE(std::equal(antes.begin(), antes.end(), l.begin()));
  EXPECT_EQ(l.front(), "000 - Nacional - Tributada integralmente");
  // Each origin takes 11 entries (99 / 9), so index 16 = 11 + 5 is the sixth situation of the
  // second origin, whose codes begin with 1.
  EXPECT_EQ(l[16], "141 - Estrangeira - Importação direta - Não tributada");
  EXPECT_EQ(l.back(), "890 - Nacional, importação acima de 70% - Outras");
  for (size_t i = 1; i < l.size(); ++i) EXPECT_LT(l[i - 1].substr(0, 3), l[i].substr(0, 3));
}
