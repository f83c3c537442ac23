// The PE statement: the module of each establishment's model, establishments without the option skipped, a model
// without a module reported, the lists side by side, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementPE : public statementtest::StatementTest {
 protected:
  IcmsStatementPE() : StatementTest("IcmsStatementPE") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    // 1/14 SEF I, 1/15 SEF II, 2/6 not opted, 2/7 a model without a module.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PE', 'Pernambuco', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('PE', 2611606, 'Recife');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 14, 'FILIAL RECIFE', 'Filial REC', 2, '61432198001400', '032141840', '2020-01-01', '2100-12-31', 'PE', 2611606),
  (1, 15, 'FILIAL BOA VIAGEM', 'Filial BV', 2, '61432198001500', '032141841', '2020-01-01', '2100-12-31', 'PE', 2611606),
  (2, 6, 'LOJA PETROLINA', 'Loja PNZ', 2, '83571246000600', '032141842', '2020-01-01', '2100-12-31', 'PE', 2611606),
  (2, 7, 'LOJA OLINDA', 'Loja OLI', 2, '83571246000700', '032141843', '2020-01-01', '2100-12-31', 'PE', 2611606);
insert into OPCAOICMSPE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPE, APURAICMSPE, REGIMEAPURACAO, TIPOAPURACAO) values
  (1, 14, '2026-01-01', '1', 1, 1), (1, 15, '2026-01-01', '1', 1, 2), (2, 6, '2026-01-01', '0', 1, 1),
  (2, 7, '2026-01-01', '1', 1, 3);
)");
    for (const auto& [empresa, estab] : {std::pair{1, 14}, {1, 15}})
      for (const auto& [cfop, descr] : {std::pair{1102, "Compra para comercialização"}, {5102, "Venda de mercadoria"}})
        Exec(
            "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (:e, :s, :c, :d, 0)",
            {empresa, estab, cfop, descr});
    for (const auto& [codigo, descr] : {std::pair{14007, "Débito SEF I 1"},
                                        {14008, "Débito SEF I 2"},
                                        {14009, "Débito SEF I 3"},
                                        {14020, "Crédito SEF I 1"},
                                        {14021, "Crédito SEF I 2"},
                                        {14022, "Crédito SEF I 3"},
                                        {14023, ""},
                                        {14024, "Crédito SEF I 5"},
                                        {14060, "Saldo devedor SEF I"},
                                        {14080, "ICMS a recolher SEF I"},
                                        {35000, "Débito SEF II"},
                                        {35050, "Crédito SEF II"}}) {
      Operacao(codigo, descr);
      for (int estab : {14, 15, 6, 7}) Total("PE", estab == 6 || estab == 7 ? 2 : 1, estab, 0, codigo, codigo % 100);
    }
    for (int estab : {14, 15}) {
      Documento(true, 1, estab, estab * 10 + 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 120, 0, 0}});
      Documento(false, 1, estab, estab * 10 + 1, 3, "PE", "10/03/2026", {{5102, 1, 500, 500, 90, 0, 0}});
    }
  }
};

// SEF I and SEF II in one run, each with its module; the establishment without the option counted in the progress
// and skipped; the model without a module named in the message list.
TEST_P(IcmsStatementPE, ModuleOfEachModel) {
  auto r = Print();
  const Lista debitos = r->Linhas(14, {"pTexto1_14"});
  EXPECT_EQ(debitos, (Lista{"Débito SEF I 1", "Débito SEF I 2", "Débito SEF I 3", "", "", "Saldo devedor SEF I",
                            "Débito SEF II"}));
  EXPECT_EQ(r->Linhas(14, {"pTexto2_14", "pValor2_14"})[6], "Crédito SEF II|50,00");
  EXPECT_EQ(r->Progresso(), (Lista{"1/4", "2/4", "3/4", "4/4"}));
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Kind, 1);
  EXPECT_EQ(r->rep.Messages()[0].Text,
            "Empresa: 0002 - Estabelecimento: 0007 - Modelo de apuração do ICMS PE não suportado: 3");
}

// Three debits beside five credits: lines 4 and 5 with the credit alone, a credit without a description empty; the
// debits and credits close with a line, the balances and obligations do not.
TEST_P(IcmsStatementPE, ListsSideBySide) {
  auto r = Print({{"pCodigoEstab", "14"}});
  EXPECT_EQ(r->Linhas(14, {"pTexto1_14", "pValor1_14", "pTexto2_14", "pValor2_14"}),
            (Lista{"Débito SEF I 1|7,00|Crédito SEF I 1|20,00", "Débito SEF I 2|8,00|Crédito SEF I 2|21,00",
                   "Débito SEF I 3|9,00|Crédito SEF I 3|22,00", "|||", "||Crédito SEF I 5|24,00",
                   "Saldo devedor SEF I|60,00|ICMS a recolher SEF I|80,00"}));
  EXPECT_EQ(r->Linhas(13, {"pDescr1_13", "pDescr2_13"}),
            (Lista{"Débito do Imposto|Crédito do Imposto", "Apuração dos Saldos|Obrigações a Recolher"}));
  EXPECT_EQ(r->Trilha(), (Lista{"P",  "1",  "8",  "9",  "10", "17", "16", "11", "11", "17", "17", "16",
                                "11", "17", "13", "14", "14", "14", "14", "14", "17", "13", "14"}));
}

// "pQuebra" 1: a page end after every printed establishment but the last; the skipped ones cause none.
TEST_P(IcmsStatementPE, PageEndPerEstablishment) {
  for (const auto& [quebra, paginas] : {std::pair{"1", 2}, {"0", 1}}) {
    auto r = Print({{"pQuebra", quebra}});
    const Lista trilha = r->Trilha();
    EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), paginas) << quebra;
  }
}

// Omission by every printed amount: an entry with only a base stays.
TEST_P(IcmsStatementPE, ZeroOmission) {
  Documento(true, 1, 14, 142, 1, "SP", "06/03/2026", {{2102, 1, 0, 0, 0, 0, 0}});
  Documento(false, 1, 14, 142, 3, "PE", "11/03/2026", {{6102, 1, 0, 40, 0, 0, 0}});
  auto r = Print({{"pCodigoEstab", "14"}, {"pOmitirValorZerado", "1"}});
  EXPECT_EQ(r->Linhas(11, {"pCFOP_11"}), (Lista{"1102", "1000", "5102", "6102"}));
}

class IcmsStatementPEDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementPEDemo() : DemoTest("IcmsStatementPE") {}
};

TEST_P(IcmsStatementPEDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Linhas(16, {"pTexto"})),
            (Lista{"Registro de Apuração Do ICMS - Das Entradas e Aquisições",
                   "Registro de Apuração Do ICMS - Das Saídas e Prestações"}));
  EXPECT_EQ(statementtest::Distintos(r->Linhas(13, {"pDescr1_13"})),
            (Lista{"Débito do Imposto", "Apuração dos Saldos"}));
  // SEF I (1/14) shows its CFOPs plain, SEF II (1/15) dotted.
  const Lista cfops = r->Linhas(11, {"pCFOP_11"});
  EXPECT_NE(std::count(cfops.begin(), cfops.end(), "1910"), 0);
  EXPECT_NE(std::count(cfops.begin(), cfops.end(), "1.910"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementPEDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementPE, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
