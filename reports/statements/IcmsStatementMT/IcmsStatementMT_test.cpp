// The MT statement: the thirteen blocks in their frame, the values written through the parameter record, the
// omission of blocks 4 and 9, the page ends between establishments and companies, the date check, the demo.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

// Fixture with three establishments of Mato Grosso: 1/8 and 1/9 in one company and 2/8 in another,
// which gives both a change of establishment and a change of company. SetUp leaves them without
// movement; a test that needs amounts calls Completo, which fills 1/8 only. The empty ones serve
// the tests of frames and page ends.
class IcmsStatementMT : public statementtest::StatementTest {
 protected:
  IcmsStatementMT() : StatementTest("IcmsStatementMT") {}

  void SetUp() override {
    StatementTest::SetUp();
    // The base SetUp may have skipped the test, and a skip does not end this function; without the
    // return the inserts would still run.
    if (IsSkipped()) return;
    // The tax with its name "ICMS normal" is inserted too, as the block of the tax to pay shows
    // that description.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('MT', 'Mato Grosso', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MT', 5103403, 'Cuiabá');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 8, 'FILIAL CUIABA', 'Filial CGB', 2, '61432198000800', '131234567', '2020-01-01', '2100-12-31', 'MT', 5103403),
  (1, 9, 'FILIAL CUIABA 2', 'Filial CGB2', 2, '61432198000900', '131234568', '2020-01-01', '2100-12-31', 'MT', 5103403),
  (2, 8, 'LOJA CUIABA', 'Loja CGB', 2, '83571246000800', '131234569', '2020-01-01', '2100-12-31', 'MT', 5103403);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 1, 'ICMS normal');
)");
    // The descriptions that appear as row texts. 23622, "Outras", is registered but gets no total,
    // so the stock shows a blank there.
    for (const auto& [codigo, descr] : {std::pair{23200, "Por saídas com débito do imposto"},
                                        {23250, "Por entradas com crédito do imposto"},
                                        {23290, "Saldo devedor"},
                                        {23600, "Regime de apuração"},
                                        {23620, "Tributação normal"},
                                        {23621, "Isentas"},
                                        {23622, "Outras"},
                                        {23630, "Aquisições por município"},
                                        {23640, "Transportes por município"},
                                        {23650, "ICMS retido"},
                                        {23655, "ICMS-ST de períodos anteriores"},
                                        {23670, "Saídas isentas"},
                                        {23690, "Quantidade"},
                                        {23691, "Custo"},
                                        {23700, "Anterior"},
                                        {23704, "A transportar"}})
      Operacao(codigo, descr);
  }

  // Every block of 1/8 in March.
  void Completo() {
    // The two items of CFOP 2102 become one printed row: the 70 of the first as tax, the 30 of the
    // second as "Retido".
    Documento(true, 1, 8, 1, 1, "SP", "05/03/2026", {{2102, 1, 1000, 1000, 70, 0, 0}, {2102, 13, 0, 0, 30, 0, 0}});
    // CFOP 2652 carries 500 under "Outras" and 45 withheld. In the GI of entries the 45 goes to
    // the fuel column, while the 30 of CFOP 2102 goes to other products.
    Documento(true, 1, 8, 2, 2, "MG", "06/03/2026", {{2652, 1, 500, 0, 0, 0, 500}, {2652, 13, 0, 0, 45, 0, 0}});
    Documento(false, 1, 8, 1, 3, "RJ", "10/03/2026", {{6102, 1, 800, 800, 96, 0, 0}});
    // Same state as the exit before, but the last argument "0" puts its 200 in the non-contributor
    // columns.
    Documento(false, 1, 8, 2, 4, "RJ", "11/03/2026", {{6108, 1, 200, 200, 24, 0, 0}}, "0");
    Total("MT", 1, 8, 0, 23200, 120);
    // A zero total for the omission test; 23655 below is the other one.
    Total("MT", 1, 8, 0, 23250, 0);
    Total("MT", 1, 8, 0, 23290, 120);
    Total("MT", 1, 8, 0, 23600, 0, "Normal - mensal");
    // Two totals with the same text make one stock row, each filling its own column.
    Total("MT", 1, 8, 1, 23620, 1000.5, "Estoque inicial");
    Total("MT", 1, 8, 1, 23621, 20, "Estoque inicial");
    Total("MT", 1, 8, 1, 23630, 300, "Sinop");
    Total("MT", 1, 8, 1, 23640, 40, "Várzea Grande");
    Total("MT", 1, 8, 0, 23650, 75);
    Total("MT", 1, 8, 0, 23655, 0);
    Total("MT", 1, 8, 0, 23670, 15);
    // Quantity and cost come from two totals whose texts differ: the first gives the description,
    // the second the additional information of the same row.
    Total("MT", 1, 8, 1, 23690, 3, "Empilhadeira");
    Total("MT", 1, 8, 1, 23691, 1500, "Em uso");
    // Two totals for one credit row, the previous and the carried-forward amount; the columns
    // between them print as "0,00".
    Total("MT", 1, 8, 1, 23700, 10, "Ativo");
    Total("MT", 1, 8, 1, 23704, 8, "Ativo");
    Debito("MT", 1, 8, 1, 1, "31/03/2026", 120);
  }
};

TEST_P(IcmsStatementMT, EveryBlockInItsFrame) {
  Completo();
  // Restricts the run to the filled establishment, so no frame of the empty ones gets into the
  // lists.
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "8"}});
  // All thirteen titles in printing order, which differs from the order in which the cursors are
  // bound.
  EXPECT_EQ(r->Saidas(18, {"pTitulo"}),
            (Lista{"Dados Iniciais", "Estoque", "Entradas e Saídas", "Apuração / Recolhimento", "Anexo I", "Anexo II",
                   "GI - ICMS - Entradas", "GI - ICMS - Saídas", "Substituição Tributária - GIA - ST",
                   "Detalhamento do Valor das Isentas ou Não Tributadas", "Meios de Produção",
                   "Controle de Créditos Fiscais", "ICMS a Recolher"}));
  // Block 1's value is the provider's text; the stock's values are texts too, its captions written before it.
  EXPECT_EQ(r->Saidas(11, {"pDescricao", "pValor"}), (Lista{"Regime de apuração|Normal - mensal"}));
  // The captions are read as they stood when heading 12 was printed, which checks that they were
  // written before the block.
  EXPECT_EQ(r->Saidas(12, {"pDescrValor1", "pDescrValor2", "pDescrValor3"}),
            (Lista{"Tributação Normal|Isentas e Não Trib.|Outras"}));
  EXPECT_EQ(r->Saidas(13, {"pDescricao", "pValor1", "pValor2", "pValor3"}), (Lista{"Estoque inicial|1.000,50|20,00|"}));
  // Amounts by CFOP, with the withheld tax of each entry joined to its row; the columns without
  // movement show "0,00".
  EXPECT_EQ(r->Saidas(15, {"pCFOP", "pValorContabil", "pValorImposto", "pOutras", "pRetido"}),
            (Lista{"2102|1.000,00|70,00|0,00|30,00", "2652|500,00|0,00|500,00|45,00", "6102|800,00|96,00|0,00|0,00",
                   "6108|200,00|24,00|0,00|0,00"}));
  // The quadro titles (operation 0) print without a value.
  EXPECT_EQ(r->Saidas(20, {"pDescricao", "pValor"}),
            (Lista{"DÉBITO DO IMPOSTO|", "Por saídas com débito do imposto|120,00", "CRÉDITO DO IMPOSTO|",
                   "Por entradas com crédito do imposto|0,00", "APURAÇÃO DOS SALDOS|", "Saldo devedor|120,00",
                   "ICMS retido|75,00", "ICMS-ST de períodos anteriores|0,00", "Saídas isentas|15,00"}));
  EXPECT_EQ(r->Saidas(22, {"pDescricao", "pMunicipio", "pValor"}),
            (Lista{"Aquisições por município|Sinop|300,00", "Transportes por município|Várzea Grande|40,00"}));
  // Fuel (x.65x) apart from other products; contributors apart from the others.
  EXPECT_EQ(r->Saidas(24, {"pUF", "pValor1", "pValor2", "pValor6", "pValor7"}),
            (Lista{"MG||500,00|45,00|0,00", "SP||1.000,00|0,00|30,00", "RJ|800,00|200,00|0,00|0,00"}));
  // The two GI blocks print the same heading section with different captions. The empty first
  // caption of the entries shows that the stock's caption was cleared.
  EXPECT_EQ(r->Saidas(23, {"pDescrValor1", "pDescrValor7"}),
            (Lista{"|Outros Produtos", "Valor Contr.|ICMS Cobrado Substituição"}));
  EXPECT_EQ(r->Saidas(26, {"pDescricao", "pCodigo", "pQuantidade", "pValorTotal", "pInfAdicional"}),
            (Lista{"Empilhadeira|1|3|1.500,00|Em uso"}));
  // The credit description is in pValor1; 10 and 8 are the two stored totals and the 0,00 is a
  // column without one.
  EXPECT_EQ(r->Saidas(30, {"pValor1", "pValor2", "pValor3", "pValor6"}), (Lista{"Ativo|10,00|0,00|8,00"}));
  EXPECT_EQ(r->Saidas(28, {"pCodigo", "pDescricao", "pVencimento", "pValor"}),
            (Lista{"1 - 1|ICMS normal|31/03/2026|120,00"}));
  // Each block: the blank line, its title, its heading, its rows, the closing line; no period end is written.
  const Lista t = r->Trilha();
  // "P" is the start of a page, the numbers are sections. After 1, 8 and 9 comes the whole first
  // block, 16 18 10 11 17, and then the second one up to its heading 12.
  EXPECT_EQ(Lista(t.begin(), t.begin() + 12),
            (Lista{"P", "1", "8", "9", "16", "18", "10", "11", "17", "16", "18", "12"}));
  EXPECT_EQ(r->rep.RepParam("pDataFinal"), "");
}

// Establishment 1/9 has no movement, so twelve blocks print nothing. The trail goes from heading
// 10 straight to the closing 17, with no row section 11 between them.
TEST_P(IcmsStatementMT, WithoutRowsOnlyTheInitialDataFrame) {
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}});
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "16", "18", "10", "17"}));
}

// Only "1" omits, only in blocks 4 and 9, only rows whose operation is not 0.
TEST_P(IcmsStatementMT, ZeroOmissionOfTheAssessmentBlocks) {
  Completo();
  // With "1" the nine rows become seven: the credit of 0 and the ST of earlier periods go, while
  // "CRÉDITO DO IMPOSTO" stays although nothing follows it. Section 20 also holds the exempt
  // values, which are never filtered.
  for (const auto& [omitir, linhas] :
       {std::pair{"1",
                  Lista{"DÉBITO DO IMPOSTO|", "Por saídas com débito do imposto|120,00", "CRÉDITO DO IMPOSTO|",
                        "APURAÇÃO DOS SALDOS|", "Saldo devedor|120,00", "ICMS retido|75,00", "Saídas isentas|15,00"}},
        {"0", Lista{"DÉBITO DO IMPOSTO|", "Por saídas com débito do imposto|120,00", "CRÉDITO DO IMPOSTO|",
                    "Por entradas com crédito do imposto|0,00", "APURAÇÃO DOS SALDOS|", "Saldo devedor|120,00",
                    "ICMS retido|75,00", "ICMS-ST de períodos anteriores|0,00", "Saídas isentas|15,00"}}}) {
    auto r = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "8"}, {"pOmitirValorZerado", omitir}});
    EXPECT_EQ(r->Saidas(20, {"pDescricao", "pValor"}), linhas) << omitir;
    // The other blocks keep their zeros.
    EXPECT_EQ(r->Saidas(30, {"pValor3"}), (Lista{"0,00"})) << omitir;
  }
}

// A company always starts a page; an establishment of the same company only with "pQuebra" 1; never two page
// ends for one.
TEST_P(IcmsStatementMT, PageEndsBetweenEstablishments) {
  // Completo is not called, so each establishment prints one frame and one "18". With "0", 1/8 and
  // 1/9 share a page and 2/8 opens a new one; with "1" there are three pages.
  for (const auto& [quebra, trilha] : {std::pair{"0", Lista{"P", "8", "9", "18", "18", "P", "8", "9", "18"}},
                                       {"1", Lista{"P", "8", "9", "18", "P", "8", "9", "18", "P", "8", "9", "18"}}}) {
    auto r = Print({{"pQuebra", quebra}});
    Lista t;
    // Keeps only page starts, the sections 8 and 9 and the block titles, so that the comparison
    // shows just where pages begin.
    for (const String& s : r->Trilha())
      if (s == "P" || s == "8" || s == "9" || s == "18") t.push_back(s);
    EXPECT_EQ(t, trilha) << quebra;
    // Progress counts the three establishments, with or without the page break.
    EXPECT_EQ(r->Progresso(), (Lista{"1/3", "2/3", "3/3"}));
  }
}

// Covers an empty date, a day that does not exist in February and a word. All three must end in
// the same message, and none may print a statement.
TEST_P(IcmsStatementMT, AnUnreadableDateRaises) {
  for (const char* data : {"", "31/02/2026", "março"}) {
    try {
      Print({{"pDataInicial", data}});
      // Reached only when Print returns without raising, which is the failure this test looks for.
      ADD_FAILURE() << data;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Data inicial inválida.") << data;
    }
  }
}

// Cuiabá in March: every block of the statement.
class IcmsStatementMTDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementMTDemo() : DemoTest("IcmsStatementMT") {}
};

// Titles may repeat when several establishments are printed, so they are reduced to distinct ones
// before the comparison. All thirteen must be there, which means that every block has rows in the
// demo data.
TEST_P(IcmsStatementMTDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Saidas(18, {"pTitulo"})),
            (Lista{"Dados Iniciais", "Estoque", "Entradas e Saídas", "Apuração / Recolhimento", "Anexo I", "Anexo II",
                   "GI - ICMS - Entradas", "GI - ICMS - Saídas", "Substituição Tributária - GIA - ST",
                   "Detalhamento do Valor das Isentas ou Não Tributadas", "Meios de Produção",
                   "Controle de Créditos Fiscais", "ICMS a Recolher"}));
}

// Both suites run on SQLite and on PostgreSQL; the backend's name becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementMTDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementMT, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
