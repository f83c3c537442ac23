// The tax-substitution statement: the range check, one, two and six period columns (headings, slots, the width of
// the description), the working lines left out without a number, a page and a numbering per destination state,
// and a cursor without period columns.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;

class IcmsTaxSubstitutionStatement : public statementtest::StatementTest {
 protected:
  IcmsTaxSubstitutionStatement() : StatementTest("IcmsTaxSubstitutionStatement") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [codigo, descr] : {std::pair{1010, "ICMS ST retido"},
                                        {1013, "ICMS ST a recolher"},
                                        {1020, "Base de cálculo da ST"},
                                        {1030, "Diferencial de alíquota"}})
      Operacao(codigo, descr);
    // 1/1, January to June: RJ the month's number in each item, MG ten times that; the working line 1020 sits
    // between the printed ones in the order.
    for (int mes = 1; mes <= 6; ++mes)
      for (const auto& [uf, fator] : {std::pair{"RJ", 1}, {"MG", 10}})
        for (int codigo : {1010, 1013, 1020, 1030})
          Exec("insert into TOTALSUBTRIBUT values (1, 1, :a, :b, :c, :d)",
               {EncodeDate(2026, mes, 1), uf, codigo, static_cast<double>(mes * fator)});
  }

  std::unique_ptr<StatementRun> Range(const char* ini, const char* fim) {
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, {{"pDataInicial", ini}, {"pDataFinal", fim}});
    return r;
  }
  int Largura(const StatementRun& r) { return r.rep.LabelByName("etiDiscriminacao")->Width(); }
};

TEST_P(IcmsTaxSubstitutionStatement, OneMessageForEveryBadRange) {
  for (const auto& [ini, fim] :
       {std::pair{"", "31/03/2026"}, {"01/01/2026", ""}, {"01/03/2026", "01/01/2026"}, {"01/12/2025", "31/01/2026"}}) {
    auto r = std::make_unique<StatementRun>(FStatement);
    try {
      booktest::Imprimir(*r, {{"pDataInicial", ini}, {"pDataFinal", fim}});
      ADD_FAILURE() << ini << " " << fim << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Competência Inválida!") << ini << " " << fim;
    }
  }
}

// The amounts stand right-aligned in the last slots and the description takes the room of the empty ones.
TEST_P(IcmsTaxSubstitutionStatement, OneTwoAndSixPeriods) {
  auto um = Range("01/01/2026", "31/01/2026");
  EXPECT_EQ(um->rep.GetParams()->GetValues("pPeriodo"), "Período de Jan/2026");
  EXPECT_EQ(Largura(*um), 648);
  EXPECT_EQ(um->Linhas(11, {"R1_11", "R2_11"}).front(), "01 - ICMS ST retido|10,00");
  EXPECT_EQ(um->Linhas(10, {}).size(), 2u);  // the fixed heading under each page header
  EXPECT_TRUE(um->Linhas(9, {}).empty());

  auto dois = Range("01/01/2026", "28/02/2026");
  EXPECT_EQ(dois->rep.GetParams()->GetValues("pPeriodo"), "Período de Jan/2026 a Fev/2026");
  EXPECT_EQ(Largura(*dois), 540);
  EXPECT_EQ(dois->Linhas(8, {"C1", "C2", "C3", "C4", "C5"}).front(), "Discriminação|||Jan/2026|Fev/2026");
  EXPECT_EQ(dois->Linhas(9, {"etiDiscriminacao", "R2", "R3", "R4", "R5"}).front(), "01 - ICMS ST retido|||10,00|20,00");

  auto seis = Range("01/01/2026", "30/06/2026");
  EXPECT_EQ(Largura(*seis), 324);
  EXPECT_EQ(seis->Linhas(8, {"C1", "C2", "C3", "C4", "C5"}),
            (Lista{"Discriminação|Jan/2026|Fev/2026|Mar/2026|Abr/2026", "|Mai/2026|Jun/2026||",
                   "Discriminação|Jan/2026|Fev/2026|Mar/2026|Abr/2026", "|Mai/2026|Jun/2026||"}));
  const Lista linhas = seis->Linhas(9, {"etiDiscriminacao", "R2", "R3", "R4", "R5"});
  EXPECT_EQ(Lista(linhas.begin(), linhas.begin() + 2),
            (Lista{"01 - ICMS ST retido|10,00|20,00|30,00|40,00", "|50,00|60,00||"}));
}

// MG, then RJ on a page of its own, each numbered from 01; the working line takes no number; the establishments
// without rows print nothing and end no page.
TEST_P(IcmsTaxSubstitutionStatement, PagePerStateNumberingAndWorkingLines) {
  auto r = Range("01/01/2026", "28/02/2026");
  EXPECT_EQ(r->Linhas(9, {"etiDiscriminacao", "R5"}),
            (Lista{"01 - ICMS ST retido|20,00", "02 - ICMS ST a recolher|20,00", "03 - Diferencial de alíquota|20,00",
                   "01 - ICMS ST retido|2,00", "02 - ICMS ST a recolher|2,00", "03 - Diferencial de alíquota|2,00"}));
  EXPECT_EQ(r->Linhas(1, {"CEstado"}), (Lista{"- Minas Gerais", "- Rio de Janeiro"}));
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "12", "9", "9", "9", "P", "1", "8", "12", "9", "9", "9"}));
}

// A module whose cursor has rows but no period column: the items print as text lines and the period comes from
// the dates given.
TEST_P(IcmsTaxSubstitutionStatement, NoPeriodColumn) {
  static const quadro::Modulo* real = nullptr;
  static quadro::Modulo semMeses;
  {
    std::unique_ptr<TComponent> m(Nutilform::CriarDMNovo("TnFisDPGerarSubTribut", nullptr));
    real = &dynamic_cast<TnFisDPQuadro&>(*m).Declaracao();
  }
  semMeses = *real;
  semMeses.Cursores[0].PorMes = false;
  auto anterior = Nutilform::SubstituirModulo(
      "TnFisDPGerarSubTribut", [](TComponent* o) -> TComponent* { return new TnFisDPQuadro(o, semMeses); });
  struct Restaurar {
    Nutilform::ModuleFactory f;
    ~Restaurar() { Nutilform::SubstituirModulo("TnFisDPGerarSubTribut", f); }
  } restaurar{anterior};
  Exec("delete from TOTALSUBTRIBUT where SIGLAESTADO = 'MG' or DATAINICIAL > '2026-01-01'");
  auto r = Range("01/01/2026", "28/02/2026");
  EXPECT_EQ(r->rep.GetParams()->GetValues("pPeriodo"), "Período de 01/2026 a 02/2026");
  EXPECT_EQ(r->Linhas(11, {"R1_11", "R2_11"}),
            (Lista{"01 - ICMS ST retido|", "02 - ICMS ST a recolher|", "03 - Diferencial de alíquota|"}));
  EXPECT_EQ(Largura(*r), 324);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsTaxSubstitutionStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
