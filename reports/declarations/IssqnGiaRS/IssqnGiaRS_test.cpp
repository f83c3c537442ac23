// The RS GIA-ISSQN: the month's ISSQN sums of an RS establishment (a document with two ISSQN lines withheld once,
// other tax kinds and other months left out), the employees and payroll the modules append through the work
// table's handle (summed as they are), CNPJ or CPF, the two orders, the month refused when it is not a date; and
// the demo's Porto Alegre branch in March.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class IssqnGiaRS : public declaracaotest::DeclarationTest {
 protected:
  IssqnGiaRS() : DeclarationTest("IssqnGiaRS") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC, "
        "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (2, 3, 'FILIAL POA', 'Filial Sul POA', 2, "
        "'83571246000300', '2003', '2020-01-01', '2100-12-31', 'RS', 4314902)");
    Opcao(1, 2, 3, "FpaQtdFunAtu", "FpaTotalFolha");
    Opcao(2, 3, 3);
    Exec(
        "insert into FOLHAFUNCIONARIO (CODIGOEMPRESA, CODIGOESTAB, COMPETENCIA, FPAQTDFUNATU, FPAQTDDIRATU, "
        "FPATOTALFOLHA) values (1, 2, '2026-03-01', 12, 3, 1234.56), (1, 2, '2026-02-01', 11, 3, 999), "
        "(2, 3, '2026-03-01', 4, 1, 2.5)");
    // March at 1/2: a document with two ISSQN lines withheld once, one without withholding, an ICMS document with
    // a withheld row and an ISSQN document of April.
    Saida(1, 2, 1, 1, "05/03/2026", {{5933, 2, 1000, 1000, 50}, {5949, 2, 500, 500, 25}}, 1500, 75);
    Saida(1, 2, 2, 2, "20/03/2026", {{5933, 2, 2000, 2000, 100}});
    Saida(1, 2, 3, 1, "21/03/2026", {{5102, 1, 700, 700, 84}}, 700, 35);
    Saida(1, 2, 4, 1, "01/04/2026", {{5933, 2, 300, 300, 15}});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ordem, const char* mes = "15/03/2026") {
    return Print({{"pMesAno", mes}, {"pOrdenacao", ordem}});
  }
};

TEST_P(IssqnGiaRS, MonthSumsEmployeesAndPayroll) {
  auto r = Imprimir("0");
  EXPECT_EQ(r->Linhas(9, {"pTipoContIncrFederal", "giaInscrFederal"}),
            (Lista{"CPF|12345678909", "CNPJ|83571246000300"}));
  EXPECT_EQ(r->Linhas(10, {"R1", "R2", "R3", "R4", "R5", "R6", "R7"}),
            (Lista{"3.500,00|3.500,00|175,00|1.500,00|75,00|12,00|1.234,56", "0,00|0,00|0,00|0,00|0,00|4,00|2,50"}));
  EXPECT_EQ(r->Values(1, "pMesAno").front(), "03/2026");
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "10", "8", "9", "10"}));
}

// 1/2 registered as kind 3 (a CPF too), 2/3 as kind 2: by kind 2/3 comes first, by name (any other order) 1/2.
TEST_P(IssqnGiaRS, OrderByNameOrByRegistrationKind) {
  Exec("update ESTAB set TIPOINSCR = 3 where CODIGOEMPRESA = 1 and CODIGOESTAB = 2");
  const Lista porNome{"ESCRITORIO TECNICO LTDA|CPF", "PRESTADORA SUL LTDA|CNPJ"};
  const Lista porTipo{"PRESTADORA SUL LTDA|CNPJ", "ESCRITORIO TECNICO LTDA|CPF"};
  const std::pair<const char*, Lista> casos[] = {{"0", porNome}, {"", porNome}, {"x", porNome}, {"1", porTipo}};
  for (const auto& [ordem, esperado] : casos) {
    auto r = Imprimir(ordem);
    Lista lidas;
    const Lista nomes = r->Linhas(8, {"giaNome"}), tipos = r->Linhas(9, {"pTipoContIncrFederal"});
    for (size_t i = 0; i < nomes.size() && i < tipos.size(); ++i) lidas.push_back(nomes[i] + "|" + tipos[i]);
    EXPECT_EQ(lidas, esperado) << ordem;
  }
}

TEST_P(IssqnGiaRS, MonthNotADateIsRefused) {
  for (const char* mes : {"", "13/2026", "abc"})
    EXPECT_EQ(Recusa({{"pMesAno", mes}, {"pOrdenacao", "0"}}), "Competência Inválida! (pMesAno)") << mes;
}

INSTANTIATE_TEST_SUITE_P(Backends, IssqnGiaRS, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

class IssqnGiaRSDemo : public declaracaotest::DemoTest {
 protected:
  IssqnGiaRSDemo() : DemoTest("IssqnGiaRS") {}
};

// March at the services office's Porto Alegre branch: its ISSQN exits, 7 employees and 1 director, the payroll.
TEST_P(IssqnGiaRSDemo, PortoAlegreBranchInMarch) {
  auto r = Print({{"pMesAno", "01/03/2026"}, {"pOrdenacao", "1"}, {"pCodigoEmpresa", "3"}});
  const Lista valores = r->Linhas(10, {"R6"});
  ASSERT_EQ(valores, (Lista{"8,00"}));
  EXPECT_NE(r->Linhas(10, {"R1"}).front(), "0,00");
  EXPECT_NE(r->Linhas(10, {"R4"}).front(), "0,00");
}

INSTANTIATE_TEST_SUITE_P(Backends, IssqnGiaRSDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
