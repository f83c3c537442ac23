// The Lucro Real statement: monthly or quarterly by the LALUR option in force, the fichas of the tax chosen, the
// rural column hidden, the detail and the zero lines, a page per period; an empty start refused before anything
// prints.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Seeds two companies with six months of LALUR totals, prints the statement and compares the
// parameters captured for each printed section with literal lists. SetUp fills OPCAOLALUR, which
// decides the regime, and TOTALFEDERAL, which holds the ficha lines; Linha adds one such line, and
// a test may call it for more before printing. Imprimir covers the usual parameters, while the
// tests of detail and zero lines call Print directly. Each test runs once per database backend, so
// the seed must suit both.
class LalurStatement : public declaracaotest::DeclarationTest {
 protected:
  LalurStatement() : DeclarationTest("LalurStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this check the inserts
    // would still run.
    if (IsSkipped()) return;
    // Company 1 has the one option row. Company 2 has a second, dated at the start of 2026 with
    // regime 2, and that later row is the one in force for the printed range.
    db->Exec(R"(
insert into OPCAOLALUR (CODIGOEMPRESA, DATALALUR, APURALALUR, REGIMEAPURACAO) values
  (1, '2025-01-01', '1', 1), (2, '2025-01-01', '1', 1), (2, '2026-01-01', '1', 2);
)");
    for (int empresa = 1; empresa <= 2; ++empresa)
      for (int m = 1; m <= 6; ++m) {
        // The amounts grow with the month, so an expected value tells which month it came from:
        // 200,00 here can only be February.
        Linha(empresa, m, "04A", 1, "Custo das vendas", 100.0 * m, 1);
        Linha(empresa, m, "04A", 2, "", 5, 5);  // no description: not printed
        Linha(empresa, m, "06A", 1, "Receita bruta", 1000.0 * m, 10);
        Linha(empresa, m, "11", 1, "Imposto por estimativa", 15.0 * m, 0);
        Linha(empresa, m, "17", 1, "CSLL devida", 9.0 * m, 1);
      }
  }
  // The line's code is its SEQ unless given (a detail line shares its line's SEQ).
  void Linha(int empresa, int mes, const char* ficha, int seq, const char* descricao, double v1, double v2,
             Variant tipo = Null, int codigo = 0) {
    // Establishment and TIPOIMPOSTO are the same for all rows, and each row is dated the first of
    // its month. TIPO stays null for an ordinary line; the detail lines pass 3.
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1, VALOR2, TIPO) values (:a, 1, 34, :b, :c, :d, :e, :f, :g, :h, :i)",
        {empresa, String(ficha), EncodeDate(2026, mes, 1), seq, codigo ? codigo : seq, String(descricao), v1, v2,
         tipo});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* empresa, const char* fim, const char* tipo,
                                                           const char* rural = "0") {
    return Print({{"pCodigoEmpresa", empresa},
                  {"pDataInicial", "01/01/2026"},
                  {"pDataFinal", fim},
                  {"pTipoImposto", tipo},
                  {"pOcultarRural", rural}});
  }
};

TEST_P(LalurStatement, MonthlyFichasOfBothTaxes) {
  // The end falls in mid-February, yet February prints in full as the second period.
  auto r = Imprimir("1", "15/02/2026", "3");
  EXPECT_EQ(r->Values(1, "pSubTitulo").front(), "Lucro Real - IRPJ/CSLL");
  EXPECT_EQ(r->Values(9, "pPeriodo"), (Lista{"01/2026", "02/2026"}));
  // Fichas without rows, such as 05A or 16, get no heading, and the sequence starts again with the
  // second month.
  EXPECT_EQ(r->Values(10, "R1_10"),
            (Lista{"Ficha 04A - Custo dos Bens e Serviços Vendidos", "Ficha 06A - Demonstração do Resultado",
                   "Ficha 11 - Cálculo do Imposto de Renda Mensal por Estimativa",
                   "Ficha 17 - Cálculo da Contribuição Social sobre o Lucro Líquido",
                   "Ficha 04A - Custo dos Bens e Serviços Vendidos", "Ficha 06A - Demonstração do Resultado",
                   "Ficha 11 - Cálculo do Imposto de Renda Mensal por Estimativa",
                   "Ficha 17 - Cálculo da Contribuição Social sobre o Lucro Líquido"}));
  // Ficha 11 has a single amount: its VALOR1 of 15 goes to R5 and R4 stays empty, while the other
  // fichas fill R4 and R5 from VALOR1 and VALOR2.
  EXPECT_EQ(r->Linhas(13, {"R1", "R2", "R4", "R5"}),
            (Lista{"1|Custo das vendas|100,00|1,00", "1|Receita bruta|1.000,00|10,00", "1|Imposto por estimativa||15,00",
                   "1|CSLL devida|9,00|1,00", "1|Custo das vendas|200,00|1,00", "1|Receita bruta|2.000,00|10,00",
                   "1|Imposto por estimativa||30,00", "1|CSLL devida|18,00|1,00"}));
  EXPECT_EQ(r->Linhas(11, {"C1", "C2", "C4", "C5"}).front(), "Seq|Discriminação|Total|Parc. Não Dedutíveis");
  const Lista trilha = r->Trilha();
  // Two periods, so two page marks in the trail.
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), 2);
}

TEST_P(LalurStatement, TaxChosenAndRuralHidden) {
  // Tax 2 leaves the CSLL alone, and of its fichas only 17 has rows; tax 1 below gives the three
  // of the IRPJ, and 3 gives both taxes.
  EXPECT_EQ(Imprimir("1", "31/01/2026", "2")->Values(10, "R1_10"),
            (Lista{"Ficha 17 - Cálculo da Contribuição Social sobre o Lucro Líquido"}));
  auto r = Imprimir("1", "31/01/2026", "1", "1");
  EXPECT_EQ(r->Values(10, "R1_10").size(), 3u);
  // 06A: the general activity alone under "Ativ. em Geral"; 04A keeps its two values.
  EXPECT_EQ(r->Linhas(13, {"R2", "R4", "R5"}),
            (Lista{"Custo das vendas|100,00|1,00", "Receita bruta||1.000,00", "Imposto por estimativa||15,00"}));
  EXPECT_EQ(r->Linhas(11, {"C4", "C5"}), (Lista{"Total|Parc. Não Dedutíveis", "|Ativ. em Geral", "|Valor"}));
}

// Company 2 turns quarterly in 2026: only March and June print, as quarters.
TEST_P(LalurStatement, QuarterlyByTheOptionInForce) {
  auto r = Imprimir("2", "30/06/2026", "1");
  EXPECT_EQ(r->Values(9, "pPeriodo"), (Lista{"1ºTri.2026", "2ºTri.2026"}));
  // The second quarter shows June's own row, 15 x 6 = 90, and not the sum of April to June, which
  // would be 225.
  EXPECT_EQ(r->Values(13, "R5").back(), "90,00");  // June's estimate
  // January and February hold no last month of a quarter, so a quarterly company prints no line at
  // all.
  EXPECT_EQ(Imprimir("2", "28/02/2026", "3")->Values(13, "R2"), Lista{});
}

// The purchases' detail lines (TIPO 3) under their line and without a number of their own, only when detailed; a line
// whose amounts are all 0 (its ficha with it) left out when hidden; in the four combinations.
TEST_P(LalurStatement, DetailAndZeroLines) {
  // Both details share SEQ 1 with "Custo das vendas" and differ by code, 101 and 102; their 60 and
  // 40 add up to its 100 for January.
  Linha(1, 1, "04A", 1, "Mercadorias", 60, 1, 3, 101);
  Linha(1, 1, "04A", 1, "Insumos", 40, 0, 3, 102);
  // The only line of 05A, with both amounts 0, so hiding zero lines must take the ficha's heading
  // away too. "Insumos" has one amount that isn't 0 and stays.
  Linha(1, 1, "05A", 1, "Perdas com créditos", 0, 0);
  const struct {
    const char *Detalhar, *Ocultar;
    Lista Linhas;
    Lista Fichas;
  } casos[] = {
      {"0",
       "0",
       {"1|Custo das vendas", "1|Perdas com créditos", "1|Receita bruta", "1|Imposto por estimativa"},
       {"04A", "05A", "06A", "11"}},
      {"1",
       "0",
       {"1|Custo das vendas", "|Mercadorias", "|Insumos", "1|Perdas com créditos", "1|Receita bruta",
        "1|Imposto por estimativa"},
       {"04A", "05A", "06A", "11"}},
      {"0", "1", {"1|Custo das vendas", "1|Receita bruta", "1|Imposto por estimativa"}, {"04A", "06A", "11"}},
      {"1",
       "1",
       {"1|Custo das vendas", "|Mercadorias", "|Insumos", "1|Receita bruta", "1|Imposto por estimativa"},
       {"04A", "06A", "11"}},
  };
  for (const auto& c : casos) {
    auto r = Print({{"pCodigoEmpresa", "1"},
                    {"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "31/01/2026"},
                    {"pTipoImposto", "1"},
                    {"pDetalhar", c.Detalhar},
                    {"pOcultar", c.Ocultar}});
    EXPECT_EQ(r->Linhas(13, {"R1", "R2"}), c.Linhas) << c.Detalhar << c.Ocultar;
    Lista fichas;
    // The ficha's code starts after "Ficha ", at position 6, and runs to the next blank: in "Ficha
    // 04A - ..." that blank is at 9, giving three characters, "04A".
    for (const String& t : r->Values(10, "R1_10")) fichas.push_back(t.substr(6, t.find(' ', 6) - 6));
    EXPECT_EQ(fichas, c.Fichas) << c.Detalhar << c.Ocultar;
  }
  // Index 1 is the first detail, right after its 04A line, and shows that a detail prints its own
  // two amounts.
  EXPECT_EQ(Print({{"pCodigoEmpresa", "1"},
                   {"pDataInicial", "01/01/2026"},
                   {"pDataFinal", "31/01/2026"},
                   {"pTipoImposto", "1"},
                   {"pDetalhar", "1"}})
                ->Linhas(13, {"R2", "R4", "R5"})[1],
            "Mercadorias|60,00|1,00");
}

TEST_P(LalurStatement, RangeRefused) {
  // The message names the parameter at fault; the second case has both dates but the start, 1
  // April, comes after the end, 31 March.
  EXPECT_EQ(Recusa({{"pDataInicial", ""}, {"pDataFinal", "31/03/2026"}}), "Competência Inválida! (pDataInicial)");
  EXPECT_EQ(Recusa({{"pDataInicial", "01/04/2026"}, {"pDataFinal", "31/03/2026"}}),
            "A data inicial deve ser inferior a data final.");
}

INSTANTIATE_TEST_SUITE_P(Backends, LalurStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
