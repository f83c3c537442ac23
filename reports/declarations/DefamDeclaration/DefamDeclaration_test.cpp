// The annual municipal declaration on a fixture base year (2025): the twelve quadro lines, the company-type marks,
// quadro I by month from the ISSQN exits beside quadro J from the establishment's accounting rules on a plan of
// three accounts (line 1279 the running sum), December's employees by either rule, the billing of goods and
// services, the signature blocks with and without the company's responsible persons; the refusals of an exercise
// that is not a date and of company-type marks other than 1 to 6; and the demo office's declaration of 2026.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class DefamDeclaration : public declaracaotest::DeclarationTest {
 protected:
  DefamDeclaration() : DeclarationTest("DefamDeclaration") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    Opcao(1, 1, 5);
    Opcao(2, 1, 2);
    // Sixteen expense lines; rules for 1/1 only, the total line with a value of its own.
    for (int codigo = 1279; codigo >= 1264; --codigo)
      Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (:a, :b)",
           {codigo, "Despesa " + IntToStr(codigo)});
    for (const auto& [codigo, regra] : std::vector<std::pair<int, const char*>>{{1264, "CTB('3.1.01')"},
                                                                               {1265, "CTB('3.1.02') * 2"},
                                                                               {1270, "CTB('3.1.01') - CTB('3.1.02')"},
                                                                               {1279, "CTB('1.1.01') * -0.01"}})
      Exec(
          "insert into DIMESCREGRA (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, REGRAOPERACAOFIS) values (1, 1, :a, "
          ":b)",
          {codigo, regra});
    db->Exec(R"(
insert into PLANOCONTA (CODIGOEMPRESA, CONTACTB, DESCRCONTA, NATUREZA) values (1, '1.1.01', 'Caixa', 'D'),
  (1, '3.1.01', 'Aluguéis', 'D'), (1, '3.1.02', 'Energia', 'D');
insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEBITO, CONTACTBCREDITO,
  VALORLCTOCTB) values (1, 1, 1, '2025-02-10', '3.1.01', '1.1.01', 1200),
  (1, 2, 1, '2025-07-10', '3.1.02', '1.1.01', 300.25), (1, 3, 2, '2025-07-10', '3.1.02', '1.1.01', 999),
  (1, 4, 1, '2026-01-10', '3.1.01', '1.1.01', 5000);
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, OPERACAOFISFAT) values
  (1, 1, 5933, 'Serviço', 0, '501;503'), (1, 1, 5102, 'Venda', 0, '501'), (1, 1, 5949, 'Outra', 0, null);
insert into FOLHAFUNCIONARIO (CODIGOEMPRESA, CODIGOESTAB, COMPETENCIA, FPAQTDFUNATU, FPAQTDDIRATU) values
  (1, 1, '2025-11-01', 10, 3), (1, 1, '2025-12-01', 12, 3), (1, 2, '2025-12-01', 40, 1);
insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (2, 'Avenida');
insert into CONTADOR (CODIGOCONT, NOMECONT, INSCRFEDERAL, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE,
  CODIGOTIPOLOGRAD, ENDERECOCONT, NUMENDERCONT, COMPLENDERCONT, NUMEROREG) values (3, 'CONTABIL RAVUVUREDIZ',
  '39184620000155', 'PR', 4105409, '43', '3254-1180', 2, 'das Palmeiras', '450', 'Sala 12', 'PR-012345/O-7');
insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL, DDDFONE, NUMEROFONE) values
  (1, 1, 'MARCELO PRISMA', '27461583905', '43', '99812-4470');
insert into CFGEMPRESAGEM (CODIGOEMPRESA, SOCIORESPCNPJ, CONTADORRESPCNPJ) values (1, 1, 3);
)");
    // Services of January and March 2025 (two ISSQN lines on one), a sale, a service of another year and of
    // another establishment.
    Saida(1, 1, 1, 1, "05/01/2025", {{5933, 2, 1000, 1000, 50}, {5949, 3, 500, 500, 25}});
    Saida(1, 1, 2, 1, "20/03/2025", {{5933, 2, 2000.5, 2000, 100}});
    Saida(1, 1, 3, 1, "21/03/2025", {{5102, 1, 700, 700, 84}});
    Saida(1, 1, 4, 1, "02/01/2026", {{5933, 2, 300, 300, 15}});
    Saida(1, 2, 5, 1, "10/01/2025", {{5933, 2, 800, 800, 24}});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* exercicio = "15/06/2026",
                                                           const char* tipos = "2;5", const char* trabalhadores = "1",
                                                           const char* substitutiva = "0") {
    return Print({{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "1"},
                  {"pExercicio", exercicio},
                  {"pTipoEmpresa", tipos},
                  {"pTrabalhadores", trabalhadores},
                  {"pSubstitutiva", substitutiva}});
  }
};

TEST_P(DefamDeclaration, TheQuadrosOfTheBaseYear) {
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(10, {"RQuadros", "RQuadroCol2"}),
            (Lista{"QUADRO B|",
                   "QUADRO C - Inscrição Municipal nr.: 1001|",
                   "QUADRO D - Substitutiva: Não|",
                   "QUADRO E - Nr. Empregados: 12|",
                   "QUADRO F - Exercicio: 2026|",
                   "QUADRO G - Ano-Base: 2025|",
                   "QUADRO H - Receita Bruta Total: 3.700,50|",
                   "QUADRO I - Prestação de Serviços|QUADRO J - Detalhamento das Despesas",
                   "QUADRO K - Declaramos, sob as penas da lei, que as informações são verdadeiras|",
                   "QUADRO L - Observações:|",
                   "QUADRO M - Para uso do Orgão Receptor|"}));
  EXPECT_EQ(r->Linhas(13, {"pT1", "pT2", "pT3", "pT4", "pT5", "pT6"}), (Lista{"|X|||X|"}));
  EXPECT_EQ(r->Values(12, "lblDataInicial").front(), "01/01/2025");
  EXPECT_EQ(r->Values(12, "lblDataFinal").front(), "31/12/2025");
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "11", "12", "10", "13", "9", "10", "9", "10", "9", "10", "9", "10", "9",
                                "10", "9", "10", "9", "10", "15", "15", "15", "15", "15", "15", "15", "15", "15", "15",
                                "15", "15", "15", "15", "15", "15", "15", "9",  "10", "14", "14", "14", "14", "8",
                                "14", "14", "14", "9",  "10", "9",  "10", "8",  "14", "14"}));
}

// Twelve months beside sixteen expense lines: the rules in code order on the base year's balances of the
// establishment, lines without a rule at 0, and line 1279 the sum of every line before it and of its own value.
TEST_P(DefamDeclaration, ServicesByMonthBesideTheExpenseLines) {
  auto r = Imprimir();
  const Lista linhas = r->Linhas(15, {"pMes", "pValorContabil", "pBaseCalculo", "pValorImposto", "pQJcol1", "pQJcol2"});
  ASSERT_EQ(linhas.size(), 17u);
  EXPECT_EQ(linhas[0], "Mês|Valor Contábil|Base Cálculo|Valor Imposto||");
  EXPECT_EQ(linhas[1], "Janeiro |1.500,00|1.500,00|75,00|Despesa 1264|1.200,00");
  EXPECT_EQ(linhas[2], "Fevereiro |0,00|0,00|0,00|Despesa 1265|600,50");
  EXPECT_EQ(linhas[3], "Março |2.000,50|2.000,00|100,00|Despesa 1266|0,00");
  EXPECT_EQ(linhas[7], "Julho |0,00|0,00|0,00|Despesa 1270|899,75");
  EXPECT_EQ(linhas[12], "Dezembro |0,00|0,00|0,00|Despesa 1275|0,00");
  EXPECT_EQ(linhas[13], "||||Despesa 1276|0,00");
  // 1.200,00 + 600,50 + 899,75 + 15,00 (1% of the cash's credit balance of 1.500,25)
  EXPECT_EQ(linhas[16], "||||Despesa 1279|2.715,25");
}

// A substitute declaration reports the same services as the original: an ICMS-ST exit is in neither.
TEST_P(DefamDeclaration, SubstituteDeclarationReportsTheSameServices) {
  Saida(1, 1, 6, 1, "12/01/2025", {{5405, 13, 400, 470, 70}});
  const std::initializer_list<const char*> colunas = {"pMes", "pValorContabil", "pBaseCalculo", "pValorImposto"};
  for (const char* substitutiva : {"0", "1"})
    EXPECT_EQ(Imprimir("15/06/2026", "2;5", "1", substitutiva)->Linhas(15, colunas)[1],
              "Janeiro |1.500,00|1.500,00|75,00")
        << substitutiva;
}

TEST_P(DefamDeclaration, EmployeesOfDecemberByEitherRule) {
  const std::pair<const char*, const char*> casos[] = {
      {"1", "QUADRO E - Nr. Empregados: 12"}, {"0", "QUADRO E - Nr. Empregados: 15"},
      {"x", "QUADRO E - Nr. Empregados: 15"}};
  for (const auto& [trabalhadores, linha] : casos)
    EXPECT_EQ(Imprimir("01/01/2026", "", trabalhadores)->Linhas(10, {"RQuadros"})[3], linha) << trabalhadores;
  EXPECT_EQ(Imprimir("01/01/2026", "", "1", "1")->Linhas(10, {"RQuadros"})[2], "QUADRO D - Substitutiva: Sim");
}

TEST_P(DefamDeclaration, SignatureBlocks) {
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(14, {"pQuadroKcol1", "pQuadroKcol2", "pQuadroKcol3"}),
            (Lista{"Contador Responsável||", "  Nome: CONTABIL RAVUVUREDIZ|CPF: 39184620000155|CRC: PR-012345/O-7",
                   "  Endereço: Avenida das Palmeiras 450||Telefone: 43 3254-1180",
                   "  Complemento: Sala 12|Município: Ravuvurediz|Assinatura: ",
                   "Responsável pela Empresa nessa Declaração||", "  Nome: MARCELO PRISMA||Telefone: 43 99812-4470",
                   "  CPF: 27461583905||Assinatura: ", "Revisor||", "  Nome:|Cargo:|Rubrica:"}));
  // Company 2 has no responsible persons: the blocks print with empty names.
  auto s = Print({{"pCodigoEmpresa", "2"}, {"pExercicio", "01/01/2026"}});
  EXPECT_EQ(s->Linhas(14, {"pQuadroKcol1"})[1], "  Nome: ");
}

TEST_P(DefamDeclaration, RefusesWhatCannotBePrinted) {
  const std::pair<const char*, const char*> exercicios[] = {{"abc", "Competência Inválida! (pExercicio)"},
                                                            {"", "Competência Inválida! (pExercicio)"}};
  for (const auto& [exercicio, mensagem] : exercicios)
    EXPECT_EQ(Recusa({{"pExercicio", exercicio}}), mensagem) << exercicio;
  for (const char* tipos : {"7", "2;x", "0", "1;2;3;4;5;6;pT1"})
    EXPECT_EQ(Recusa({{"pExercicio", "01/01/2026"}, {"pTipoEmpresa", tipos}}).rfind("Tipo de empresa inválido", 0), 0u)
        << tipos;
  // Blanks around a mark and empty parts are no fault.
  EXPECT_EQ(Imprimir("01/01/2026", " 2; 5 ;;")->Linhas(13, {"pT2", "pT5"}), (Lista{"X|X"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DefamDeclaration, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class DefamDeclarationDemo : public declaracaotest::DemoTest {
 protected:
  DefamDeclarationDemo() : DemoTest("DefamDeclaration") {}
};

// The services office's head office declares 2026: services of January to March, December's staff, and
// expense lines whose total is their sum.
TEST_P(DefamDeclarationDemo, TheServicesOfficeDeclares2026) {
  auto r = Print({{"pCodigoEmpresa", "3"}, {"pCodigoEstab", "1"}, {"pExercicio", "01/01/2027"}, {"pTrabalhadores", "1"}});
  const Lista titulos = r->Linhas(10, {"RQuadros"});
  ASSERT_EQ(titulos.size(), 11u);
  EXPECT_EQ(titulos[1].rfind("QUADRO C - Inscrição Municipal nr.: ", 0), 0u);
  EXPECT_NE(titulos[3], "QUADRO E - Nr. Empregados: 0");
  EXPECT_NE(titulos[6], "QUADRO H - Receita Bruta Total: 0,00");
  const Lista despesas = r->Linhas(15, {"pQJcol1", "pQJcol2"});
  ASSERT_EQ(despesas.size(), 17u);
  EXPECT_EQ(despesas[16].rfind("Total das despesas|", 0), 0u);
  EXPECT_NE(despesas[1], "Salários e ordenados|0,00");
}

INSTANTIATE_TEST_SUITE_P(Backends, DefamDeclarationDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
