// The Simples Federal calculation statement: the groups with their lines split into establishment and CFOP and
// the CFOP's rule, the selected lines, the monthly table with its rates; a company without listed lines leaves
// the table's heading to the page header, and the next company gets its own; the competence refused.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class SimplesCalculationStatement : public declaracaotest::DeclarationTest {
 protected:
  SimplesCalculationStatement() : DeclarationTest("SimplesCalculationStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA) values
  (1, '2020-01-01', '1', 1), (2, '2020-01-01', '1', 2);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values
  (6100, 1, 'SIMPLES FEDERAL', '1.91'), (6101, 1, 'OUTRO', '1.02');
insert into CFOPIMPOSTO (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOIMPOSTO, VARIACAOIMPOSTO, CODIGOOPERACAOFIS,
  REGRABASECALCULO) values (2, 1, 5102, 6100, 1, 1, 'VALORCONTABIL - VALORIPI'),
  (2, 2, 6102, 6101, 1, 1, 'VALORCONTABIL'), (1, 1, 5102, 6100, 1, 1, 'NAO E DESTA EMPRESA');
)");
  }
  void Linha(int empresa, int estab, int mes, const char* numero, int codigo, const char* descricao, double valor) {
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1, VALORTEXTO, TIPO) values (:a, :b, 30, 'CALCULO', :c, :d, :d, :e, :f, :g, 0)",
        {empresa, estab, EncodeDate(2026, mes, 1), codigo, String(descricao), valor, String(numero)});
  }
  // Company 2, January to March: group 01 by two establishments, group 02 zero and 03 negative (not listed), a
  // line numbered "AB" that ends the groups (the group 04 after it not listed), the selected lines and the table.
  void Empresa2() {
    for (int m = 1; m <= 3; ++m) {
      Linha(2, 1, m, "01", 100, "Revenda de mercadorias", 1000);
      Linha(2, 1, m, "01.1", 101, "Matriz - 5.102 Venda de mercadoria", 700);
      Linha(2, 2, m, "01.2", 102, "Filial CWB - 6.102 Venda interestadual", 300);
      Linha(2, 1, m, "02", 200, "Serviços", 0);
      Linha(2, 1, m, "03", 300, "Devoluções", -50);
      Linha(2, 1, m, "AB", 350, "Observação", 1);
      Linha(2, 1, m, "04", 400, "Exportação", 20);
      Linha(2, 1, m, "09", 900, "BASE DE CÁLCULO", 1000);
      Linha(2, 1, m, "10", 1000, "Receita do ano", 1000.0 * m);
      Linha(2, 1, m, "11", 1100, "Serviços do ano", 0);
      Linha(2, 1, m, "12", 1200, "Participação", 12.5);
      Linha(2, 1, m, "15", 1500, "Alíquota", 6);
      Linha(2, 1, m, "18", 1800, "Alíquota IPI", 0);
      Linha(2, 1, m, "23", 2300, "Alíquota ISS", 7.5);
      Linha(2, 1, m, "46", 4600, "SIMPLES DEVIDO", 60);
      Linha(2, 1, m, "47", 4700, "PAGOS", 0);
      Linha(2, 1, m, "49", 4900, "SALDO A RECOLHER", 60);
      Linha(2, 1, m, "50", 5000, "Simples", 60);
      Linha(2, 1, m, "51", 5100, "ISS", 75);
      Linha(2, 1, m, "52", 5200, "Crédito", m == 3 ? 5 : 0);
    }
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* empresas, const char* regra, int linhas = 0) {
    return Print({{"pCodigoEmpresa", empresas}, {"pCompetFinal", "15/03/2026"}, {"pImprimirRegra", regra}}, linhas);
  }
};

TEST_P(SimplesCalculationStatement, GroupsRulesSelectedLinesAndTable) {
  Empresa2();
  auto r = Imprimir("2", "1");
  EXPECT_EQ(r->Values(1, "pCompetFinal"), (Lista{"03/2026"}));
  EXPECT_EQ(r->Values(9, "CValor"), (Lista{"Acumulado"}));
  // The list: the group, each line with its rule (found for the head office's 5.102 under '1.91'; the branch's
  // rule is of another group) and a blank line, the selected lines capitalized.
  EXPECT_EQ(r->Linhas(10, {"RTexto", "RValor1"}),
            (Lista{"|", "Revenda de mercadorias|3.000,00", "Regra: VALORCONTABIL - VALORIPI|", "|", "|", "|", "|",
                   "Base De Cálculo|3.000,00", "|", "Simples Devido|180,00", "Saldo A Recolher|180,00"}));
  EXPECT_EQ(r->Linhas(11, {"RFilial", "RCFOP", "RTexto_11", "RValor1_11"}),
            (Lista{"Matriz |5.102|Venda de mercadoria|2.100,00", "Filial CWB |6.102|Venda interestadual|900,00"}));
  EXPECT_EQ(r->Saidas(13, {"RTexto", "RValor1", "RValor2", "RValor3", "RValor4", "RValor5", "RValor6", "RValor7"}),
            (Lista{"Jan/2026|1.000,00|6,0/7,5|135,00|1.000,00|0,00|12,50|0,00",
                   "Fev/2026|1.000,00|6,0/7,5|135,00|2.000,00|0,00|12,50|0,00",
                   "Mar/2026|1.000,00|6,0/7,5|135,00|3.000,00|0,00|12,50|5,00"}));

  // Without the rules: the group and the selected lines, each block after a blank line.
  r = Imprimir("2", "0");
  EXPECT_EQ(r->Linhas(10, {"RTexto"}),
            (Lista{"", "Revenda de mercadorias", "", "Base De Cálculo", "", "Simples Devido", "Saldo A Recolher"}));
}

// Company 1 has no line of value: its table heading waits for the page header; company 2, on the pages that
// follow, gets the list's heading again.
TEST_P(SimplesCalculationStatement, HeadingPerCompany) {
  Empresa2();
  for (int m = 1; m <= 3; ++m) {
    Linha(1, 1, m, "09", 900, "BASE DE CÁLCULO", 0);
    Linha(1, 1, m, "15", 1500, "Alíquota", 5);
  }
  auto r = Imprimir("1,2", "0", 12);
  String t;
  for (const String& s : r->Trilha()) t += s + " ";
  // Page 1: company 1's table, its heading (12) from the page header; company 2 from page 2 on: the list heading
  // (9) after every page header, its own table heading printed directly (12 on page 4).
  EXPECT_EQ(t, "P 1 8 12 13 13 13 P 1 8 9 10 11 11 P 1 8 9 10 10 10 P 1 8 9 10 12 P 1 8 9 13 13 13 ");
  EXPECT_EQ(r->Values(13, "RValor2_13").front(), "5,0");
}

TEST_P(SimplesCalculationStatement, CompetenceRefused) {
  EXPECT_EQ(Recusa({{"pCompetFinal", ""}}), "Competência inicial Inválida!");
  EXPECT_EQ(Recusa({{"pCompetFinal", "32/13/2026"}}), "Competência inicial Inválida!");
}

INSTANTIATE_TEST_SUITE_P(Backends, SimplesCalculationStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
