// The TO ICMS assessment book on a small fixture database (SQLite, and PostgreSQL when FISREP_TEST_PG is set): its
// quadros picked by code lists in the column of the period's first month, its state debits by key, period and tax,
// its movement's subtotal label and its letter-spaced ST titles.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookTOTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookTOTest()
      : StateBookTest("IcmsAssessmentBookTO", {"TO", "Tocantins", "GO", "Goiás", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL PALMAS", "PMW", "1234567890", "3.1.1", 20}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{170001, "Por saídas com débito do imposto", nullptr},
               {170007, "Por entradas com crédito do imposto", nullptr},
               {170002, "Fora dos quadros", nullptr}});
  }
  void Trimestre() {
    db->Exec("delete from PERIODOAPURADOFIS");
    db->Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (1, 1, "
        "1, '2026-01-01', '2026-03-31')");
  }
};

// A quarter shows in every quadro the column of January, where its totals are stored; a quadro whose codes have
// no rows prints its title block alone, without the closing rule; a code of no list prints nowhere.
TEST_P(IcmsAssessmentBookTOTest, QuadrosByCodeListsInTheColumnOfTheFirstMonth) {
  Trimestre();
  Total(1, 0, 170001, 900);
  Total(1, 0, 170002, 5);
  Total(2, 0, 170001, 11);  // stored on another month: its own column
  Total(1, 0, 170007, 300);
  auto r = Print(Periodo("01/01/2026", "31/03/2026"));
  EXPECT_EQ(r->Quadros(),
            (Lista{"10:Débitos do Imposto", "Descrição||Valor", "Por saídas com débito do imposto||900,00",
                   "10:Créditos dos Imposto", "Descrição||Valor", "Por entradas com crédito do imposto||300,00",
                   "10:Apuração dos Saldos", "Descrição||Valor"}));
  // The rules: under each of the three titles, after the two quadros with lines.
  EXPECT_EQ(r->Sections(12).size(), 5u);
}

// The debits of the period's own dates under 'FI-ICMSTO2022' whose tax is in IMPOSTO, by due date, tax, variation.
TEST_P(IcmsAssessmentBookTOTest, StateDebitsByKeyPeriodAndTax) {
  db->Exec(
      "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 1, 'ICMS'), (1, 3, 'ICMS "
      "FECOEP'), (13, 1, 'ICMS ST')");
  DebitoEstadual("2026-01-31", 1, 1, 3, "FI-ICMSTO2022", 3, "2026-02-20");
  DebitoEstadual("2026-01-31", 2, 1, 1, "FI-ICMSTO2022", 1, "2026-02-20");
  DebitoEstadual("2026-01-31", 3, 13, 1, "FI-ICMSTO2022", 13, "2026-02-09");
  DebitoEstadual("2026-01-31", 4, 1, 9, "FI-ICMSTO2022", 99, "2026-02-01");  // a tax IMPOSTO does not have
  DebitoEstadual("2026-01-31", 5, 1, 1, "TO", 98, "2026-02-01");             // another key
  DebitoEstadual("2026-02-28", 1, 1, 1, "FI-ICMSTO2022", 97, "2026-03-20");  // another period
  auto r = Print(booktest::Jan());
  EXPECT_EQ(r->Values(20, "pNumero"), (Lista{"13", "1", "1"}));
  EXPECT_EQ(r->Values(20, "pValorInf"), (Lista{"13,00", "1,00", "3,00"}));
}

// The state group's subtotal label; ST titles letter-spaced, each followed by a rule.
TEST_P(IcmsAssessmentBookTOTest, SubtotalLabelAndLetterSpacedSTTitles) {
  Saida(1, "2026-01-10", 100);
  db->Exec(
      "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (1010, "
      "'ICMS ST retido', 0), (1100, 'DIFAL devido', 0)");
  db->Exec("insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'TO', 1010, 7)");
  db->Exec("insert into TOTALDIFALFCP values (1, 1, '2026-01-01', '2026-01-31', 'GO', 1100, 5)");
  auto r = Print(booktest::Jan());
  EXPECT_EQ(r->Values(9, "pDescrCFOP")[1], "Total no Estado");
  Lista titulos;
  for (const auto& [p, x] : r->Paginado()) {
    if (!titulos.empty() && titulos.back().back() == '>') titulos.back() += IntToStr(x.Number);
    if (x.Number == 10 && x.Value("pTipoResumo").rfind("I C M S", 0) == 0)
      titulos.push_back(x.Value("pTipoResumo") + " ->");
  }
  EXPECT_EQ(titulos, (Lista{"I C M S  -  S U B S T I T U I Ç Ã O   T R I B U T Á R I A   N O   E S T A D O ->12",
                            "I C M S  -   D I F A L / F C P   O U T R O S   E S T A D O S  -  Goiás ->12"}));
}

// A module that gives no column of the period's first month: the run stops with an error naming the column.
TEST_P(IcmsAssessmentBookTOTest, AMissingMonthColumnIsAnErrorNamingIt) {
  static const quadro::Modulo* real = nullptr;
  static quadro::Modulo semMeses;
  {
    std::unique_ptr<TComponent> m(Nutilform::CriarDMNovo("TnFisDPGerarICMSTO", nullptr));
    real = &dynamic_cast<TnFisDPQuadro&>(*m).Declaracao();
  }
  semMeses = *real;
  semMeses.Cursores[0].PorMes = false;
  Nutilform::SubstituirModulo("TnFisDPGerarICMSTO",
                              [](TComponent* o) -> TComponent* { return new TnFisDPQuadro(o, semMeses); });
  struct Restaurar {
    ~Restaurar() {
      Nutilform::SubstituirModulo("TnFisDPGerarICMSTO",
                                  [](TComponent* o) -> TComponent* { return new TnFisDPQuadro(o, *real); });
    }
  } restaurar;
  Total(1, 0, 170001, 900);
  try {
    Print(booktest::Jan());
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("JAN2026"), String::npos) << e.Message();
  }
}

TEST(IcmsAssessmentBookTOPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookTO");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.0.0.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookTOTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
