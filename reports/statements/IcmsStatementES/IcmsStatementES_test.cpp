// The ES statement: the zero rows left to the module, the bold headings of Quadro F and of the accumulated credits,
// the fuel volumes, the titles printed without rows, the GI of exits alone, the heading a page end repeats, the
// demo.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementES : public statementtest::StatementTest {
 protected:
  IcmsStatementES() : StatementTest("IcmsStatementES") {}

  void SetUp() override {
    StatementTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so this one must stop by
    // itself before it uses db.
    if (IsSkipped()) return;
    // Both companies get an establishment numbered 10, so the company code alone picks one. The
    // CFOP descriptions belong to company 1; the tests on company 2 look at titles and sections,
    // not at descriptions.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('ES', 'Espírito Santo', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('ES', 3205309, 'Vitória');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 10, 'FILIAL VITORIA', 'Filial VIX', 2, '61432198001000', '081234567', '2020-01-01', '2100-12-31', 'ES', 3205309),
  (2, 10, 'LOJA VITORIA', 'Loja VIX', 2, '83571246001000', '081234568', '2020-01-01', '2100-12-31', 'ES', 3205309);
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values
  (1, 10, 1102, 'Compra para comercialização', 0), (1, 10, 2102, 'Compra de outro estado', 0),
  (1, 10, 6102, 'Venda a outro estado', 0);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 1, 'ICMS normal');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values (47300, 'Diesel', 'L'),
  (47320, 'Estoque inicial', 'L'), (47321, 'Estoque final', 'L');
)");
    // The operation codes that Completo totals, apart from the fuel ones inserted above with the
    // class "L". That letter is the unit expected in the fuel line.
    for (const auto& [codigo, descr] : {std::pair{47000, "Saídas com débito"},
                                        {47005, "Outros débitos"},
                                        {47100, "Tipo de contribuinte"},
                                        {47140, "Salários"},
                                        {47141, "Aluguéis"},
                                        {47260, "Saldo anterior"},
                                        {47280, "Transferido"},
                                        {47331, "Transporte"},
                                        {47340, "ICMS retido"}})
      Operacao(codigo, descr);
  }

  // Fills company 1 for March 2026 and leaves the stock cursor without rows, so the "Estoque"
  // title is missing from the expected list. The two zero totals, 47005 and 47141, are there for
  // the test of the zero rows.
  void Completo() {
    Documento(true, 1, 10, 1, 1, "SP", "05/03/2026", {{2102, 1, 1000, 1000, 70, 0, 0}});
    // This document names SP as well, but its CFOP 1102 counts as an entry from within the state.
    // The GI is therefore expected to show 1.000,00 for SP and not 1.300,00, while the Quadro F
    // total of entries does reach 1.300,00.
    Documento(true, 1, 10, 2, 1, "SP", "06/03/2026", {{1102, 1, 300, 300, 36, 0, 0}});
    Documento(false, 1, 10, 1, 3, "RJ", "10/03/2026", {{6102, 1, 800, 800, 96, 0, 0}});
    Total("ES", 1, 10, 0, 47000, 96);
    Total("ES", 1, 10, 0, 47005, 0);
    Total("ES", 1, 10, 0, 47100, 0, "Normal");
    Total("ES", 1, 10, 0, 47140, 1500);
    Total("ES", 1, 10, 0, 47141, 0);
    Total("ES", 1, 10, 0, 47260, 200);
    Total("ES", 1, 10, 0, 47280, 50);
    Total("ES", 1, 10, 1, 47300, 1234.5, "ES");
    // The two stock totals share the text "Diesel S10" and are expected as a single row, 10,000 at
    // the start and 2,250 at the end.
    Total("ES", 1, 10, 1, 47320, 10, "Diesel S10");
    Total("ES", 1, 10, 1, 47321, 2.25, "Diesel S10");
    Total("ES", 1, 10, 1, 47331, 80, "Serra");
    Total("ES", 1, 10, 0, 47340, 12);
    Debito("ES", 1, 10, 1, 1, "31/03/2026", 60);
  }

  // The list is taken by value, so the company and establishment codes are appended to a copy and
  // the caller's parameters stay as they were.
  std::unique_ptr<statementtest::StatementRun> Estab(int empresa, booktest::Values mais = {}) {
    mais.push_back({"pCodigoEmpresa", IntToStr(empresa)});
    mais.push_back({"pCodigoEstab", "10"});
    return Print(mais);
  }
};

// Prints the full month and checks section by section what reached the page. Section 13 is shared
// by several blocks, so its list runs from the initial data to the tax substitution in printing
// order.
TEST_P(IcmsStatementES, EveryBlockOfTheMonth) {
  Completo();
  auto r = Estab(1);
  EXPECT_EQ(r->Saidas(10, {"pTexto"}),
            (Lista{"Dados Iniciais", "Custos e Despesas", "Quadro F", "Apuração e Recolhimento", "Serviços",
                   "GI / ICMS", "ICMS Substituição Tributária", "ICMS a Recolher"}));
  // Quadro F: a bold heading without amounts before the rows of each origin, a blank line before each heading that
  // does not open the cursor.
  EXPECT_EQ(r->Saidas(15, {"pDescricao", "pValorContabil"}),
            (Lista{"ENTRADAS DO ESTADO|", "1.102 - Compra para comercialização|300,00", "ENTRADAS DE OUTROS ESTADOS|",
                   "2.102 - Compra de outro estado|1.000,00", "SAÍDAS PARA OUTROS ESTADOS|",
                   "6.102 - Venda a outro estado|800,00", "Total das entradas|1.300,00", "Total das saídas|800,00"}));
  // One flag for each of the eight rows of section 15 above: the three origin headings are bold,
  // the details and both totals are not.
  EXPECT_EQ(r->rec.Negrito(15, "pDescricao_15"),
            (std::vector<bool>{true, false, true, false, true, false, false, false}));
  // The accumulated credits: headings bold with an empty value; the lists numbered.
  EXPECT_EQ(
      r->Saidas(13, {"pDescricao", "pValor"}),
      (Lista{"Tipo de contribuinte|Normal", "1 Salários|1.500,00", "2 Aluguéis|0,00", "Apuração|",
             "1 Saídas com débito|96,00", "2 Outros débitos|0,00", "1 CRÉDITOS ACUMULADOS - ORIGEM|",
             "2 Saldo anterior|200,00", "3 CRÉDITOS ACUMULADOS - UTILIZAÇÃO|", "4 Transferido|50,00",
             "Combustível - Totais|", "Combustível - Estoque|", "Transportes|", "Serra|80,00", "ICMS retido|12,00"}));
  // Fuel volumes with three decimals.
  EXPECT_EQ(r->Saidas(17, {"pTipoCombustivel", "pUF", "pMovimento", "pVolume", "pUnidade"}),
            (Lista{"Diesel|ES|Entradas|1.234,500|L"}));
  // The stock line takes its two volumes from separate totals, and 2.25 is padded to three
  // decimals.
  EXPECT_EQ(r->Saidas(19, {"pTipoCombustivel", "pVolumeInicial", "pVolumeFinal"}), (Lista{"Diesel S10|10,000|2,250"}));
  // The GI: the bold side line, then the states.
  EXPECT_EQ(r->Saidas(21, {"pUF", "pValorContabil"}), (Lista{"Entradas|", "SP|1.000,00"}));
  // The sub-title must show empty amounts, while a state without tax substitution shows 0,00. An
  // empty string and a zero are different results here.
  EXPECT_EQ(r->Saidas(25, {"pUF", "pValorContabil", "pICMSST"}), (Lista{"Saídas||", "RJ|800,00|0,00"}));
  EXPECT_EQ(r->Saidas(23, {"pImposto", "pVariacao", "pDescricao", "pVencimento", "pValor"}),
            (Lista{"1|1|ICMS normal|31/03/2026|60,00"}));
}

// The module leaves the zero rows out when asked; a heading (all amounts null) stays.
TEST_P(IcmsStatementES, ZeroRowsAreTheModules) {
  Completo();
  // Runs the same data with the option on and off. With "1" the rows "2 Aluguéis" and "2 Outros
  // débitos" must go, and the rows that stay keep their number 1.
  for (const auto& [omitir, linhas] :
       {std::pair{"1", Lista{"1 Salários", "1 Saídas com débito"}},
        {"0", Lista{"1 Salários", "2 Aluguéis", "1 Saídas com débito", "2 Outros débitos"}}}) {
    Lista t;
    // Section 13 also carries sub-titles and lines of other blocks, so just the four descriptions
    // under test are kept before comparing.
    for (const String& s : Estab(1, {{"pOmitirValorZerado", omitir}})->Saidas(13, {"pDescricao"}))
      if (s == "1 Salários" || s == "2 Aluguéis" || s == "1 Saídas com débito" || s == "2 Outros débitos")
        t.push_back(s);
    EXPECT_EQ(t, linhas) << omitir;
  }
}

// Quadro F and the assessment print their titles without rows; the other blocks nothing.
TEST_P(IcmsStatementES, WithoutRowsTwoTitles) {
  // No document or total exists for company 2 here.
  auto r = Estab(2);
  // Sections 10 and 11 are title and blank line, once for each of the two blocks. Neither the
  // column heading 12 nor the Quadro F heading 14 may appear, since no cursor has rows.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "10", "11", "10", "11"}));
  EXPECT_EQ(r->Saidas(10, {"pTexto"}), (Lista{"Quadro F", "Apuração e Recolhimento"}));
}

// With exits alone, the GI title must still come from ImprimirGI, and the entries' sections 20 and
// 21 must not stand between it and section 24.
TEST_P(IcmsStatementES, TheGIOfExitsAlone) {
  Documento(false, 2, 10, 1, 3, "RJ", "10/03/2026", {{6102, 1, 800, 800, 96, 0, 0}});
  auto r = Estab(2);
  const Lista t = r->Trilha();
  const auto gi = std::find(t.begin(), t.end(), "24");
  ASSERT_NE(gi, t.end());
  // Starting two sections before the heading: title, blank line, column heading 24, the bold
  // "Saídas" line, the row of RJ and the closing blank line. The two 25s are sub-title and row.
  EXPECT_EQ(Lista(gi - 2, gi + 4), (Lista{"10", "11", "24", "25", "25", "11"}));
  EXPECT_EQ(r->Saidas(10, {"pTexto"}), (Lista{"Quadro F", "Apuração e Recolhimento", "GI / ICMS"}));
}

// A page end between establishments repeats the heading of the block printed last.
TEST_P(IcmsStatementES, APageEndRepeatsTheLastHeading) {
  Completo();
  Documento(false, 2, 10, 1, 3, "RJ", "10/03/2026", {{6102, 1, 800, 800, 96, 0, 0}});
  // No company code is given, so both establishments numbered 10 are printed in one run.
  const Lista t = Print({{"pQuebra", "1"}, {"pCodigoEstab", "10"}})->Trilha();
  // Finds the last page start. base() of a reverse iterator points one past the element found,
  // hence the step back by one.
  const auto p = std::find(t.rbegin(), t.rend(), "P").base() - 1;
  ASSERT_NE(p, t.begin());
  // The page opens with sections 1, 8 and 9, and then 22, which ImprimirICMSRecolher of the first
  // establishment left in FDetalheTitulo.
  EXPECT_EQ(Lista(p, p + 5), (Lista{"P", "1", "8", "9", "22"}));
}

class IcmsStatementESDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementESDemo() : DemoTest("IcmsStatementES") {}
};

// Vitória in March: every block.
TEST_P(IcmsStatementESDemo, EveryBlockOfMarch) {
  // The demo data are not set up here, so the checks stay broad: the exact list of titles, this
  // time with "Estoque", and at least one line of fuel totals, fuel stock and GI exits.
  auto r = Print();
  EXPECT_EQ(r->Saidas(10, {"pTexto"}),
            (Lista{"Dados Iniciais", "Estoque", "Custos e Despesas", "Quadro F", "Apuração e Recolhimento", "Serviços",
                   "GI / ICMS", "ICMS Substituição Tributária", "ICMS a Recolher"}));
  EXPECT_FALSE(r->Saidas(17, {"pVolume"}).empty());
  EXPECT_FALSE(r->Saidas(19, {"pVolumeFinal"}).empty());
  EXPECT_FALSE(r->Saidas(25, {"pUF"}).empty());
}

// Every test runs once on each of the two databases.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementESDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementES, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
