// The GO statement: the ten blocks, values that never leak from one row to the next, the blocks that omit rows
// of zero, the page of every new company, and the fit test before the ICMS to pay.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;

bool EhCabecalho(const String& secao) { return secao == "10" || secao == "12" || secao == "19" || secao == "23"; }

// The block titles, as the headings show them.
Lista Titulos(const StatementRun& r) {
  Lista out;
  for (const RecordedEvent& s : r.Drawn())
    if (EhCabecalho(IntToStr(s.Number))) out.push_back(s.Value("pTitulo_" + IntToStr(s.Number)));
  return out;
}

class IcmsStatementGO : public statementtest::StatementTest {
 protected:
  IcmsStatementGO() : StatementTest("IcmsStatementGO") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    Documento(true, 1, 4, 1, 1, "SP", "05/03/2026",
              {{1102, 1, 1000, 1000, 120, 0, 0}, {1102, 13, 1000, 1000, 30, 0, 0}});
    Documento(false, 1, 4, 1, 1, "GO", "10/03/2026", {{5102, 1, 300, 300, 51, 0, 0}});
    Documento(false, 1, 4, 2, 3, "RJ", "11/03/2026", {{6102, 1, 200, 200, 24, 0, 0}, {6102, 13, 200, 200, 9, 0, 0}});
    for (const auto& [codigo, descr] : {std::pair{36005, "Por saídas com débito do imposto"},
                                        {36010, "Outros débitos"},
                                        {36105, "Por entradas com crédito do imposto"},
                                        {36205, "Valor das saídas isentas"},
                                        {36305, "Dedução de incentivo"},
                                        {36405, "Saldo devedor"},
                                        {36410, "Saldo credor"},
                                        {36505, "ICMS ST retido"},
                                        {36600, "Anterior"},
                                        {36601, "Apropriado"},
                                        {36604, "Saldo"},
                                        {39010, "Crédito outorgado"}})
      Operacao(codigo, descr);
    Total("GO", 1, 4, 0, 36005, 75);
    Total("GO", 1, 4, 0, 36010, 0);
    Total("GO", 1, 4, 0, 36105, 120);
    Total("GO", 1, 4, 0, 36205, 0);
    Total("GO", 1, 4, 0, 36305, 0);
    Total("GO", 1, 4, 0, 36405, 0);
    Total("GO", 1, 4, 0, 36410, 45);
    Total("GO", 1, 4, 0, 36505, 0);
    Total("GO", 1, 4, 1, 36600, 10, "Crédito outorgado");
    Total("GO", 1, 4, 1, 36601, 5, "Crédito outorgado");
    Total("GO", 1, 4, 1, 36604, 15, "Crédito outorgado");
    Exec(
        "insert into TOTALICMSDETALHE (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CLASSIF) values "
        "(1, 4, '2026-03-01', 1, 36600, 39010)");
    Exec(
        "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
        "DATAVENCIMENTO) values (1, 1, '2026-03-01', '2026-03-31', '2026-04-10')");
    Debito("GO", 1, 4, 1, 1, "31/03/2026", 9);
  }
};

TEST_P(IcmsStatementGO, EveryBlockAndNoValueLeaksIntoTheNextRow) {
  auto r = Print({{"pCodigoEmpresa", "1"}});
  EXPECT_EQ(r->Linhas(21, {}).size(), 10u);
  EXPECT_EQ(Titulos(*r), (Lista{"Entradas", "Saídas", "Débito de Imposto", "Crédito de Imposto",
                                "Informações Adicionais", "Abatimento / Deduções", "Controle de Créditos Fiscais",
                                "Apuração", "Substituição Tributária", "ICMS a Recolher"}));
  // The exits' ST is the own state's and the other states' together; the total row carries no CFOP.
  EXPECT_EQ(
      r->Linhas(11, {"pCFOP", "pDescricao_11", "pImposto_11", "pImpostoST_11"}),
      (Lista{"1.102|Compra para comercialização|120,00|30,00", "|Total|120,00|30,00",
             "5.102|Venda de mercadoria|51,00|0,00", "6.102|Venda a outro estado|24,00|9,00", "|Total|75,00|9,00"}));
  EXPECT_EQ(r->Linhas(20, {"pOperacao", "pDescricao_20", "R1_20", "R2_20", "R3_20", "R5_20"}),
            (Lista{"39010|Crédito outorgado|10,00|5,00|0,00|15,00"}));
  // The ICMS to pay: its dates as text, nothing of the rows before it.
  EXPECT_EQ(r->Linhas(24, {"R1_24", "R2_24", "R3_24", "R4_24", "R5_24"}),
            (Lista{"01/03/2026|31/03/2026|10/04/2026|1|9,00"}));
  // No heading is ever repeated: a new page shows the header alone.
  auto curto = Print({{"pCodigoEmpresa", "1"}}, 18);
  const Lista t = curto->Trilha();
  int paginas = 0;
  for (size_t i = 1; i + 4 < t.size(); ++i)
    if (t[i] == "P") {
      ++paginas;
      EXPECT_EQ(t[i + 2], "8");
      // A heading first on a page only when its block began with the line at the end of the page before.
      if (EhCabecalho(t[i + 4])) {
        EXPECT_EQ(t[i - 1], "21") << i;
      }
    }
  EXPECT_GT(paginas, 1);
}

// Debits, credits, assessment and ST leave out rows of 0; the other blocks print every row.
TEST_P(IcmsStatementGO, WhichBlocksOmitRowsOfZero) {
  const std::pair<const char*, Lista> casos[] = {
      {"1",
       {"Por saídas com débito do imposto", "Por entradas com crédito do imposto", "Valor das saídas isentas",
        "Dedução de incentivo", "Saldo credor"}},
      {"0",
       {"Por saídas com débito do imposto", "Outros débitos", "Por entradas com crédito do imposto",
        "Valor das saídas isentas", "Dedução de incentivo", "Saldo devedor", "Saldo credor", "ICMS ST retido"}},
  };
  for (const auto& [omitir, linhas] : casos) {
    auto r = Print({{"pCodigoEmpresa", "1"}, {"pOmitirValorZerado", omitir}});
    EXPECT_EQ(r->Linhas(13, {"pDescricao_13"}), linhas) << omitir;
  }
}

// A new company always starts a page; a new establishment of the same company only with "pQuebra" 1.
TEST_P(IcmsStatementGO, PageEndsBetweenEstablishments) {
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 6, 'FILIAL ANAPOLIS', 'Filial ANA', 2, "
      "'61432198000600', '101234568', '2020-01-01', '2100-12-31', 'GO', 5208707)");
  Documento(false, 1, 6, 3, 1, "GO", "10/03/2026", {{5102, 1, 90, 90, 15.3, 0, 0}});
  Documento(false, 2, 4, 1, 1, "GO", "10/03/2026", {{5102, 1, 40, 40, 6.8, 0, 0}});
  // Establishments 1/4, 1/6 and 2/4.
  for (const auto& [quebra, paginas] : {std::pair{"0", 2}, {"1", 3}}) {
    auto r = Print({{"pQuebra", quebra}});
    const Lista t = r->Trilha();
    EXPECT_EQ(std::count(t.begin(), t.end(), "P"), paginas) << quebra;
    EXPECT_EQ(r->Progresso(), (Lista{"1/3", "2/3", "3/3"}));
  }
}

// The ICMS to pay tests the room of section 22 (4 lines) first, even without rows: when fewer lines are left on
// the page, the next establishment (same company, no "pQuebra") starts on a new one.
TEST_P(IcmsStatementGO, FitTestBeforeTheIcmsToPayAlsoWhenItIsEmpty) {
  Exec("delete from DEBITOESTADUAL");
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 6, 'FILIAL ANAPOLIS', 'Filial ANA', 2, "
      "'61432198000600', '101234568', '2020-01-01', '2100-12-31', 'GO', 5208707)");
  Documento(false, 1, 6, 3, 1, "GO", "10/03/2026", {{5102, 1, 90, 90, 15.3, 0, 0}});
  int forcadas = 0;
  for (int linhas = 20; linhas <= 44; ++linhas) {
    auto r = Print({{"pCodigoEmpresa", "1"}}, linhas);
    const Lista t = r->Trilha();
    // The second establishment begins at its first line 21, the tenth: the first has nine blocks.
    size_t inicio = 0;
    for (int n = 0; inicio < t.size() && n < 10; ++inicio)
      if (t[inicio] == "21" && ++n == 10) break;
    ASSERT_LT(inicio, t.size()) << linhas;
    size_t pagina = inicio;
    while (t[pagina] != "P") --pagina;
    const bool novaPagina = pagina + 4 == inicio;  // P 1 8 9, then the second establishment
    if (novaPagina) {
      while (t[--pagina] != "P") {
      }
    }
    int usadas = 0;
    for (size_t i = pagina + 4; i < (novaPagina ? inicio - 4 : inicio); ++i) usadas += EhCabecalho(t[i]) ? 2 : 1;
    const int sobra = linhas - 2 - 5 - usadas;
    EXPECT_EQ(novaPagina, sobra < 4) << linhas << " lines, " << sobra << " left";
    forcadas += novaPagina && sobra > 0;
  }
  EXPECT_GT(forcadas, 0);
}

// The demo office in March: every block of the statement.
class IcmsStatementGODemo : public statementtest::DemoTest {
 protected:
  IcmsStatementGODemo() : DemoTest("IcmsStatementGO") {}
};

TEST_P(IcmsStatementGODemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(Titulos(*r)),
            (Lista{"Entradas", "Saídas", "Débito de Imposto", "Crédito de Imposto", "Informações Adicionais",
                   "Abatimento / Deduções", "Controle de Créditos Fiscais", "Apuração", "Substituição Tributária",
                   "ICMS a Recolher"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementGODemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementGO, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
