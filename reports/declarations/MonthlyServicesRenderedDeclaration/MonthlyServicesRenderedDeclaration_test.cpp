// The monthly declaration of services rendered: two establishments in the municipality and one outside, the months
// of a quarter (February without exits skipped), each line's revenues with a two-line document withheld once, the
// customer outside the municipality, the rate of the ISSQN option, the ISSQN due of the month's item 458 whatever
// its day, the Simples option; the range ending with the final month's last day; the office code refused unless a
// number; and the demo office's declaration.
#include "host/data/Nutil.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class MonthlyServicesRenderedDeclaration : public declaracaotest::DeclarationTest {
 protected:
  MonthlyServicesRenderedDeclaration() : DeclarationTest("MonthlyServicesRenderedDeclaration") {}
  void SetUp() override {
    Nutil::FixarAgora(TDateTime(EncodeDate(2026, 4, 5).Value + 0.4375));
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (2, 'Avenida');
insert into CONTADOR (CODIGOCONT, NOMECONT, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE, EMAIL, CODIGOTIPOLOGRAD,
  ENDERECOCONT, NUMENDERCONT, BAIRROENDERCONT, CEPENDERCONT) values (3, 'CONTABIL RAVUVUREDIZ', 'PR', 4105409, '43',
  '3254-1180', 'contato@crv.com.br', 2, 'das Palmeiras', '450', 'Centro', '86990-000');
insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL) values (2, '2025-01-01', '1');
)");
    Opcao(1, 1, 5);
    Opcao(2, 1, 2);
    Saida(1, 1, 1, 1, "15/01/2026", {{5933, 3, 1000, 1000, 50}, {5949, 2, 500, 500, 25}}, 1500, 75);
    Saida(1, 1, 2, 2, "20/01/2026", {{5933, 3, 2000, 2000, 100}});
    Saida(1, 1, 3, 1, "21/01/2026", {{5102, 1, 4000, 4000, 480}}, 4000, 200);
    Saida(2, 1, 4, 1, "10/01/2026", {{5933, 2, 800, 800, 16}});
    Saida(2, 2, 5, 1, "12/01/2026", {{5933, 2, 999, 999, 20}});
    Saida(1, 1, 6, 1, "10/03/2026", {{5933, 3, 300, 300, 15}});
    Saida(2, 1, 7, 1, "31/03/2026", {{5933, 2, 100, 100, 2}});
    Saida(1, 1, 8, 1, "29/04/2026", {{5933, 3, 700, 700, 35}});
    Total(1, 1, 1, 458, 50);
    Total(1, 1, 3, 458, 15);
    Total(2, 1, 1, 458, 16, 31);
    Total(2, 2, 1, 458, 99);
  }
  void TearDown() override {
    Nutil::FixarAgora(TDateTime());
    DeclarationTest::TearDown();
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ini = "01/01/2026",
                                                           const char* fim = "31/03/2026") {
    return Print({{"pEscritorio", "3"}, {"pDataInicial", ini}, {"pDataFinal", fim}});
  }
  static Lista Linhas(const declaracaotest::DeclarationRun& r) {
    return r.Linhas(9, {"pNome", "pReceitaTributavel", "pReceitaISSRetido", "pReceitaForaMunicipio", "pAliquota",
                        "pISSRecolher", "pOpcaoPeloSimples"});
  }
};

TEST_P(MonthlyServicesRenderedDeclaration, MonthsOfAQuarter) {
  auto r = Imprimir();
  EXPECT_EQ(Linhas(*r),
            (Lista{"1 ESCRITORIO TECNICO LTDA - 1 Matriz|3.500,00|1.500,00|2.000,00|5,00%|50,00|Não Optante",
                   "2 PRESTADORA SUL LTDA - 1 Matriz Sul|800,00|0,00|0,00|2,00%|16,00|Optante",
                   "1 ESCRITORIO TECNICO LTDA - 1 Matriz|300,00|0,00|0,00|5,00%|15,00|Não Optante",
                   "2 PRESTADORA SUL LTDA - 1 Matriz Sul|100,00|0,00|0,00|2,00%|0,00|Optante"}));
  EXPECT_EQ(r->Linhas(10, {"pTotalReceitaTributavel", "pTotalReceitaISSRetido", "pTotalReceitaForaMunicipio",
                           "pTotalISSRecolher"}),
            (Lista{"4.300,00|1.500,00|2.000,00|66,00", "400,00|0,00|0,00|15,00"}));
  EXPECT_EQ(r->Linhas(11, {"pContadorNome", "pData"}),
            (Lista{"CONTABIL RAVUVUREDIZ|Ravuvurediz, 05 de abril de 2026",
                   "CONTABIL RAVUVUREDIZ|Ravuvurediz, 05 de abril de 2026"}));
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pMesAno")), (Lista{"01/2026", "03/2026"}));
  EXPECT_EQ(r->Values(1, "pEscritorioEndereco").front(),
            "Avenida das Palmeiras, Nº 450, Bairro Centro, Ravuvurediz - PR   86990-000");
  EXPECT_EQ(r->Values(1, "pEscritorioFone").front(), "(43) 3254-1180");
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "9", "9", "10", "11", "P", "1", "9", "9", "10", "11"}));
}

// The final month is taken to its last day, not to the same day of the next month; without dates, every exit.
TEST_P(MonthlyServicesRenderedDeclaration, RangeEndsWithTheFinalMonth) {
  struct Caso {
    const char *ini, *fim;
    Lista meses;
  };
  const Caso casos[] = {{"01/01/2026", "31/03/2026", {"01/2026", "03/2026"}},
                        {"01/03/2026", "15/03/2026", {"03/2026"}},
                        {"01/02/2026", "28/02/2026", {}},
                        {"", "", {"01/2026", "03/2026", "04/2026"}},
                        {"", "31/01/2026", {"01/2026"}}};
  for (const Caso& c : casos) {
    auto r = Imprimir(c.ini, c.fim);
    EXPECT_EQ(statementtest::Distintos(r->Values(1, "pMesAno")), c.meses) << c.ini << "-" << c.fim;
  }
}

TEST_P(MonthlyServicesRenderedDeclaration, OfficeCodeMustBeANumber) {
  for (const char* escritorio : {"1' or '1'='1", "3; delete from EMPRESA", "abc", "", "-3"})
    EXPECT_EQ(Recusa({{"pEscritorio", escritorio}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}}),
              "Parâmetro pEscritorio: informe o código numérico do escritório (contador)")
        << escritorio;
  // An office that does not exist leaves the office values empty; the declaration still prints.
  auto r = Print({{"pEscritorio", "77"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  EXPECT_EQ(r->Linhas(11, {"pContadorNome"}), (Lista{""}));
  EXPECT_EQ(r->Values(9, "pNome").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, MonthlyServicesRenderedDeclaration, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class MonthlyServicesRenderedDeclarationDemo : public declaracaotest::DemoTest {
 protected:
  MonthlyServicesRenderedDeclarationDemo() : DemoTest("MonthlyServicesRenderedDeclaration") {}
};

// The services office's head office, the only establishment in the municipality: January to March, not under the
// Simples Nacional until the option of 15 March.
TEST_P(MonthlyServicesRenderedDeclarationDemo, TheOfficesHeadOfficeByMonth) {
  auto r = Print({{"pEscritorio", "3"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}});
  EXPECT_EQ(r->Linhas(9, {"pAliquota", "pOpcaoPeloSimples"}),
            (Lista{"5,00%|Não Optante", "5,00%|Não Optante", "5,00%|Optante"}));
  EXPECT_EQ(r->Values(11, "pContadorNome").front(), "Escritório Contábil Ravuvurediz Ltda");
}

INSTANTIATE_TEST_SUITE_P(Backends, MonthlyServicesRenderedDeclarationDemo,
                         testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
