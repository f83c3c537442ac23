// The MG statement: entries and exits by operation group (a detail pass and a total pass per group, bold from the
// group's total), the amounts tested for zero omission on each side, the text-and-value quadros (a heading only
// when a valued line follows it under omission, negative amounts kept), the state debts, and the demo's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementMG : public statementtest::StatementTest {
 protected:
  IcmsStatementMG() : StatementTest("IcmsStatementMG") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MG', 3106200, 'Belo Horizonte');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (2, 10, 'FILIAL BELO HORIZONTE', 'Filial BHZ', 2, '83571246001000', '0623079040081', '2020-01-01', '2100-12-31',
   'MG', 3106200);
)");
    for (const auto& [codigo, descr] : {std::pair{25200, "Compras"},
                                        {25210, "Entradas sem crédito"},
                                        {25220, "Entradas zeradas"},
                                        {25300, "Vendas"},
                                        {25400, "Crédito presumido"},
                                        {25410, "Estorno de crédito"},
                                        {25420, "ICMS ST retido"},
                                        {25440, "Débitos por saídas"},
                                        {25450, "Créditos por entradas"}})
      Operacao(codigo, descr);
    // Entries of the state: a line, a line with only the tax without credit, a line of zeros; from abroad: one.
    Total("MG", 2, 10, 101, 25200, 100);
    Total("MG", 2, 10, 103, 25200, 12);
    Total("MG", 2, 10, 111, 25200, -3);
    Total("MG", 2, 10, 104, 25210, 7);
    Total("MG", 2, 10, 101, 25220, 0);
    Total("MG", 2, 10, 301, 25200, 40);
    // Exits: of other states a line; of the state one whose only amount is the entries' tax without credit.
    Total("MG", 2, 10, 201, 25300, 500);
    Total("MG", 2, 10, 104, 25300, 9);
    Total("MG", 2, 10, 0, 25400, 10);
    Total("MG", 2, 10, 0, 25410, -5);
    Total("MG", 2, 10, 0, 25420, 0);
    Total("MG", 2, 10, 0, 25440, 0);
    Total("MG", 2, 10, 0, 25450, 30);
    Exec(
        "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
        "DATAVENCIMENTO) values (1, 1, '2026-03-01', '2026-03-31', '2026-04-09')");
    Debito("MG", 2, 10, 1, 1, "31/03/2026", 78);
  }
};

TEST_P(IcmsStatementMG, MovementByGroup) {
  auto r = Print();
  EXPECT_EQ(
      r->Linhas(11, {"pOperacao_11", "pVlrContabil_11", "pICMSCreditado_11", "pICMSNaoCreditado_11", "pOutras_11"}),
      (Lista{"Compras|100,00|12,00|0,00|-3,00", "Entradas sem crédito|0,00|0,00|7,00|0,00",
             "Entradas zeradas|0,00|0,00|0,00|0,00", "Entradas do Estado|100,00|12,00|7,00|-3,00",
             "Compras|40,00|0,00|0,00|0,00", "Entradas do Exterior|40,00|0,00|0,00|0,00"}));
  // Normal in a detail pass, bold from the group's total on.
  EXPECT_EQ(r->rec.Negrito(11, "pOperacao_11"), (std::vector<bool>{false, false, false, true, false, true}));
  EXPECT_EQ(r->Linhas(14, {"pOperacao_14", "pVlrContabil_14"}),
            (Lista{"Vendas|0,00", "Saídas do Estado|0,00", "Vendas|500,00", "Saídas de Outros Estados|500,00"}));
  EXPECT_EQ(r->Linhas(20, {"pTexto"}),
            (Lista{"Quadro IV - Operações e Prestações de Entrada", "Quadro V - Operações e Prestações de Saída",
                   "Quadro VI - Outros Créditos / Débitos", "Quadro VII - ICMS Substituto Tributário",
                   "Quadro VIII - Apuração do ICMS no Período", "Registro de Apuração - Débitos Estaduais"}));
  // Without omission every row prints: headings bold with an empty value.
  EXPECT_EQ(r->Linhas(18, {"pTexto1", "pValor1"}),
            (Lista{"Outros créditos|", "Crédito presumido|10,00", "Outros débitos|", "Estorno de crédito|-5,00",
                   "Operações próprias|", "ICMS ST retido|0,00", "Débitos|", "Débitos por saídas|0,00",
                   "Créditos e saldos|", "Créditos por entradas|30,00"}));
  EXPECT_EQ(r->rec.Negrito(18, "pTexto1"),
            (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
  EXPECT_EQ(r->Linhas(22, {"pDataInicialDebEst", "pDataFinalDebEst", "pDataVencDebEst", "pCodImpostoDebEst",
                           "pValorDebitoEst"}),
            (Lista{"01/03/2026|31/03/2026|09/04/2026|1|78,00"}));
}

// Under omission: an entries line is tested on eleven amounts (the tax without credit included), an exits line on
// ten; a negative amount prints; a heading prints only before a valued line; a quadro of zeros has no title.
TEST_P(IcmsStatementMG, ZeroOmission) {
  auto r = Print({{"pOmitirValorZerado", "1"}});
  EXPECT_EQ(r->Linhas(11, {"pOperacao_11"}),
            (Lista{"Compras", "Entradas sem crédito", "Entradas do Estado", "Compras", "Entradas do Exterior"}));
  EXPECT_EQ(r->Linhas(14, {"pOperacao_14"}), (Lista{"Vendas", "Saídas de Outros Estados"}));
  EXPECT_EQ(r->Linhas(18, {"pTexto1", "pValor1"}),
            (Lista{"Outros créditos|", "Crédito presumido|10,00", "Outros débitos|", "Estorno de crédito|-5,00",
                   "Créditos e saldos|", "Créditos por entradas|30,00"}));
  const Lista titulos = r->Linhas(20, {"pTexto"});
  EXPECT_EQ(std::count(titulos.begin(), titulos.end(), "Quadro VII - ICMS Substituto Tributário"), 0);
}

// An exits line whose tested amounts are all 0 is left out under omission, and so is its group's total.
TEST_P(IcmsStatementMG, ExitsTestedOnTenAmounts) {
  Exec("delete from TOTALICMSMG where CODIGOOPERACAOFIS = 25300 and SEQ = 201");
  auto r = Print({{"pOmitirValorZerado", "1"}});
  EXPECT_TRUE(r->Linhas(14, {"pOperacao_14"}).empty());
  auto todos = Print();
  EXPECT_EQ(todos->Linhas(14, {"pOperacao_14"}), (Lista{"Vendas", "Saídas do Estado"}));
}

class IcmsStatementMGDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementMGDemo() : DemoTest("IcmsStatementMG") {}
};

TEST_P(IcmsStatementMGDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Linhas(20, {"pTexto"})),
            (Lista{"Quadro IV - Operações e Prestações de Entrada", "Quadro V - Operações e Prestações de Saída",
                   "Quadro VI - Outros Créditos / Débitos", "Quadro VII - ICMS Substituto Tributário",
                   "Quadro VIII - Apuração do ICMS no Período", "Quadro IV - Obrigações do Período",
                   "Quadro X - Informações Complementares", "Quadro XI - Informações Econômicas",
                   "Informações Simpples Nacional", "Registro de Apuração - Débitos Estaduais"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementMGDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementMG, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
