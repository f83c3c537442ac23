// The MS statement: the eleven blocks as the module delivers them, every column of a line by state under its own
// caption, the zero omission handed to the module, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

// Fixture with one establishment of Mato Grosso do Sul, 2/11, and stored totals that give every
// block of the statement at least one row. Amounts are chosen so that each printed value can be
// traced to its total, and some are zero on purpose for the omission test. The tests only print
// and compare.
class IcmsStatementMS : public statementtest::StatementTest {
 protected:
  IcmsStatementMS() : StatementTest("IcmsStatementMS") {}

  void SetUp() override {
    StatementTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so this one has to stop by itself
    // before touching the database.
    if (IsSkipped()) return;
    // State and municipality are inserted before the establishment that refers to them. Its
    // activity runs from 2020 to 2100, so it covers the March 2026 of the data.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('MS', 'Mato Grosso do Sul', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MS', 5002704, 'Campo Grande');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (2, 11, 'FILIAL CAMPO GRANDE', 'Filial CGR', 2, '83571246001100', '283456789', '2020-01-01', '2100-12-31', 'MS',
   5002704);
)");
    // Eight operations for each direction, 27100 to 27107 and 27110 to 27117: one for each amount
    // column of a line by state.
    for (int i = 0; i < 8; ++i) {
      Operacao(27100 + i, "Entradas");
      Operacao(27110 + i, "Saídas");
    }
    for (const auto& [codigo, descr] : {std::pair{27000, "Inscrição estadual"},
                                        {27200, "Débito do imposto"},
                                        {27201, "Crédito do imposto"},
                                        {27230, "ICMS ST retido"},
                                        {27260, "Estoque inicial"},
                                        {27280, "Caixa"},
                                        {27300, "Fornecedores"},
                                        {27320, "Receita bruta"},
                                        {27400, "Base"},
                                        {27401, "Alíquota"},
                                        {27402, "Imposto"}})
      Operacao(codigo, descr);
    // This total carries its content in the text, with amount 0; it is the value shown in "Dados
    // Iniciais".
    Total("MS", 2, 11, 0, 27000, 0, "28.345.678-9");
    // Distinct amounts in every column of a state's line.
    for (int i = 0; i < 8; ++i) Total("MS", 2, 11, 1, 27100 + i, 11 * (i + 1), "SP");
    // All eight exit amounts of RJ are zero, so this line disappears as a whole when the module
    // omits zeros.
    for (int i = 0; i < 8; ++i) Total("MS", 2, 11, 2, 27110 + i, 0, "RJ");
    Total("MS", 2, 11, 0, 27200, 78);
    // A zero next to the debit of 78: the row that the omission test looks for.
    Total("MS", 2, 11, 0, 27201, 0);
    Total("MS", 2, 11, 0, 27230, 9);
    Total("MS", 2, 11, 0, 27260, 1000);
    Total("MS", 2, 11, 0, 27280, 50);
    Total("MS", 2, 11, 0, 27300, 40);
    Total("MS", 2, 11, 0, 27320, 900);
    // The three totals share the text "Uso e consumo" and come out as one row: base 200, rate 5,
    // tax 10.
    Total("MS", 2, 11, 1, 27400, 200, "Uso e consumo");
    Total("MS", 2, 11, 1, 27401, 5, "Uso e consumo");
    Total("MS", 2, 11, 1, 27402, 10, "Uso e consumo");
    // The debit is what fills the tax to pay, the one block here not fed by a total.
    Debito("MS", 2, 11, 1, 1, "31/03/2026", 78);
  }
};

TEST_P(IcmsStatementMS, EveryBlockAsDelivered) {
  auto r = Print();
  // Only the three blocks printed through ImprimirTitulado use the title section; the others have
  // their titles in sections 12, 13 and 25.
  EXPECT_EQ(r->Linhas(10, {"pTexto"}), (Lista{"Dados Iniciais", "Diferencial de Alíquota", "Imposto A Recolher"}));
  // Section 13 holds the row of the initial data, then the rows of the assessment and, from ST on,
  // titles as well as rows. A title is recognised by its empty value after the bar.
  EXPECT_EQ(r->Linhas(13, {"pDescricao_13", "pValor_13"}),
            (Lista{"Inscrição estadual|28.345.678-9", "1 Débito do imposto|78,00", "2 Crédito do imposto|0,00",
                   "Apuração Substituição Ttributária |", "1 ICMS ST retido|9,00", "Estoques |",
                   "1 Estoque inicial|1.000,00", "Ativo |", "1 Caixa|50,00", "Passivo |", "1 Fornecedores|40,00",
                   "Demonstração de Resultado do Exercício |", "1 Receita bruta|900,00"}));
  // Section 12 prints once as a heading with captions and once as the title of the assessment,
  // whose value is cleared.
  EXPECT_EQ(r->Linhas(12, {"pDescricao_12", "pValor_12"}), (Lista{"Descrição|Valor", "Apuração|"}));
  EXPECT_EQ(r->Linhas(25, {"pUF_25"}), (Lista{"Entradas", "SP", "Saídas", "RJ"}));
  // Group lines are bold and state lines are not, which shows that the font is reset after each
  // group line.
  EXPECT_EQ(r->rec.Negrito(25, "pUF_25"), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(r->Linhas(27, {"pDescricao_27", "pBaseCalculo_27", "pAliquota_27", "pImpostoRecolher_27"}),
            (Lista{"Uso e consumo|200,00|5,00|10,00"}));
  EXPECT_EQ(r->Linhas(17, {"pCodigoImposto", "pDataVencimento", "pValorRecolher"}), (Lista{"1|31/03/2026|78,00"}));
}

// Each amount of a line by state under its own caption: isentas, outras, ST base and ST not shifted a column.
TEST_P(IcmsStatementMS, StateLineColumns) {
  auto r = Print();
  // The setup stores 11 * (i + 1) in column i, from 11 to 88. A shift by one column would put 66
  // where 55 is expected, so every mismatch points to its column.
  const struct {
    const char* Valor;
    const char* Texto;
  } casos[] = {{"pValorContabil_25", "11,00"}, {"pBaseCalculo_25", "22,00"}, {"pAliquotaLegal_25", "33,00"},
               {"pValorImposto_25", "44,00"},  {"pIsentas_25", "55,00"},     {"pOutras_25", "66,00"},
               {"pBsCalculoST_25", "77,00"},   {"pICMSST_25", "88,00"}};
  // Index 1 is the SP line, since index 0 is the "Entradas" group line.
  for (const auto& c : casos) EXPECT_EQ(r->Linhas(25, {c.Valor})[1], c.Texto) << c.Valor;
  // The group line clears every amount.
  EXPECT_EQ(r->Linhas(25, {"pValorContabil_25", "pICMSST_25"})[0], "|");
}

// The statement omits nothing itself: "pOmitirValorZerado" reaches the module as "pOcultarZerados".
TEST_P(IcmsStatementMS, ZeroOmissionIsTheModules) {
  // With "1" the zero RJ line is gone and "Saídas" is left without rows, so its group line is not
  // printed either. An empty parameter behaves like "0".
  for (const auto& [omitir, linhas] : {std::pair{"1", Lista{"Entradas", "SP"}},
                                       {"0", Lista{"Entradas", "SP", "Saídas", "RJ"}},
                                       {"", Lista{"Entradas", "SP", "Saídas", "RJ"}}}) {
    auto r = Print({{"pOmitirValorZerado", omitir}});
    EXPECT_EQ(r->Linhas(25, {"pUF_25"}), linhas) << omitir;
    const Lista apuracao = r->Linhas(13, {"pDescricao_13"});
    // The zero credit row is counted in the assessment too: none with "1", one otherwise.
    EXPECT_EQ(std::count(apuracao.begin(), apuracao.end(), "2 Crédito do imposto"), String(omitir) == "1" ? 0 : 1)
        << omitir;
  }
}

// Runs the statement on the demo data instead of rows inserted here, so the test checks titles and
// counts, not amounts.
class IcmsStatementMSDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementMSDemo() : DemoTest("IcmsStatementMS") {}
};

TEST_P(IcmsStatementMSDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(r->Linhas(10, {"pTexto"}), (Lista{"Dados Iniciais", "Diferencial de Alíquota", "Imposto A Recolher"}));
  EXPECT_EQ(r->Linhas(12, {"pDescricao_12"}), (Lista{"Descrição", "Apuração"}));
  const Lista titulos = r->Linhas(13, {"pDescricao_13"});
  // Each title has to appear exactly once among the lines of section 13, where ordinary rows are
  // mixed in.
  for (const char* t : {"Apuração Substituição Ttributária ", "Estoques ", "Ativo ", "Passivo ",
                        "Demonstração de Resultado do Exercício "})
    EXPECT_EQ(std::count(titulos.begin(), titulos.end(), t), 1) << t;
  const Lista uf = r->Linhas(25, {"pUF_25"});
  // Counts the group lines of both directions together; the states between them are left open.
  EXPECT_EQ(std::count(uf.begin(), uf.end(), "Entradas") + std::count(uf.begin(), uf.end(), "Saídas"), 2);
}

// Each suite runs once on SQLite and once on PostgreSQL, so both have to give the same lines.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementMSDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementMS, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
