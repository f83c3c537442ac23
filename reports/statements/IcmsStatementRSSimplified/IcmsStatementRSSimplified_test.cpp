// The simplified RS statement and, through it, the range run: the checks, the period text, the matrix of four
// months a line, titles, the monthly sheets, the instalments and overdue debts and where their blocks start.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"
#include "host/rtl/DateUtils.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;
using statementtest::Values;

class IcmsStatementRSSimplified : public statementtest::StatementTest {
 protected:
  IcmsStatementRSSimplified() : StatementTest("IcmsStatementRSSimplified") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RS', 'Rio Grande do Sul', '1')");
    Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RS', 4314100, 'Passo Fundo')");
    for (const auto& [empresa, estab] : {std::pair{1, 6}, {1, 7}})
      Exec(
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
          "INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (:a, :b, 'FILIAL PASSO FUNDO', "
          "'Filial PF', 2, '61432198000700', '0910012345', '2020-01-01', '2100-12-31', 'RS', 4314100)",
          {empresa, estab});
    for (const auto& [codigo, descr] : {std::pair{1401, "Receita bruta do mês"},
                                        {1402, "Receita bruta acumulada"},
                                        {1413, "ICMS próprio a recolher"},
                                        {1414, "ICMS ST a recolher"},
                                        {1450, "Débitos vencidos"}})
      Operacao(codigo, descr);
    // 1/7: January to June, the month number as its figures; instalments due the 20th of the next month.
    for (int mes = 1; mes <= 6; ++mes) {
      Mes(7, mes, 0, 1401, 1000.0 * mes);
      Mes(7, mes, 0, 1402, 0);
      Mes(7, mes, 0, 1413, 10.0 * mes);
      Mes(7, mes, 0, 1414, mes);
      Exec(
          "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, "
          "PERIODOAPURACAOFINAL, DATAVENCIMENTO) values (1, 1, :a, :b, :c)",
          {EncodeDate(2026, mes, 1), DateOf(EndOfTheMonth(EncodeDate(2026, mes, 1))), EncodeDate(2026, mes + 1, 20)});
    }
    // 1/6: only debts overdue on the 5th and the 12th.
    Mes(6, 2, 5, 1450, 70);
    Mes(6, 2, 12, 1450, 30);
  }

  void Mes(int estab, int mes, int seq, int codigo, double valor) {
    Exec(
        "insert into TOTALICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values "
        "(1, :a, :b, :c, :d, :e)",
        {estab, EncodeDate(2026, mes, 1), seq, codigo, valor});
  }

  std::unique_ptr<StatementRun> Range(const char* ini, const char* fim, Values extra = {}, int linhasPagina = 0) {
    Values v{{"pCompetInicial", ini}, {"pCompetFinal", fim}};
    v.insert(v.end(), extra.begin(), extra.end());
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, v, "", linhasPagina);
    return r;
  }
};

// Each check raises its own message before a page is printed; a date that cannot be read counts as not given.
TEST_P(IcmsStatementRSSimplified, CompetenceChecks) {
  const struct {
    const char *Ini, *Fim, *Mensagem;
  } casos[] = {
      {"01/01/2026", "", "Competência não informada!"},
      {"", "01/03/2026", "Competência não informada!"},
      {"31/02/2026", "01/03/2026", "Competência não informada!"},
      {"01/06/2026", "01/03/2026", "Competência final menor que inicial!"},
      {"01/12/2025", "01/01/2026", "A Competência inicial e final devem estar no mesmo Ano!"},
  };
  for (const auto& c : casos) {
    auto r = std::make_unique<StatementRun>(FStatement);
    try {
      booktest::Imprimir(*r, {{"pCompetInicial", c.Ini}, {"pCompetFinal", c.Fim}});
      ADD_FAILURE() << c.Ini << " " << c.Fim << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem) << c.Ini << " " << c.Fim;
    }
    EXPECT_TRUE(r->Drawn().empty()) << c.Ini << " " << c.Fim;
  }
}

// The period comes from the dates read, whatever form they were typed in.
TEST_P(IcmsStatementRSSimplified, PeriodText) {
  const struct {
    const char *Ini, *Fim, *Periodo;
  } casos[] = {
      {"01/03/2026", "01/03/2026", "03/2026"},
      {"01/01/2026", "01/06/2026", "01/2026 a 06/2026"},
      {"1/3/2026", "15/3/2026", "03/2026"},
      {"5/1/2026", "1/2/2026", "01/2026 a 02/2026"},
  };
  for (const auto& c : casos) {
    auto r = Range(c.Ini, c.Fim, {{"pCodigoEstab", "7"}});
    EXPECT_EQ(r->rep.GetParams()->GetValues("pPeriodo"), c.Periodo) << c.Ini << " " << c.Fim;
  }
}

// Six months: every item on two lines (four months, then two without text), two heading lines before the closing
// line; titles bold, the first without a blank line before it; the instalments after a blank line.
TEST_P(IcmsStatementRSSimplified, SixMonthsMatrixTitlesAndInstalments) {
  auto r = Range("01/01/2026", "01/06/2026", {{"pCodigoEstab", "7"}});
  EXPECT_EQ(r->Linhas(9, {"CTexto", "CValor1", "CValor2", "CValor3", "CValor4"}),
            (Lista{"Discriminação|Jan/2026|Fev/2026|Mar/2026|Abr/2026", "|Mai/2026|Jun/2026||"}));
  EXPECT_EQ(r->Linhas(10, {"RTexto", "RValor1", "RValor2", "RValor3", "RValor4"}),
            (Lista{"1.Receita bruta do mês|1.000,00|2.000,00|3.000,00|4.000,00", "|5.000,00|6.000,00||",
                   "2.Receita bruta acumulada|0,00|0,00|0,00|0,00", "|0,00|0,00||",
                   "13.ICMS próprio a recolher|10,00|20,00|30,00|40,00", "|50,00|60,00||",
                   "14.ICMS ST a recolher|1,00|2,00|3,00|4,00", "|5,00|6,00||"}));
  EXPECT_EQ(r->Linhas(12, {"etiTitulo"}), (Lista{"RECEITA BRUTA", "", "APURAÇÃO DO ICMS", "", "ICMS A RECOLHER"}));
  EXPECT_EQ(r->rec.Negrito(12, "etiTitulo"), (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(r->Linhas(14, {"RTexto_14", "RValor1_14", "RValor2_14"}),
            (Lista{"Data|ICMS Próprio|ICMS Subst. Tributária", "1º:  20/02/2026|10,00|1,00",
                   "2º:  20/03/2026|20,00|2,00", "3º:  20/04/2026|30,00|3,00", "4º:  20/05/2026|40,00|4,00",
                   "5º:  20/06/2026|50,00|5,00", "6º:  20/07/2026|60,00|6,00"}));
  EXPECT_EQ(r->Trilha(), (Lista{"P",  "1",  "8",  "9",  "9",  "13", "12", "10", "10", "10", "10", "12", "12",
                                "10", "10", "10", "10", "12", "12", "14", "14", "14", "14", "14", "14", "14"}));
}

// One sheet per month headed by its month, page ends between the sheets and none after the last.
TEST_P(IcmsStatementRSSimplified, MonthlySheets) {
  auto r = Range("01/01/2026", "01/03/2026", {{"pFichaIndividual", "1"}, {"pCodigoEstab", "7"}});
  EXPECT_EQ(r->Linhas(9, {"CTexto", "CValor4"}),
            (Lista{"Discriminação|Jan/2026", "Discriminação|Fev/2026", "Discriminação|Mar/2026"}));
  EXPECT_EQ(
      r->Linhas(11, {"RTexto_11", "RValor1_11"}),
      (Lista{"1.Receita bruta do mês|1.000,00", "2.Receita bruta acumulada|0,00", "13.ICMS próprio a recolher|10,00",
             "14.ICMS ST a recolher|1,00", "1.Receita bruta do mês|2.000,00", "2.Receita bruta acumulada|0,00",
             "13.ICMS próprio a recolher|20,00", "14.ICMS ST a recolher|2,00", "1.Receita bruta do mês|3.000,00",
             "2.Receita bruta acumulada|0,00", "13.ICMS próprio a recolher|30,00", "14.ICMS ST a recolher|3,00"}));
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "P"), 3);
  EXPECT_NE(t.back(), "P");
}

// The overdue debts alone: no blank line before their block, no page end after it; the next establishment goes on
// on the same page, its first title without a blank line.
TEST_P(IcmsStatementRSSimplified, OverdueDebtsAloneAskForNoPageEnd) {
  auto r = Range("01/01/2026", "01/02/2026");
  EXPECT_EQ(r->Trilha(), (Lista{"P",  "1",  "8",  "9",  "13", "12", "14", "14", "14", "12", "10",
                                "10", "12", "12", "10", "10", "12", "12", "14", "14", "14"}));
  EXPECT_EQ(
      r->Linhas(14, {"RTexto_14", "RValor1_14", "RValor2_14"}),
      (Lista{"Dia do Vencimento|Valor Próprio|", "05|70,00|", "12|30,00|", "Data|ICMS Próprio|ICMS Subst. Tributária",
             "1º:  20/02/2026|10,00|1,00", "2º:  20/03/2026|20,00|2,00"}));
  EXPECT_EQ(r->Linhas(12, {"etiTitulo"}).front(),
            "DÉBITOS PRÓPRIOS VENCIDOS NA OCORRÊNCIA DO FATO GERADOR E NÃO PAGOS");
}

// A block whose section 15 no longer fits starts on the next page with its title and headings: never a title at
// a page's foot with its headings on the next.
TEST_P(IcmsStatementRSSimplified, BlockMovesWithItsHeadingsWhenSection15DoesNotFit) {
  int movidos = 0;
  for (int linhas = 16; linhas <= 24; ++linhas) {
    const Lista t = Range("01/01/2026", "01/02/2026", {{"pCodigoEstab", "7"}}, linhas)->Trilha();
    const auto cabecalho = std::find(t.begin(), t.end(), "14");
    ASSERT_EQ(*(cabecalho - 1), "12") << linhas;
    if (*(cabecalho - 6) == "P") ++movidos;  // P 1 8 9 13: the page header and the matrix headings
  }
  EXPECT_GT(movidos, 0);
}

// A module whose matrix has no month column: in both modes the items print as text lines in section 12, under the
// heading "Discriminação" alone.
TEST_P(IcmsStatementRSSimplified, NoMonthColumnPrintsTextLines) {
  static quadro::Modulo semMeses;
  {
    std::unique_ptr<TComponent> m(Nutilform::CriarDMNovo("TnFisDPGerarICMSRSSimples", nullptr));
    semMeses = dynamic_cast<TnFisDPQuadro&>(*m).Declaracao();
  }
  semMeses.Cursores[0].PorMes = false;
  struct Restaurar {
    Nutilform::ModuleFactory f;
    ~Restaurar() { Nutilform::SubstituirModulo("TnFisDPGerarICMSRSSimples", f); }
  } restaurar{Nutilform::SubstituirModulo("TnFisDPGerarICMSRSSimples", [](TComponent* o) -> TComponent* {
    return new TnFisDPQuadro(o, semMeses);
  })};
  for (const char* ficha : {"0", "1"}) {
    auto r = Range("01/01/2026", "31/01/2026", {{"pCodigoEstab", "7"}, {"pFichaIndividual", ficha}});
    EXPECT_EQ(r->Linhas(9, {"CTexto", "CValor1", "CValor4"}), (Lista{"Discriminação||"})) << ficha;
    EXPECT_TRUE(r->Linhas(10, {}).empty() && r->Linhas(11, {}).empty()) << ficha;
    EXPECT_EQ(r->Linhas(12, {"etiTitulo"}),
              (Lista{"RECEITA BRUTA", "1.Receita bruta do mês", "2.Receita bruta acumulada", "", "APURAÇÃO DO ICMS",
                     "13.ICMS próprio a recolher", "14.ICMS ST a recolher", "", "ICMS A RECOLHER"}))
        << ficha;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRSSimplified, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
