// The DF statement: the movement blocks with their bold totals, the totals by state, the register lists under
// zero omission, the state debts, the page per establishment and the panel's omission control.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementDF : public statementtest::StatementTest {
 protected:
  IcmsStatementDF() : StatementTest("IcmsStatementDF") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    Documento(true, 1, 5, 1, 1, "SP", "05/03/2026", {{2102, 1, 1000, 1000, 120, 0, 0}});
    Documento(false, 1, 5, 1, 1, "DF", "10/03/2026", {{5102, 1, 300, 300, 54, 0, 0}});
    Documento(false, 1, 5, 2, 3, "RJ", "11/03/2026", {{6102, 1, 200, 200, 24, 0, 0}});
    for (const auto& [codigo, descr] : {std::pair{38400, "Por saídas com débito do imposto"},
                                        {38415, "Por entradas com crédito do imposto"},
                                        {38425, "(=) Saldo devedor"},
                                        {38480, "ICMS próprio a recolher"},
                                        {38550, "ICMS retido por ST"},
                                        {38600, "Valor contábil"},
                                        {38602, "Imposto"},
                                        {38610, "Valor contábil"}})
      Operacao(codigo, descr);
    Total("DF", 1, 5, 0, 38400, 78);
    Total("DF", 1, 5, 0, 38415, 120);
    Total("DF", 1, 5, 0, 38425, 0);
    Total("DF", 1, 5, 0, 38480, 0);
    Total("DF", 1, 5, 0, 38550, 0);
    Total("DF", 1, 5, 1, 38600, 1000, "SP");
    Total("DF", 1, 5, 1, 38602, 120, "SP");
    Total("DF", 1, 5, 2, 38610, 200, "RJ");
    Exec(
        "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
        "DATAVENCIMENTO) values (1, 1, '2026-03-01', '2026-03-31', '2026-04-10')");
    Debito("DF", 1, 5, 1, 1, "31/03/2026", 78);
    Debito("DF", 1, 5, 2, 7, "20/03/2026", 15.5);
  }
};

TEST_P(IcmsStatementDF, EveryBlockOfTheMonth) {
  auto r = Print();
  EXPECT_EQ(r->Linhas(16, {"pTexto"}),
            (Lista{"Registro de Apuração - Etradas", "Registro de Apuração - Saídas",
                   "Registro de Apuração - Totalização por UF (RJ)", "Registro de Apuração - Totalização por UF (SP)",
                   "Registro de Apuração - Créditos do Imposto", "Registro de Apuração - Débitos do Imposto",
                   "Registro de Apuração - Substituição Tributária", "Registro de Apuração - ICMS do Período",
                   "Registro de Apuração - Obrigações a Recolher", "Registro de Apuração - Débitos Estaduais"}));
  EXPECT_EQ(r->Linhas(11, {"pMovimento", "pVlrContabil_11", "pValorImposto_11"}),
            (Lista{"2.102 - Compra de outro estado|1.000,00|120,00", "Total|1.000,00|120,00",
                   "5.102 - Venda de mercadoria|300,00|54,00", "6.102 - Venda a outro estado|200,00|24,00",
                   "Total|500,00|78,00"}));
  // A total (TipoReg 2) bold, the row after it normal again.
  EXPECT_EQ(r->rec.Negrito(11, "pMovimento"), (std::vector<bool>{false, true, false, false, true}));
  // A state's title row prints no values; its rows print under it.
  EXPECT_EQ(r->Linhas(21, {"pUF", "pVlrContabil_21", "pValorImposto_21"}),
            (Lista{"RJ|200,00|0,00", "SP|1.000,00|120,00"}));
  EXPECT_EQ(r->Linhas(14, {"pTexto1", "pValor1"}),
            (Lista{"Por entradas com crédito do imposto|120,00", "Por saídas com débito do imposto|78,00",
                   "ICMS retido por ST|0,00", "(=) Saldo devedor|0,00", "ICMS próprio a recolher|0,00"}));
  // The debts: a tax without a due date for the period prints the zero date, as it always did.
  EXPECT_EQ(r->Linhas(19, {"pDataInicialDebEst", "pDataFinalDebEst", "pDataVencDebEst", "pCodImpostoDebEst",
                           "pValorDebitoEst"}),
            (Lista{"30/12/1899|30/12/1899|20/03/2026|7|15,50", "01/03/2026|31/03/2026|10/04/2026|1|78,00"}));
}

// Under omission a list whose values are all 0 prints no title and no heading, only its blank line.
TEST_P(IcmsStatementDF, RegisterListOfZerosUnderOmission) {
  auto r = Print({{"pOmitirValorZerado", "1"}});
  const Lista titulos = r->Linhas(16, {"pTexto"});
  for (const char* t : {"Registro de Apuração - Substituição Tributária", "Registro de Apuração - ICMS do Período",
                        "Registro de Apuração - Obrigações a Recolher"})
    EXPECT_EQ(std::count(titulos.begin(), titulos.end(), t), 0) << t;
  EXPECT_EQ(r->Linhas(14, {"pTexto1"}),
            (Lista{"Por entradas com crédito do imposto", "Por saídas com débito do imposto"}));
  // Blank lines: after the entries' title and block, exits' title, states (2 per title, 1 after), the two lists
  // printed (2 each), the three lists of zeros (1 each), the debts' title.
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "17"), 1 + 1 + 1 + 4 + 1 + 4 + 3 + 1);
}

TEST_P(IcmsStatementDF, PageEndPerEstablishmentOnlyWithQuebra) {
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 6, 'FILIAL TAGUATINGA', 'Filial TAG', 2, "
      "'61432198000600', '0712345600204', '2020-01-01', '2100-12-31', 'DF', 5300108)");
  Documento(false, 1, 6, 3, 1, "DF", "10/03/2026", {{5102, 1, 90, 90, 16.2, 0, 0}});
  for (const auto& [quebra, paginas] : {std::pair{"1", 2}, {"0", 1}}) {
    auto r = Print({{"pQuebra", quebra}});
    const Lista t = r->Trilha();
    EXPECT_EQ(std::count(t.begin(), t.end(), "P"), paginas) << quebra;
    EXPECT_EQ(r->Linhas(8, {"pInscrEstadual"}).front(), "Inscrição Estadual: 071.234.560/0123");
  }
}

TEST_P(IcmsStatementDF, EnteringAControlFillsAnEmptyOmissionWithZero) {
  booktest::Painel p("IcmsStatementDF");
  TnpqParamItem* omitir = p.rep.GetParams()->Param("pOmitirValorZerado");
  omitir->SetValue("");
  p.panel->DoParamEnter(&p.rep, p.rep.GetParams()->Param("pDataInicial"));
  EXPECT_EQ(omitir->GetAsString(), "0");
  omitir->SetValue("1");
  p.panel->DoParamEnter(&p.rep, omitir);
  EXPECT_EQ(omitir->GetAsString(), "1");
}

// The demo office in March: every block of the statement, the totals of each state the establishment dealt with.
class IcmsStatementDFDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementDFDemo() : DemoTest("IcmsStatementDF") {}
};

TEST_P(IcmsStatementDFDemo, EveryBlockOfMarch) {
  auto r = Print();
  Lista titulos = statementtest::Distintos(r->Linhas(16, {"pTexto"}));
  const auto uf = std::remove_if(titulos.begin(), titulos.end(), [](const String& t) {
    return t.rfind("Registro de Apuração - Totalização por UF (", 0) == 0;
  });
  EXPECT_GE(titulos.end() - uf, 5);
  titulos.erase(uf, titulos.end());
  EXPECT_EQ(titulos,
            (Lista{"Registro de Apuração - Etradas", "Registro de Apuração - Saídas",
                   "Registro de Apuração - Créditos do Imposto", "Registro de Apuração - Débitos do Imposto",
                   "Registro de Apuração - Substituição Tributária", "Registro de Apuração - ICMS do Período",
                   "Registro de Apuração - Obrigações a Recolher", "Registro de Apuração - Débitos Estaduais"}));
  EXPECT_FALSE(r->Linhas(19, {"pValorDebitoEst"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementDFDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementDF, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
