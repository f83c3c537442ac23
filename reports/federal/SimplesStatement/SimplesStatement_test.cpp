// The Simples Federal statement: one sheet per month (zeros blank under a zero title 15/35/45, a zero group left
// out up to the line 60) and months side by side (four a row, the wrap, twelve for the year); competences refused.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class SimplesStatement : public declaracaotest::DeclarationTest {
 protected:
  SimplesStatement() : DeclarationTest("SimplesStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA) values "
        "(1, '2020-01-01', '1', 1)",
        {});
    for (int m = 1; m <= 12; ++m) {
      Linha(m, 10, "RECEITA BRUTA", 0, 1);
      Linha(m, 11, "Vendas", 1000.0 * m);
      Linha(m, 15, "IPI", m == 2 ? 50 : 0);
      Linha(m, 16, "IPI a recolher", 0);
      Linha(m, 20, "GRUPO DE SERVIÇOS", 0, 1);
      Linha(m, 21, "Serviços prestados", m == 2 ? 30 : 0);
      Linha(m, 23, "Serviços tomados", 5);
      Linha(m, 60, "Total devido", 9);
    }
  }
  void Linha(int mes, int codigo, const char* descricao, double valor, int tipo = 0) {
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1, TIPO) values (1, 1, 30, 'APURACAO', :a, :b, :b, :c, :d, :e)",
        {EncodeDate(2026, mes, 1), codigo, String(descricao), valor, tipo});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ini, const char* fim, const char* ficha) {
    return Print({{"pCompetInicial", ini}, {"pCompetFinal", fim}, {"pImpFichaIndiv", ficha}, {"pDetalhar", "0"}});
  }
};

// January: IPI zero, its line blank; the services group's first line zero, the group left out up to the line 60.
// February: IPI 50, its line "0,00"; the group printed, its lines after the title without forced decimals (the
// zero-display flag a title turns off). Titles and the codes of titles (15, 60) bold.
TEST_P(SimplesStatement, OneSheetPerMonth) {
  auto r = Imprimir("01/01/2026", "28/02/2026", "1");
  EXPECT_EQ(r->Values(10, "pNomeMes"), (Lista{"Janeiro", "Fevereiro"}));
  EXPECT_EQ(r->Linhas(8, {"Etiqueta9", "Etiqueta10"}),
            (Lista{"RECEITA BRUTA|", "11.Vendas|1.000,00", "15.IPI|", "16.IPI a recolher|", "60.Total devido|9,00",
                   "RECEITA BRUTA|", "11.Vendas|2.000,00", "15.IPI|50,00", "16.IPI a recolher|0,00",
                   "GRUPO DE SERVIÇOS|", "21.Serviços prestados|30", "23.Serviços tomados|5", "60.Total devido|9,00"}));
  EXPECT_EQ(r->rec.Negrito(8, "Etiqueta9"),
            (std::vector<bool>{true, false, true, false, true, true, false, true, false, true, false, false, true}));
  const Lista trilha = r->Trilha();
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), 2);
}

// Four months a row: five months wrap to a second row with the fifth; a zero group (March to July) left out;
// January to December gives twelve columns.
TEST_P(SimplesStatement, MonthsSideBySide) {
  auto r = Imprimir("01/03/2026", "31/07/2026", "0");
  EXPECT_EQ(r->Linhas(14, {"C1", "C2", "C3", "C4", "C5"}), (Lista{"Discriminação|Mar|Abr|Mai|Jun", "|Jul|||"}));
  EXPECT_EQ(r->Values(15, "R1_15"), (Lista{"RECEITA BRUTA"}));
  EXPECT_EQ(
      r->Linhas(12, {"R1", "R2", "R3", "R4", "R5"}),
      (Lista{"11.Vendas|3.000,00|4.000,00|5.000,00|6.000,00", "|7.000,00|||", "15.IPI|0,00|0,00|0,00|0,00", "|0,00|||",
             "16.IPI a recolher|0,00|0,00|0,00|0,00", "|0,00|||", "60.Total devido|9,00|9,00|9,00|9,00", "|9,00|||"}));

  r = Imprimir("01/01/2026", "31/12/2026", "0");
  EXPECT_EQ(r->Linhas(14, {"C1", "C2", "C3", "C4", "C5"}),
            (Lista{"Discriminação|Jan|Fev|Mar|Abr", "|Mai|Jun|Jul|Ago", "|Set|Out|Nov|Dez"}));
  EXPECT_EQ(r->Values(15, "R1_15"), (Lista{"RECEITA BRUTA", "GRUPO DE SERVIÇOS"}));
}

TEST_P(SimplesStatement, CompetencesRefused) {
  EXPECT_EQ(Recusa({{"pCompetInicial", "01/11/2025"}, {"pCompetFinal", "31/01/2026"}}),
            "A Competência Inicial e Final devem estar no mesmo Ano!");
  EXPECT_EQ(Recusa({{"pCompetInicial", ""}, {"pCompetFinal", "31/01/2026"}}), "Competência Inválida!");
}

INSTANTIATE_TEST_SUITE_P(Backends, SimplesStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
