// The RO statement: its group titles and CFOP sub-lists, the titled blocks with their omission rules and bold
// titles, the state debts whose heading a new page repeats, the page ends between establishments and companies, the
// demo.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

// Loads small amounts of tax data for establishments in RO, prints the statement and compares the
// recorded sections with expected text, on both database backends. SetUp creates the
// establishments and operation names, Completo adds a month of movement for establishment 9 of
// company 1, and Estab prints a single establishment. Data has to be loaded before printing,
// because the checks read the finished run. Saidas yields one string per printed section with the
// values joined by "|", and Trilha gives the order of pages and sections. A second fixture repeats
// the main checks on the demo data.
class IcmsStatementRO : public statementtest::StatementTest {
 protected:
  IcmsStatementRO() : StatementTest("IcmsStatementRO") {}

  void SetUp() override {
    StatementTest::SetUp();
    // A skip in the base SetUp does not end this function, so it has to return before using db.
    if (IsSkipped()) return;
    // Company 1 has one establishment and company 2 has two, which lets the page-end test tell a
    // change of company from a change of establishment. Nothing is ever booked for 2/10, the one
    // printed without rows.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RO', 'Rondônia', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RO', 1100205, 'Porto Velho');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 9, 'FILIAL PORTO VELHO', 'Filial PVH', 2, '61432198000900', '00000001234567', '2020-01-01', '2100-12-31', 'RO', 1100205),
  (2, 9, 'LOJA PORTO VELHO', 'Loja PVH', 2, '83571246000900', '00000001234568', '2020-01-01', '2100-12-31', 'RO', 1100205),
  (2, 10, 'LOJA PORTO VELHO 2', 'Loja PVH2', 2, '83571246001000', '00000001234569', '2020-01-01', '2100-12-31', 'RO', 1100205);
)");
    // The hundreds decide the block: 590xx lands in the assessment, 591xx in the stock, 592xx in
    // the complementary information and 593xx in the anticipated credit.
    for (const auto& [codigo, descr] : {std::pair{59000, "Por saídas com débito"},
                                        {59005, "Outros débitos"},
                                        {59045, "Saldo devedor"},
                                        {59100, "Inicial"},
                                        {59101, "Inicial outras"},
                                        {59102, "Final"},
                                        {59103, "Final outras"},
                                        {59200, "Valor"},
                                        {59201, "Incentivo"},
                                        {59202, "Débito"},
                                        {59300, "Antecipado na entrada"},
                                        {59305, "Antecipado - diferencial"}})
      Operacao(codigo, descr);
  }

  // The assessment, the complementary information and the anticipated credit each get a row of
  // zeros beside one with an amount, so the same data serves both the full print and the omission
  // test.
  void Completo() {
    Documento(true, 1, 9, 1, 1, "SP", "05/03/2026", {{2102, 1, 1000, 1000, 70, 0, 0}});
    Documento(true, 1, 9, 2, 1, "SP", "06/03/2026", {{1102, 1, 300, 300, 52.5, 0, 0}});
    Documento(false, 1, 9, 1, 3, "RO", "10/03/2026", {{5102, 1, 800, 800, 140, 0, 0}});
    Total("RO", 1, 9, 0, 59000, 140);
    Total("RO", 1, 9, 0, 59005, 0);
    Total("RO", 1, 9, 0, 59045, 17.5);
    // The optional last text ends up in a different column per operation: an inventory date here,
    // further down a description, the revenue code 1112 or the instalment 1/3.
    Total("RO", 1, 9, 1, 59100, 5000, "31/12/2025");
    Total("RO", 1, 9, 1, 59101, 200);
    Total("RO", 1, 9, 1, 59102, 5200.5, "31/03/2026");
    Total("RO", 1, 9, 1, 59103, 0);
    // Totals with the same sequence number merge into one printed row: 59200 and 59202 of sequence
    // 1 give "480,00" and "57,60" side by side, and sequence 2 becomes a row of its own.
    Total("RO", 1, 9, 1, 59200, 480, "Vendas com redução");
    Total("RO", 1, 9, 1, 59202, 57.6, "1112");
    Total("RO", 1, 9, 2, 59200, 0, "Sem valores");
    Total("RO", 1, 9, 1, 59300, 12.3, "1/3");
    Total("RO", 1, 9, 2, 59305, 0, "2/3");
    // Supplies the operation 12 and the document 4512 of the first rows. The sequence 2 rows get
    // no detail, so that column is expected empty for them.
    Exec(
        "insert into TOTALICMSDETALHE (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CLASSIF, "
        "NUMERONF) "
        "values (1, 9, :d, 1, 59200, 12, null), (1, 9, :d2, 1, 59300, null, 4512)",
        {EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 1)});
    // The later due date is entered first, yet the print is expected to start with 20/03/2026.
    Debito("RO", 1, 9, 1, 1, "31/03/2026", 17.5);
    Debito("RO", 1, 9, 2, 1, "20/03/2026", 12.3);
  }

  // The establishment is chosen through two report parameters added to the caller's own; linhas is
  // passed on to Print.
  std::unique_ptr<statementtest::StatementRun> Estab(int empresa, int estab, booktest::Values mais = {},
                                                     int linhas = 0) {
    mais.push_back({"pCodigoEmpresa", IntToStr(empresa)});
    mais.push_back({"pCodigoEstab", IntToStr(estab)});
    return Print(mais, linhas);
  }
};

TEST_P(IcmsStatementRO, EveryBlockOfTheMonth) {
  Completo();
  auto r = Estab(1, 9);
  // The assessment and the anticipated credit are absent here because their titles print in their
  // own headings, sections 12 and 14.
  EXPECT_EQ(r->Saidas(18, {"pTitulo"}),
            (Lista{"ENTRADAS", "SAÍDAS", "ESTOQUE/INVENTÁRIO", "INFORMAÇÕES COMPLEMENTARES", "DÉBITOS ESTADUAIS"}));
  // Three of the six sub-lists have no rows and so leave no sub-title.
  EXPECT_EQ(r->Saidas(10, {"pTitulo"}),
            (Lista{"Entradas do Estado", "Entradas de Outros Estados", "Saídas para o Estado"}));
  EXPECT_EQ(r->Saidas(11, {"pCFOP", "pValorContabil", "pImposto"}),
            (Lista{"1.102|300,00|52,50", "2.102|1.000,00|70,00", "5.102|800,00|140,00"}));
  // The assessment's quadro titles bold without a value, its rows normal.
  EXPECT_EQ(r->Saidas(13, {"pDescricao", "pValor"}),
            (Lista{"DÉBITO DO IMPOSTO|", "Por saídas com débito|140,00", "Outros débitos|0,00", "APURAÇÃO DOS SALDOS|",
                   "Saldo devedor|17,50"}));
  // The false after each true proves that bold is taken off again after a title.
  EXPECT_EQ(r->rec.Negrito(13, "pDescricao_13"), (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(r->Saidas(12, {"pTitulo"}), (Lista{"APURAÇÃO"}));
  EXPECT_EQ(r->Saidas(22, {"R1", "R2", "R3", "R4", "R5", "R6"}),
            (Lista{"31/12/2025|5.000,00|200,00|31/03/2026|5.200,50|0,00"}));
  EXPECT_EQ(r->Saidas(20, {"pOperacao", "pDescricao", "R1", "R3", "R4"}),
            (Lista{"12|Vendas com redução|480,00|57,60|1112", "|Sem valores|0,00|0,00|"}));
  EXPECT_EQ(r->Saidas(14, {"pTitulo"}), (Lista{"CRÉDITO FISCAL ANTECIPADO"}));
  EXPECT_EQ(r->Saidas(15, {"pOperacao", "pDescricao", "pDocumento", "pParcela", "pValor"}),
            (Lista{"59300|Antecipado na entrada|4512|1/3|12,30", "59305|Antecipado - diferencial||2/3|0,00"}));
  EXPECT_EQ(r->Saidas(24, {"R3", "R4", "R5"}), (Lista{"20/03/2026|1|12,30", "31/03/2026|1|17,50"}));
}

// Each omission rule once with "pOmitirValorZerado" 1: an assessment row of operation 0 (a quadro title) stays.
TEST_P(IcmsStatementRO, ZeroOmission) {
  Completo();
  auto r = Estab(1, 9, {{"pOmitirValorZerado", "1"}});
  // "Outros débitos" goes with its 0,00, while the two titles, also without an amount, stay
  // because their operation is 0.
  EXPECT_EQ(r->Saidas(13, {"pDescricao"}),
            (Lista{"DÉBITO DO IMPOSTO", "Por saídas com débito", "APURAÇÃO DOS SALDOS", "Saldo devedor"}));
  EXPECT_EQ(r->Saidas(20, {"pDescricao"}), (Lista{"Vendas com redução"}));
  EXPECT_EQ(r->Saidas(15, {"pDescricao"}), (Lista{"Antecipado na entrada"}));
  // The stock omits nothing.
  EXPECT_EQ(r->Saidas(22, {"R6"}), (Lista{"0,00"}));
}

TEST_P(IcmsStatementRO, WithoutRowsOnlyTheTwoGroupTitles) {
  auto r = Estab(2, 10);
  // After the page start and header sections 1, 8 and 9, each group title leaves 17, 18 and 16,
  // and no other block leaves a trace.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "17", "18", "16", "17", "18", "16"}));
}

// A page that starts inside the state debts repeats their heading under the header; the other blocks repeat none.
TEST_P(IcmsStatementRO, StateDebtsRepeatTheirHeading) {
  Completo();
  // Numbers 1 and 2 are taken by Completo, so these 28 bring the debts to 30, enough to run past a
  // page end at the 40 passed below.
  for (int i = 3; i <= 30; ++i) Debito("RO", 1, 9, i, 1, "25/03/2026", i);
  const Lista t = Estab(1, 9, {}, 40)->Trilha();
  // Searching backwards finds the last page start; base() points one past it, hence the step back.
  const auto p = std::find(t.rbegin(), t.rend(), "P").base() - 1;
  // On a first page the check below would say nothing about repetition.
  ASSERT_NE(p, t.begin());
  EXPECT_EQ(Lista(p, p + 5), (Lista{"P", "1", "8", "9", "23"}));
  EXPECT_EQ(*(p + 5), "24");
}

// No movement is needed, since "ENTRADAS" prints for an establishment without rows and so marks
// where each one begins. With "0" only the change of company starts a page, and with "1" each
// establishment does.
TEST_P(IcmsStatementRO, PageEndsBetweenEstablishments) {
  for (const auto& [quebra, trilha] : {std::pair{"0", Lista{"P", "ENTRADAS", "P", "ENTRADAS", "ENTRADAS"}},
                                       {"1", Lista{"P", "ENTRADAS", "P", "ENTRADAS", "P", "ENTRADAS"}}}) {
    auto r = Print({{"pQuebra", quebra}});
    Lista t;
    for (const RecordedEvent& e : r->rec.Events()) {
      // Only what the last pass draws counts; other recorded events could add the same title
      // again.
      if (!e.Drawing || e.Pass != r->rec.LastPass()) continue;
      if (e.What == RecordedEvent::PageStart) t.push_back("P");
      // Section 18 also prints "SAÍDAS", so the text is checked to get one mark per establishment.
      if (e.What == RecordedEvent::Section && e.Number == 18 && e.Value("pTitulo_18") == "ENTRADAS")
        t.push_back("ENTRADAS");
    }
    EXPECT_EQ(t, trilha) << quebra;
  }
}

class IcmsStatementRODemo : public statementtest::DemoTest {
 protected:
  IcmsStatementRODemo() : DemoTest("IcmsStatementRO") {}
};

// Porto Velho in March: every block.
TEST_P(IcmsStatementRODemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Saidas(18, {"pTitulo"})),
            (Lista{"ENTRADAS", "SAÍDAS", "ESTOQUE/INVENTÁRIO", "INFORMAÇÕES COMPLEMENTARES", "DÉBITOS ESTADUAIS"}));
  EXPECT_EQ(r->Saidas(12, {"pTitulo"}), (Lista{"APURAÇÃO"}));
  EXPECT_EQ(r->Saidas(14, {"pTitulo"}), (Lista{"CRÉDITO FISCAL ANTECIPADO"}));
  // A lower bound, because sub-lists without rows print no title.
  EXPECT_GE(r->Saidas(10, {"pTitulo"}).size(), 4u);
}

// Parameterised tests run only when instantiated, so both fixtures need their own line to run on
// each backend.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRODemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRO, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
