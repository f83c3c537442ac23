// The BA statement: the blocks of the month, the grouped lists (a group line bold only just before its first
// detail, the title before the first line printed, values read from their pt-BR text), the stock and CSDMA
// headings, zero omission, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementBA : public statementtest::StatementTest {
 protected:
  IcmsStatementBA() : StatementTest("IcmsStatementBA") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('BA', 'Bahia', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('BA', 2927408, 'Salvador');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 6, 'FILIAL SALVADOR', 'Filial SSA', 2, '61432198000600', '12345678', '2020-01-01', '2100-12-31', 'BA', 2927408);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 0, 'ICMS normal');
)");
    for (const auto& [codigo, descr] : {std::pair{30050, "Débitos por saídas"},
                                        {30075, "Créditos por entradas"},
                                        {30200, "VC"},
                                        {30201, "BC"},
                                        {30211, "VC contribuinte"},
                                        {30216, "Retido"},
                                        {30220, "Inicial tributadas"},
                                        {30225, "Final tributadas"},
                                        {30300, "Créditos de mercadorias"},
                                        {30301, "Créditos de ativo"},
                                        {30310, "Estornos de débitos"},
                                        {30340, "ICMS retido"},
                                        {30350, "ICMS importação"},
                                        {30380, "Crédito acumulado anterior"},
                                        {30500, "Entradas base"},
                                        {30510, "Saídas base"}})
      Operacao(codigo, descr);
    Total("BA", 1, 6, 0, 30050, 1234.56);
    Total("BA", 1, 6, 0, 30075, 0);
    Total("BA", 1, 6, 1, 30200, 1000, "SP");
    Total("BA", 1, 6, 1, 30201, 800, "SP");
    Total("BA", 1, 6, 2, 30200, 0, "RJ");
    Total("BA", 1, 6, 3, 30211, 500, "PE");
    Total("BA", 1, 6, 3, 30216, 45, "PE");
    Total("BA", 1, 6, 1, 30220, 0, "Embalagens");
    Total("BA", 1, 6, 1, 30225, 300, "Embalagens");
    // Quadro 13: the credits' group with two details, the second group with one of zero.
    Total("BA", 1, 6, 0, 30300, 250);
    Total("BA", 1, 6, 0, 30301, -12.5);
    Total("BA", 1, 6, 0, 30310, 0);
    // Quadros 15 to 18: ST and import, one detail of zero each.
    Total("BA", 1, 6, 0, 30340, 0);
    Total("BA", 1, 6, 0, 30350, 0);
    Total("BA", 1, 6, 0, 30380, 1500000);
    Total("BA", 1, 6, 1, 30500, 300, "Salvador");
    Total("BA", 1, 6, 1, 30510, 400, "Camaçari");
    Total("BA", 1, 6, 2, 30510, 90, "Lauro de Freitas");
    Debito("BA", 1, 6, 1, 1, "31/03/2026", 78);
    Exec("update DEBITOESTADUAL set VARIACAOIMPOSTO = 0");
  }
};

TEST_P(IcmsStatementBA, EveryBlockOfTheMonth) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Linhas(17, {"pTexto"})),
            (Lista{"Entradas de Mercadorias, Bens e/ou Aquisições de Serviços",
                   "Saídas de Mercadorias e/ou Prestações de Serviços", "Demonstrativo de Estoque",
                   "Valores Fiscais Dedutíveis", "Apuração do Imposto",
                   "ICMS Subst. e Importação/Diferimento/Imp. Recolhido", "Crédito Fiscal Acumulado",
                   "Cédula Suplementar de Declaração e Apuração Mensal do ICMS", "ICMS a Recolher"}));
  EXPECT_EQ(r->Linhas(11, {"pUF_11", "pVlrContabilCtr_11", "pVlrBsCalculoCtr_11", "pOutrosProd_11"}),
            (Lista{"RJ|0,00|0,00|0,00", "SP|1.000,00|800,00|0,00"}));
  EXPECT_EQ(r->Linhas(13, {"pUF_13", "pVlrContabilNCtr_13", "pVlrContabilCtr_13", "pICMSRetido_13"}),
            (Lista{"PE|0,00|500,00|45,00"}));
  // The stock: each side's heading (section 16) before its natures.
  EXPECT_EQ(r->Linhas(15, {"pNatureza_15", "pTributadas_15", "pTotal_15"}),
            (Lista{"Embalagens|0,00|0,00", "Embalagens|300,00|300,00"}));
  // Every list line: a group only before its first detail, bold; "1.234,56" as it came.
  EXPECT_EQ(r->Linhas(19, {"pTexto1", "pValor1"}),
            (Lista{"Créditos fiscais|", "Créditos de mercadorias|250,00", "Créditos de ativo|-12,50",
                   "Outros valores dedutíveis|", "Estornos de débitos|0,00", "Débitos por saídas|1.234,56",
                   "Créditos por entradas|0,00", "ICMS substituição tributária|", "ICMS retido|0,00", "Importação|",
                   "ICMS importação|0,00", "Crédito acumulado|", "Crédito acumulado anterior|1.500.000,00"}));
  EXPECT_EQ(r->rec.Negrito(19, "pTexto1"),
            (std::vector<bool>{true, false, false, true, false, false, false, true, false, true, false, true, false}));
  // The CSDMA: a heading per side, its municipalities under it.
  EXPECT_EQ(r->Linhas(16, {"pCabecalho"}), (Lista{"Estoque Inicial", "Estoque Final", "Entradas", "Saídas"}));
  EXPECT_EQ(r->Linhas(24, {"pMunicipio", "pVlrBsCalculoCtr_24"}),
            (Lista{"Salvador|300,00", "Camaçari|400,00", "Lauro de Freitas|90,00"}));
  EXPECT_EQ(r->Linhas(21, {"pCodImpostoDebEst", "pDescrImposto", "pDataVencDebEst", "pValorDebitoEst"}),
            (Lista{"1 - 0|ICMS normal|31/03/2026|78,00"}));
}

// Under omission: a detail of zero leaves out the line, a group whose details are all left out does not print, a
// list left without lines prints no title (only its blank line), a stock side of zeros loses its heading.
TEST_P(IcmsStatementBA, ZeroOmission) {
  auto r = Print({{"pOmitirValorZerado", "1"}});
  EXPECT_EQ(r->Linhas(19, {"pTexto1", "pValor1"}),
            (Lista{"Créditos fiscais|", "Créditos de mercadorias|250,00", "Créditos de ativo|-12,50",
                   "Débitos por saídas|1.234,56", "Crédito acumulado|", "Crédito acumulado anterior|1.500.000,00"}));
  const Lista titulos = r->Linhas(17, {"pTexto"});
  EXPECT_EQ(std::count(titulos.begin(), titulos.end(), "ICMS Subst. e Importação/Diferimento/Imp. Recolhido"), 0);
  EXPECT_EQ(r->Linhas(11, {"pUF_11"}), (Lista{"SP"}));
  EXPECT_EQ(r->Linhas(16, {"pCabecalho"}), (Lista{"Estoque Final", "Entradas", "Saídas"}));
}

// A list that runs onto a new page repeats its column heading under the header, not its title.
TEST_P(IcmsStatementBA, ListHeadingOnANewPage) {
  for (int i = 0; i < 10; ++i) {
    Operacao(30400 + i, "Informação");
    Total("BA", 1, 6, 0, 30400 + i, 100 + i);
  }
  auto r = Print({}, 30);
  const Lista t = r->Trilha();
  const Lista titulos = r->Linhas(17, {"pTexto"});
  EXPECT_GT(std::count(t.begin(), t.end(), "P"), 1);
  EXPECT_EQ(titulos, statementtest::Distintos(titulos));
  const auto listas = std::count_if(titulos.begin(), titulos.end(), [](const String& x) {
    return x == "Valores Fiscais Dedutíveis" || x == "Apuração do Imposto" || x == "Crédito Fiscal Acumulado" ||
           x == "Informações Complementares" || x == "ICMS Subst. e Importação/Diferimento/Imp. Recolhido";
  });
  EXPECT_GT(std::count(t.begin(), t.end(), "18"), listas);
}

// The demo office in March: every block of the statement.
class IcmsStatementBADemo : public statementtest::DemoTest {
 protected:
  IcmsStatementBADemo() : DemoTest("IcmsStatementBA") {}
};

TEST_P(IcmsStatementBADemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Linhas(17, {"pTexto"})),
            (Lista{"Entradas de Mercadorias, Bens e/ou Aquisições de Serviços",
                   "Saídas de Mercadorias e/ou Prestações de Serviços", "Demonstrativo de Estoque",
                   "Valores Fiscais Dedutíveis", "Apuração do Imposto", "Apuração Desenvolve",
                   "ICMS Subst. e Importação/Diferimento/Imp. Recolhido", "Crédito Fiscal Acumulado",
                   "Informações Complementares", "Cédula Suplementar de Declaração e Apuração Mensal do ICMS",
                   "ICMS a Recolher"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementBADemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementBA, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
