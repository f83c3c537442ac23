// The CFOP complement list on a fixture office: groups by CFOP with the accounting tables of each company, the
// filters by operation, CFOP and description, and the page ends between establishments.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::ListingRun;
using listingtest::Values;

// Checks the CFOP complement list on a few CFOPCOMPL rows spread over two companies. SetUp creates
// the accounting tables and the rows, Run prints the report with optional filters and continuous
// mode, and the tests compare section values, page layout and progress. The data deliberately
// includes a null table code, a code with no table and an establishment without rows. Each test
// runs on both backends.
class CfopComplementList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    // The percent sign in this description lets the filter tests tell a literal % from a wildcard.
    Cfop(1, 1, 5949, "Outra saída - 100% bonificação");
    for (const auto& [e, c, d] :
         {std::tuple{1, 1, "Vendas"}, std::tuple{1, 2, "Vendas com ST"}, std::tuple{2, 1, "Receitas de vendas"}})
      Exec("insert into TABELACTBFIS (CODIGOEMPRESA, CODIGOTABCTBFIS, DESCRTABCTBFIS) values (:e, :c, :d)", {e, c, d});
    // Company 1 establishment 2 has none: it prints nothing.
    Compl(1, 1, 5102, 561, Variant::MakeNull());
    // Inserted after operation 561 on purpose: the expected output lists 560 first, so the order
    // must come from the report.
    Compl(1, 1, 5102, 560, 1);
    // Company 1 has no table 99, so this row covers the code that prints alone.
    Compl(1, 1, 1102, 562, 99);
    Compl(1, 1, 5405, 1400, 2);
    Compl(1, 1, 5949, 560, 1);
    // Table 1 exists in both companies under different names, so this row shows whether the tables
    // are read again when the company changes.
    Compl(2, 1, 5102, 560, 1);
  }
  // The table is a Variant so that a row can carry null instead of a code.
  void Compl(int empresa, int estab, int cfop, int operacao, const Variant& tabela) {
    Exec(
        "insert into CFOPCOMPL (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOOPERACAOFIS, CODIGOTABCTBFIS) values "
        "(:e, :s, :c, :o, :t)",
        {empresa, estab, cfop, operacao, tabela});
  }
  std::unique_ptr<ListingRun> Run(const Values& values = {}, bool continuo = false) {
    return Print("CfopComplementList", values, "", 0, continuo);
  }
};

TEST_P(CfopComplementList, GroupsByCfopWithEachCompanysTables) {
  auto r = Run();
  EXPECT_EQ(
      r->Values(9, "RTexto"),
      (listingtest::Lista{"1.102  Compra para comercialização", "5.102  Venda de mercadoria adquirida de terceiros",
                          "5.405  Venda de mercadoria com ST (substituído)", "5.949  Outra saída - 100% bonificação",
                          "5.102  Venda de mercadoria adquirida de terceiros"}));
  // A code without a table prints nothing, one the company lacks prints alone; company 2 has tables of its own.
  EXPECT_EQ(r->Linhas(10, {"RCodigoOperacao", "RDescrOperacao", "RTabelaContabil"}),
            (listingtest::Lista{"562|Imposto por CFOP|99", "560|Valor contábil por CFOP|1  Vendas",
                                "561|Base de cálculo por CFOP|", "1400|Receita bruta - 100% da venda|2  Vendas com ST",
                                "560|Valor contábil por CFOP|1  Vendas",
                                "560|Valor contábil por CFOP|1  Receitas de vendas"}));
  // No separator before an establishment's first CFOP; the empty establishment 1.2 forces no page end.
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 11 9 10 10 11 9 10 11 9 10 | P2 8 9 10");
  EXPECT_EQ(r->Values(8, "CabEstab"), (listingtest::Lista{"1 - LOJA 1.1", "1 - LOJA 2.1"}));
  // Three progress steps against two printed headers: the establishment without rows is counted
  // too.
  EXPECT_EQ(r->Progressos(), 3);
}

// The same sections print in the same order as in the paged run, but company 2 follows on page 1.
TEST_P(CfopComplementList, ContinuousPrintHasNoPageEnds) {
  EXPECT_EQ(Run({}, true)->Paginas(), "P1 8 9 10 11 9 10 10 11 9 10 11 9 10 9 10");
}

TEST_P(CfopComplementList, FiltersByOperationCfopAndDescription) {
  const struct {
    Values Filtro;
    listingtest::Lista Cfops;
  } casos[] = {
      {{{"pCodigoOperacaoFis", "561-562"}}, {"1.102", "5.102"}},
      {{{"pCodigoCFOP", "5000-5500"}}, {"5.102", "5.405", "5.102"}},
      {{{"pCodigoCFOP", "1102;5949"}, {"pCodigoOperacaoFis", "560"}}, {"5.949"}},
      {{{"pDescricao", "  venda de MERC "}}, {"5.102", "5.405", "5.102"}},
      {{{"pDescricao", "%"}}, {"5.949"}},
      {{{"pDescricao", "100%"}}, {"5.949"}},
      {{{"pDescricao", "_"}}, {}},
      {{{"pDescricao", "d'água"}}, {}},
      {{{"pDescricao", "   "}}, {"1.102", "5.102", "5.405", "5.949", "5.102"}},
  };
  for (const auto& c : casos) {
    auto r = Run(c.Filtro);
    listingtest::Lista cfops;
    // The heading reads like "5.102  Venda...", so cutting at the first space leaves the formatted
    // code.
    for (const String& t : r->Values(9, "RTexto")) cfops.push_back(t.substr(0, t.find(' ')));
    EXPECT_EQ(cfops, c.Cfops) << c.Filtro[0].first << "=" << c.Filtro[0].second;
  }
}

// The list must be rejected with an exception whose message names the filtered column; a run that
// prints normally reaches FAIL.
TEST_P(CfopComplementList, AMalformedListIsRefusedNamingItsColumn) {
  try {
    Run({{"pCodigoCFOP", "5102,x'--"}});
    FAIL() << "a malformed list printed";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("CC.CODIGOCFOP"), String::npos) << e.Message();
  }
}

TEST_P(CfopComplementList, AnEmptyMainDataSetPrintsNothing) {
  // No company 9 is set up, so the main data set comes back empty and not even a progress step is
  // expected.
  auto r = Run({{"pCodigoEmpresa", "9"}});
  EXPECT_TRUE(r->rec.Sections().empty());
  EXPECT_EQ(r->Progressos(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, CfopComplementList, ::testing::Values("sqlite", "pg"));

}  // namespace
