// The single professionals' DARM: a document per debit of the tax asked, a page per company only when asked,
// the figures of each row; and the demo's single professional from January to March.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Adds two taxes, 3101 which the tests ask for and 3 which they do not, to show that the report
// filters by tax.
class DarmSingleProfessional : public declaracaotest::DeclarationTest {
 protected:
  DarmSingleProfessional() : DeclarationTest("DarmSingleProfessional") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (3101, 1, 'ISS autônomo'), "
        "(3, 1, 'ISSQN')");
  }
  // Inserts a debit dated the first of the month and due on the 15th of the next: month 3 gives
  // 01/03, a period end of 31/03 and a due date of 15/04. The month must be 1 to 11, because the
  // due date uses mes + 1 in the same year. SEQ is fixed at 1, so debits differ by company,
  // establishment, month or tax. The fine is not filled in.
  void Debito(int empresa, int estab, int mes, double valor, int imposto = 3101, double juros = 0) {
    Exec(
        "insert into DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATAFINAL, DATAVENCIMENTO, VALORDEBITO, PREVVALORJUROS) values (:a, :b, :c, 1, :d, 1, :e, :f, :g, :h)",
        {empresa, estab, EncodeDate(2026, mes, 1), imposto, DateOf(EndOfTheMonth(EncodeDate(2026, mes, 1))),
         EncodeDate(2026, mes + 1, 15), valor, juros});
  }
  // Range and tax are fixed and only the page option varies. The long page keeps page ends caused
  // by a full page out of the trail.
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* individual) {
    return Print({{"pCompetInicial", "01/01/2026"},
                  {"pCompetFinal", "31/03/2026"},
                  {"pImprimirIndividual", individual},
                  {"pReceita", "3101"}},
                 120);
  }
};

// Rows of companies 1, 1, 2, 2 (and a debit of another tax, not listed): a page end before the first row of
// company 2 only with "pImprimirIndividual" 1.
TEST_P(DarmSingleProfessional, PageEndBetweenCompaniesOnlyWhenAsked) {
  Debito(1, 1, 1, 186.5, 3101, 5.6);
  Debito(1, 1, 2, 186.5);
  Debito(2, 1, 1, 90);
  Debito(2, 2, 3, 90);
  // Same company and within the range, so the tax alone keeps it out; otherwise a fifth document
  // of 1.000,00 would appear.
  Debito(1, 1, 3, 1000, 3);
  struct Caso {
    const char* individual;
    Lista trilha;
  };
  // Pages of 120 lines hold the four documents.
  const Caso casos[] = {{"1", {"P", "1", "8", "8", "P", "1", "8", "8"}}, {"0", {"P", "1", "8", "8", "8", "8"}}};
  // The option may change the trail but not the documents, so both cases expect the same four
  // lines.
  for (const Caso& c : casos) {
    auto r = Imprimir(c.individual);
    EXPECT_EQ(r->Trilha(), c.trilha) << c.individual;
    // The first line adds interest to the tax, 186,50 + 5,60 = 192,10. The other debits have no
    // interest, so their total equals the tax.
    EXPECT_EQ(r->Linhas(8, {"darmNome", "pDarmCompetencia", "pDarmVencimento", "pDarmValorTributo", "pDarmValorMora",
                            "pDarmValorTotal"}),
              (Lista{"ESCRITORIO TECNICO LTDA|01/2026|15/02/2026|186,50|5,60|192,10",
                     "ESCRITORIO TECNICO LTDA|02/2026|15/03/2026|186,50|0,00|186,50",
                     "PRESTADORA SUL LTDA|01/2026|15/02/2026|90,00|0,00|90,00",
                     "PRESTADORA SUL LTDA|03/2026|15/04/2026|90,00|0,00|90,00"}))
        << c.individual;
  }
}

TEST_P(DarmSingleProfessional, NoDebitPrintsNothing) {
  // May lies outside the January to March range, so the data set is empty and the print returns at
  // once.
  Debito(1, 1, 5, 186.5);
  auto r = Imprimir("1");
  EXPECT_TRUE(r->Sections(8).empty());
}

// Runs the tests on both database backends, since the same queries must give the same documents on
// each.
INSTANTIATE_TEST_SUITE_P(Backends, DarmSingleProfessional, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

// Works on the demo data instead of rows inserted by the test.
class DarmSingleProfessionalDemo : public declaracaotest::DemoTest {
 protected:
  DarmSingleProfessionalDemo() : DemoTest("DarmSingleProfessional") {}
};

TEST_P(DarmSingleProfessionalDemo, TheOfficesProfessionalFromJanuaryToMarch) {
  // No tax is passed here, unlike in Imprimir above, yet the documents expected are those of tax
  // 3101 alone.
  auto r = Print({{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "31/03/2026"}, {"pImprimirIndividual", "1"}});
  EXPECT_EQ(r->Linhas(8, {"pDarmReceita", "pDarmCompetencia", "pDarmValorTotal"}),
            (Lista{"3101-1|01/2026|195,83", "3101-1|02/2026|186,50", "3101-1|03/2026|186,50"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DarmSingleProfessionalDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
