// The Simples Nacional statement on the real module: a company whose first closed period comes after the range's
// first competence (its months, their names, the twelve-month window rolled month by month), detail lines, the
// partner's registration and the access code shown or blanked, two companies each with its own partner; the
// competences refused.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class SuperSimplesStatement : public declaracaotest::DeclarationTest {
 protected:
  SuperSimplesStatement() : DeclarationTest("SuperSimplesStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL) values
  (1, 1, 'ANA', 1, '12345678909'), (1, 2, 'BRUNO', 1, '98765432100'), (2, 1, 'CARLA', 2, '11222333000181');
insert into CFGEMPRESAGEM (CODIGOEMPRESA, SOCIORESPCNPJ) values (1, 2), (2, 1);
insert into CFGEMPRESAFIS (CODIGOEMPRESA, CODIGOACESSOSN) values (1, '111122223333');
insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL, TIPOEMPRESA) values
  (1, '2020-01-01', '1', 1), (2, '2020-01-01', '1', 2);
)");
    // 2025: revenue 1000 × month and payroll 100 × month.
    for (int m = 1; m <= 12; ++m) {
      Linha(1, 2025, m, 6, 2686, "Receita bruta do mês", Null, 1000.0 * m, Null);
      Linha(1, 2025, m, 7, 2687, "Folha de salários", Null, 100.0 * m, Null);
    }
    // January 2026 has lines but no closed period; February and March are closed.
    for (int m = 1; m <= 3; ++m) {
      Linha(1, 2026, m, 1, 2600, "Apuração do mês", Null, Null, Null, 2);
      Linha(1, 2026, m, 2, 1, "Anexo I - Comércio", 10000.0 * m, 400.0 * m, 4.0);
      Linha(1, 2026, m, 3, 2, "Anexo II - Indústria", 0.0, 0.0, 0.0);
      Linha(1, 2026, m, 4, 3, "Matriz - revenda", 10000.0 * m, 400.0 * m, 4.0, 3);
      Linha(1, 2026, m, 6, 2686, "Receita bruta do mês", Null, 20000.0 + m, Null);
      Linha(1, 2026, m, 7, 2687, "Folha de salários", Null, 2000.0 + m, Null);
    }
    for (int m : {2, 3}) Periodo(1, 1, m, 33);
  }
  void Linha(int empresa, int ano, int mes, int seq, int codigo, const char* descricao, const Variant& base,
             const Variant& simples, const Variant& aliquota, int tipo = 0) {
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1, VALOR2, VALOR3, TIPO) values (:a, 1, 33, 'APURACAO', :b, :c, :d, :e, :f, :g, :h, :i)",
        {empresa, EncodeDate(ano, mes, 1), seq, codigo, String(descricao), base, simples, aliquota, tipo});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* detalhar = "1", const char* listar = "1",
                                                           const char* ficha = "0") {
    return Print({{"pCompetInicial", "01/01/2026"},
                  {"pCompetFinal", "31/03/2026"},
                  {"pDetalhar", detalhar},
                  {"pImpFichaIndiv", ficha},
                  {"pListarCodigoAcessoCpf", listar}});
  }
};

// The months run from the first closed period (February) to the last, each heading naming its own month; the
// window shows the twelve months before each month, March's ending with February as printed.
TEST_P(SuperSimplesStatement, MonthsFromTheFirstClosedPeriodWithTheRollingWindow) {
  auto r = Imprimir();
  EXPECT_EQ(r->Values(10, "pNomeMes"), (Lista{"Fevereiro", "Março"}));
  EXPECT_EQ(r->Values(1, "pAnoBase").front(), "2026");
  EXPECT_EQ(r->Values(15, "R1_15"),
            (Lista{"Receita Bruta", "", "Folha de salários", "", "Receita Bruta", "", "Folha de salários", ""}));
  const Lista meses = r->Linhas(16, {"R1_16", "R5_16", "R2_16", "R6_16", "R3_16", "R7_16", "R4_16", "R8_16"});
  ASSERT_EQ(meses.size(), 12u);
  // February: Fev2025..Jan2026 (January 2026 is closed in no period: the window gives its stored lines).
  EXPECT_EQ(meses[0], "Fev2025|2.000,00|Mar2025|3.000,00|Abr2025|4.000,00|Mai2025|5.000,00");
  EXPECT_EQ(meses[2], "Out2025|10.000,00|Nov2025|11.000,00|Dez2025|12.000,00|Jan2026|20.001,00");
  EXPECT_EQ(meses[5], "Out2025|1.000,00|Nov2025|1.100,00|Dez2025|1.200,00|Jan2026|2.001,00");
  // March: the oldest month dropped, February appended with its revenue and payroll.
  EXPECT_EQ(meses[6], "Mar2025|3.000,00|Abr2025|4.000,00|Mai2025|5.000,00|Jun2025|6.000,00");
  EXPECT_EQ(meses[8], "Nov2025|11.000,00|Dez2025|12.000,00|Jan2026|20.001,00|Fev2026|20.002,00");
  EXPECT_EQ(meses[11], "Nov2025|1.100,00|Dez2025|1.200,00|Jan2026|2.001,00|Fev2026|2.002,00");

  // Titles bold without amounts, a line of zeros left out, the detail line in its own section.
  EXPECT_EQ(r->Linhas(8, {"Etiqueta9", "R2_8", "R3_8", "R4_8"}),
            (Lista{"1 - Apuração do mês|||", "2 - Anexo I - Comércio|20.000,00|800,00|4,0000",
                   "6 - Receita bruta do mês||20.002,00|", "7 - Folha de salários||2.002,00|", "1 - Apuração do mês|||",
                   "2 - Anexo I - Comércio|30.000,00|1.200,00|4,0000", "6 - Receita bruta do mês||20.003,00|",
                   "7 - Folha de salários||2.003,00|"}));
  EXPECT_EQ(r->rec.Negrito(8, "Etiqueta9"), (std::vector<bool>{true, false, false, false, true, false, false, false}));
  EXPECT_EQ(r->Linhas(9, {"Etiqueta2", "R2_9"}),
            (Lista{"4 - Matriz - revenda|20.000,00", "4 - Matriz - revenda|30.000,00"}));

  // Without detail the module leaves the detail lines out.
  r = Imprimir("0");
  EXPECT_TRUE(r->Sections(9).empty());
  EXPECT_EQ(r->Linhas(8, {"Etiqueta9"}).size(), 8u);
}

// The partner's registration and the access code; "pListarCodigoAcessoCpf" 0 blanks the code and its label; the
// second company has its own partner and no code.
TEST_P(SuperSimplesStatement, PartnerAndAccessCode) {
  Linha(2, 2026, 3, 2, 1, "Anexo I - Comércio", 500.0, 20.0, 4.0);
  Periodo(2, 1, 3, 33);
  auto r = Imprimir("0", "1");
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pCPFCNPJValor")), (Lista{"98765432100", "11222333000181"}));
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pCodigoAcesso")), (Lista{"111122223333", ""}));
  EXPECT_EQ(r->Values(1, "pLabelCodigoAcesso").front(), "Código de Acesso:");
  EXPECT_EQ(r->Values(10, "pNomeMes"), (Lista{"Fevereiro", "Março", "Março"}));

  r = Imprimir("0", "0");
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pCodigoAcesso")), (Lista{""}));
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pLabelCodigoAcesso")), (Lista{""}));
  EXPECT_EQ(r->Values(1, "pCPFCNPJValor").front(), "98765432100");
}

// One month per page: every month opens its page, its heading under the page header.
TEST_P(SuperSimplesStatement, OneMonthPerPage) {
  auto r = Imprimir("0", "1", "1");
  const Lista trilha = r->Trilha();
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), 2);
  EXPECT_TRUE(r->Sections(17).empty());
}

TEST_P(SuperSimplesStatement, CompetencesRefused) {
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"", "31/03/2026", "Competência Inválida!"},
      {"01/04/2026", "31/03/2026", "Competência Inválida!"},
      {"01/03/2012", "28/02/2013", "A Competência Inicial e Final devem estar no mesmo Ano!"}};
  for (const auto& [ini, fim, msg] : casos)
    EXPECT_EQ(Recusa({{"pCompetInicial", ini}, {"pCompetFinal", fim}}), msg) << ini << " " << fim;
}

INSTANTIATE_TEST_SUITE_P(Backends, SuperSimplesStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
