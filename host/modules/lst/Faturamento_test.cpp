// The billing modules on a fixture month: sales, a service, an exit that is no billing, a cancelled sale, purchases
// and a return, paid in different ways, in two establishments, to individuals and companies.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

using Linhas = std::vector<String>;

// Checks the totals of four billing and purchase modules against notes inserted by hand, once per
// database backend. SetUp fills parties, operation codes and notes before each test; Executar then
// creates a module by name, sets its inputs, runs it and turns the result into text lines to
// compare. The modules are handed only their inputs and find the notes in the database, so the
// expected figures can be worked out from the inserted rows. A note is counted through the codes
// its CFOP carries in OPERACAOFISFAT, except where a list of CFOPs is asked for.
class BillingModules : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    // GTEST_SKIP returns from SetUp, and GoogleTest then leaves out the test body, so a backend
    // that is not configured never meets the null db.
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set";
    // TIPOINSCR is what pTipoPessoa selects on: 1 leaves party 10 alone, 2 leaves parties 20 and
    // 30.
    db->Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values "
        "(10, 'ANA', 1, '0', '0', 'SP'), (20, 'BETA LTDA', 2, '0', '1', 'SP'), (30, 'GAMA SA', 2, '0', '1', 'SP');");
    // OPERACAOFISFAT holds the codes a CFOP is totalled under, parted by semicolons, so a 5102
    // note adds its full value to both 501 and 502. 5949 and 1202 have null and count under no
    // code. The rows are per establishment: 6102 exists in establishment 2 only, where exit 3 uses
    // it. The strings bring their own quotes because they are pasted into the statement as they
    // stand.
    for (const auto& [estab, cfop, codigos] :
         {std::tuple{1, 5102, "'501;502'"}, std::tuple{1, 5949, "null"}, std::tuple{2, 6102, "'501'"},
          std::tuple{1, 5933, "'501;503'"}, std::tuple{1, 1102, "'504'"}, std::tuple{1, 1101, "'505'"},
          std::tuple{1, 1202, "null"}})
      db->Exec(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, OPERACAOFISFAT) values "
          "(1, " +
          IntToStr(estab) + ", " + IntToStr(cfop) + ", 'CFOP', 0, " + codigos + ");");
    // Exits 1, 2, 3 and 5 make up January's billing of 650 (100 + 200 + 300 + 50). The others must
    // stay out of it: 4 has a CFOP without a code, 6 is cancelled and 7 is dated the day after the
    // period ends. Pagto is pasted without quotes, so that "null" becomes an SQL null.
    const struct {
      const char* Lado;
      int Chave, Pessoa, Estab;
      const char *Data, *Pagto, *Cancelada;
      int Cfop;
      double Valor;
    } docs[] = {
        {"SAI", 1, 10, 1, "2026-01-05", "0", "0", 5102, 100},    {"SAI", 2, 20, 1, "2026-01-10", "1", "0", 5102, 200},
        {"SAI", 3, 20, 2, "2026-01-15", "null", "0", 6102, 300}, {"SAI", 4, 30, 1, "2026-01-20", "1", "0", 5949, 400},
        {"SAI", 5, 30, 1, "2026-01-25", "0", "0", 5933, 50},     {"SAI", 6, 10, 1, "2026-01-26", "0", "1", 5102, 999},
        {"SAI", 7, 10, 1, "2026-02-01", "0", "0", 5102, 1000},   {"ENT", 1, 30, 1, "2026-01-03", "0", "0", 1102, 70},
        {"ENT", 2, 20, 1, "2026-01-04", "2", "0", 1101, 30},     {"ENT", 3, 10, 1, "2026-01-05", "0", "0", 1202, 40}};
    for (const auto& d : docs) {
      // Lado completes the table and key names (LCTOFISSAI with CHAVELCTOFISSAI), so exits and
      // entries can both number from 1.
      const String lado = d.Lado, k = IntToStr(d.Chave);
      // CONTRIBUINTE is added for exits alone, and last in both the column list and the values,
      // which keeps the two aligned. The amounts are whole numbers, so no decimal separator gets
      // into the SQL.
      db->Exec("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA, "
               "INDPAGTO" +
               (lado == "SAI" ? ", CONTRIBUINTE" : "") + ") values (1, " + k + ", " + IntToStr(d.Estab) + ", " +
               IntToStr(d.Pessoa) + ", 'SP', '" + d.Data + "', " + k + ", 'NF', " + FloatToStr(d.Valor) + ", '" +
               d.Cancelada + "', " + d.Pagto + (lado == "SAI" ? ", '1'" : "") + ");");
      // The ICMS line carries the amount; an IPI line of the same CFOP must not add it twice.
      for (int tipo : {1, 10})
        db->Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
                 ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
                 "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (1, " +
                 k + ", " + IntToStr(d.Cfop) + ", " + IntToStr(tipo) + ", 0, " + IntToStr(d.Estab) + ", '" + d.Data +
                 "', " + FloatToStr(d.Valor) + ", 0, 0, 0, 0, 0);");
    }
  }

  // The rows of the module's result as "column|column".
  static Linhas Executar(const char* modulo, const char* resultado,
                         std::initializer_list<std::pair<const char*, const char*>> params) {
    // c owns the module, so the rows are copied out as text before it is freed on return.
    std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo(modulo));
    auto* m = As<TnDMPowerParam>(c.get());
    m->Params()->Param("pCodigoEmpresa")->SetValue("1");
    m->Params()->Param("pDataInicial")->SetAsDate(StrToDate("01/01/2026"));
    m->Params()->Param("pDataFinal")->SetValue("31/01/2026");
    // Applied last, so a case can replace the common inputs above as well as add its own.
    for (const auto& [n, v] : params) m->Params()->Param(n)->SetValue(v);
    m->Executar();
    TnClientDataSet* ds = Nutildb::CDS(m->FindComponent(resultado));
    Linhas out;
    // Columns are read by position: first the key (a code or a party), then the total. Another
    // column order in a module's result would break these comparisons.
    for (ds->First(); !ds->Eof(); ds->Next())
      out.push_back(ds->Fields(0)->AsString() + "|" + FormatFloat("0.00", ds->Fields(1)->AsFloat()));
    return out;
  }

  std::unique_ptr<fixture::TestDatabase> db;
};

// Form 0 sums exits 1 and 5 into 501 (100 + 50), and gives 100 for 502, 50 for 503 and entry 1's
// 70 for 504. Form 1 shows exit 2 alone, as exit 4's 400 has no code. Form 2 also takes the notes
// whose INDPAGTO is null, which is how exit 3's 300 stands beside entry 2's 30.
TEST_P(BillingModules, TotalsPerCodeAndPaymentForm) {
  const struct {
    const char *Estab, *Forma;
    Linhas Totais;
  } casos[] = {{"", "0", {"501|150,00", "502|100,00", "503|50,00", "504|70,00"}},
               {"", "1", {"501|200,00", "502|200,00"}},
               {"", "2", {"501|300,00", "505|30,00"}},
               {"1", "2", {"505|30,00"}},
               {"2;3", "2", {"501|300,00"}}};
  for (const auto& c : casos)
    EXPECT_EQ(Executar("TnFisDPGerarTotalCFOP", "nClientDataSet", {{"pCodigoEstab", c.Estab}, {"pIndPagto", c.Forma}}),
              c.Totais)
        << c.Estab << "/" << c.Forma;
  // Text that would alter the query's condition if it were pasted in must raise an Exception
  // instead of giving totals.
  EXPECT_THROW(Executar("TnFisDPGerarTotalCFOP", "nClientDataSet", {{"pIndPagto", "0 or 1=1"}}), Exception);
  EXPECT_THROW(Executar("TnFisDPGerarTotalCFOP", "nClientDataSet", {{"pCodigoEstab", "1) or (1=1"}}), Exception);
}

// Without a selection party 20 gets exits 2 and 3 (200 + 300 = 500) and party 30 only exit 5's 50;
// type 507 gives the same. A CFOP list takes the place of the choice by code: 5949 has none, yet
// party 30 then shows its 400. Entry 3, under 1202 without a code, stays out of the purchases, so
// party 10 has no row there.
TEST_P(BillingModules, BillingAndPurchasesPerParty) {
  const struct {
    const char *Modulo, *Resultado;
    std::initializer_list<std::pair<const char*, const char*>> Params;
    Linhas Valores;
  } casos[] = {
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {}, {"10|100,00", "20|500,00", "30|50,00"}},
      {"TnFisDPGerarFaturamentoPessoa",
       "cdsFaturamento",
       {{"pTipoFaturamento", "507"}},
       {"10|100,00", "20|500,00", "30|50,00"}},
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pTipoPessoa", "2"}}, {"20|500,00", "30|50,00"}},
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pTipoPessoa", "1"}}, {"10|100,00"}},
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pTipoFaturamento", "502"}}, {"10|100,00", "20|200,00"}},
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pTipoFaturamento", "503"}}, {"30|50,00"}},
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pCFOP", "5949;6102"}}, {"20|300,00", "30|400,00"}},
      {"TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pCodigoEstab", "2"}}, {"20|300,00"}},
      {"TnFisDPGerarCompraPessoa", "cdsCompra", {}, {"20|30,00", "30|70,00"}},
      {"TnFisDPGerarCompraPessoa", "cdsCompra", {{"pTipoCompra", "504"}}, {"30|70,00"}},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(c.Modulo, c.Resultado, c.Params), c.Valores) << c.Modulo;
  EXPECT_THROW(Executar("TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pTipoFaturamento", "501'"}}), Exception);
  EXPECT_THROW(Executar("TnFisDPGerarFaturamentoPessoa", "cdsFaturamento", {{"pCFOP", "5102 or 1=1"}}), Exception);
}

// The billing of a range counts services by their ISSQN line (once, whether stored as 2, 3 or both) beside the
// goods' ICMS lines.
TEST_P(BillingModules, BillingOfGoodsAndServices) {
  // Note 8 has two lines of 80, under types 2 and 3, and must add 80, not 160; note 9 has type 3
  // alone and must still count. Neither has an ICMS line, unlike exit 5, which has the same CFOP.
  for (const auto& [chave, valor, tipos] :
       {std::tuple{8, 80, std::vector<int>{2, 3}}, std::tuple{9, 20, std::vector<int>{3}}}) {
    const String k = IntToStr(chave);
    db->Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA, CONTRIBUINTE) values (1, " +
        k + ", 1, 30, 'SP', '2026-01-28', " + k + ", 'NFSE', " + IntToStr(valor) + ", '0', '1')");
    for (int tipo : tipos)
      db->Exec(
          "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
          "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
          "VALOREXVALORADICIONAL) values (1, " +
          k + ", 5933, " + IntToStr(tipo) + ", 5, 1, '2026-01-28', " + IntToStr(valor) + ", 0, 0, 0, 0, 0)");
  }
  auto faturado = [](std::initializer_list<std::pair<const char*, const char*>> params) {
    std::unique_ptr<TnDMPowerParam> m(TnDMPowerParam::Criar("TnFisDPGerarFaturamento"));
    TnpqPowerParam* p = m->Params();
    p->Param("pCodigoEmpresa")->SetAsInteger(1);
    p->Param("pDataInicial")->SetAsDate(StrToDate("01/01/2026"));
    p->Param("pDataFinal")->SetAsDate(StrToDate("31/01/2026"));
    for (const auto& [n, v] : params) p->Param(n)->SetValue(v);
    m->Executar();
    return FormatFloat("0.00", m->ResultCursor("cdsFaturamento")->FieldByName("TOTALFATURADO")->AsFloat());
  };
  // SetUp's 650 plus 80 and 20. Establishment 1 lacks exit 3 (750 - 300 = 450), type 503 keeps
  // exit 5 and the two new notes (50 + 80 + 20 = 150), and an establishment without notes gives
  // zero, not an error.
  EXPECT_EQ(faturado({}), "750,00");
  EXPECT_EQ(faturado({{"pCodigoEstab", "1"}}), "450,00");
  EXPECT_EQ(faturado({{"pTipoFaturamento", "503"}}), "150,00");
  EXPECT_EQ(faturado({{"pCodigoEstab", "3"}}), "0,00");
  EXPECT_THROW(faturado({{"pIndexarMoeda", "1"}}), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, BillingModules, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
