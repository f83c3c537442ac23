// The net billing by party kind over December to February: sales to a company and to an individual, their
// returns by the built-in return CFOPs or by the configured lists, a month of returns only, a company without
// billing, and a configured return list left empty (no returns).
#include "reports/listings/common/testing/BillingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Checks the net billing report against a small set of documents for company 1, while company 2
// stays without any. Run adds the common period and companies to each case's parameters and prints
// the report; the tests then compare its section 11 lines, messages, exceptions and panel state.
// The suite runs once for each database backend named at the end.
class BillingTotalByParty : public listingtest::BillingTest {
 protected:
  void SetUp() override {
    BillingTest::SetUp();
    if (IsSkipped()) return;
    // Party 20 is of kind 2 and party 21 of kind 1, which is what separates the two pTipoPessoa
    // cases. Party 21 trades with establishment 2, except for the 1949 entry.
    Documento("SAI", 1, 1, 20, "2025-12-05", 5102, 300);
    Documento("SAI", 1, 1, 20, "2026-01-05", 5102, 1000);
    Documento("SAI", 1, 2, 21, "2026-01-06", 5405, 500);
    Documento("ENT", 1, 1, 20, "2026-01-20", 1202, 200);
    Documento("ENT", 1, 2, 21, "2026-01-21", 2411, 100);
    // CFOP 1949 is not among the built-in return codes, so these 50 count only when a configured
    // list names it.
    Documento("ENT", 1, 1, 21, "2026-01-22", 1949, 50);
    Documento("ENT", 1, 1, 20, "2026-02-10", 1202, 900);
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    // The defaults go in front so that a case can override them with a later entry of the same
    // name, as the "1" for pCodigoEmpresa does. The mid-month dates show that whole months are
    // taken: the sale of 05/12 counts although the period starts on 10/12.
    values.insert(values.begin(),
                  {{"pCodigoEmpresa", "1-2"}, {"pCompetInicial", "10/12/2025"}, {"pCompetFinal", "02/02/2026"}});
    return Print("BillingTotalByParty", values);
  }
};

// January by default is 1000 + 500 - 200 - 100 = 1200. With the configured lists it is 1000 from
// 5102 less 50 and 100 from 1949 and 2411, which gives 850.
TEST_P(BillingTotalByParty, BillingLessReturnsPerMonth) {
  const struct {
    Values Params;
    Lista Empresa1;
  } casos[] = {
      {{}, {"DEZEMBRO|2025|300,00", "JANEIRO|2026|1.200,00", "FEVEREIRO|2026|0,00"}},
      {{{"pTipoPessoa", "1"}}, {"DEZEMBRO|2025|0,00", "JANEIRO|2026|400,00", "FEVEREIRO|2026|0,00"}},
      {{{"pTipoPessoa", "2"}}, {"DEZEMBRO|2025|300,00", "JANEIRO|2026|800,00", "FEVEREIRO|2026|0,00"}},
      {{{"pCodigoEstab", "2"}}, {"DEZEMBRO|2025|0,00", "JANEIRO|2026|400,00", "FEVEREIRO|2026|0,00"}},
      {{{"pConfigFaturamento", "1"}, {"pFatCFOPReceita", "5102"}, {"pFatCFOPDeducao", "1949;2411"}},
       {"DEZEMBRO|2025|300,00", "JANEIRO|2026|850,00", "FEVEREIRO|2026|0,00"}},
      // An empty list of return CFOPs takes nothing off.
      {{{"pConfigFaturamento", "1"}, {"pFatCFOPDeducao", ""}},
       {"DEZEMBRO|2025|300,00", "JANEIRO|2026|1.500,00", "FEVEREIRO|2026|0,00"}},
  };
  for (const auto& c : casos) {
    auto r = Run(c.Params);
    Lista linhas = r->Linhas(11, {"etiTextoMes", "etiTextoAno", "etiValor"});
    ASSERT_EQ(linhas.size(), 6u);
    // The first three lines belong to company 1 and the last three to company 2, which prints its
    // months at zero.
    EXPECT_EQ(Lista(linhas.begin(), linhas.begin() + 3), c.Empresa1);
    EXPECT_EQ(Lista(linhas.begin() + 3, linhas.end()),
              (Lista{"DEZEMBRO|2025|0,00", "JANEIRO|2026|0,00", "FEVEREIRO|2026|0,00"}));
  }
}

TEST_P(BillingTotalByParty, OneListPerCompanyAndItsSignatures) {
  auto r = Run({{"pCodigoEmpresa", "1"}, {"pAssinCont", "1"}});
  EXPECT_EQ(r->Sections(11).size(), 3u);
  EXPECT_EQ(r->Mensagens(), Lista{"Empresa: 0001 EMPRESA 1 LTDA - Contador não cadastrado."});
  // March as the start lies after the default end in February.
  EXPECT_THROW(Run({{"pCompetInicial", "01/03/2026"}}), Exception);
  // A stray quote in a configured list must raise an exception.
  EXPECT_THROW(Run({{"pConfigFaturamento", "1"}, {"pFatCFOPDeducao", "1202'"}}), Exception);
  booktest::Painel p("BillingTotalByParty");
  p.Mudar("pConfigFaturamento", "1");
  EXPECT_TRUE(p.Habilitado("pFatCFOPDeducao"));
  p.Mudar("pConfigFaturamento", "0");
  EXPECT_FALSE(p.Habilitado("pFatCFOPReceita"));
}

INSTANTIATE_TEST_SUITE_P(Backends, BillingTotalByParty, ::testing::Values("sqlite", "pg"));

}  // namespace
