// The ISSQN statement: the three modes against a stand-in of the ISSQN module that gives the lines and period
// columns each test sets (four to a printed line and the wrap, one sheet per period, no period column, bold
// lines, titles, level indents); then the real module on closed periods of two companies, each with its own period
// text and page numbering; and the ranges refused.
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

struct Linha {
  const char* Seq;  // nullptr: a title
  const char* Descricao;
  int Tipo;
};

struct Cenario {
  std::vector<String> Colunas;  // field names; the display label is the name without its "P"
  std::vector<Linha> Linhas;
  String Invisivel;  // a period column the module hides
};

Cenario& Atual() {
  static Cenario c;
  return c;
}

class TFakeGerarISSQN : public TnDMPowerParam {
 public:
  explicit TFakeGerarISSQN(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* p : {"pCodigoEmpresa", "pCodigoEstab", "pCompetenciaIni", "pCompetenciaFim", "pDetalhar"})
      DeclareParam(p);
    std::vector<ResultColumn> cols{{"SEQ", ftString, 10}, {"DESCRICAO", ftString, 100}, {"TIPO", ftInteger}};
    for (const String& c : Atual().Colunas) cols.push_back({c, ftFloat});
    DeclareResult("cdsDados", cols);
  }

 protected:
  void Calcular() override {
    TnClientDataSet* d = Result("cdsDados");
    for (const String& c : Atual().Colunas) {
      d->FieldByName(c)->SetDisplayLabel(c.substr(1));
      d->FieldByName(c)->SetVisible(c != Atual().Invisivel);
    }
    int n = 0;
    for (const Linha& l : Atual().Linhas) {
      ++n;
      d->Append();
      if (l.Seq) d->FieldByName("SEQ")->SetAsString(l.Seq);
      d->FieldByName("DESCRICAO")->SetAsString(l.Descricao);
      d->FieldByName("TIPO")->SetAsInteger(l.Tipo);
      int k = 0;
      for (const String& c : Atual().Colunas) d->FieldByName(c)->SetAsFloat(n * 100 + ++k);
      d->Post();
    }
  }
};

// Period columns named by the months of 2026 ("P01/2026"...), or of another year.
std::vector<String> Meses(int n, int ano = 2026) {
  std::vector<String> out;
  for (int m = 1; m <= n; ++m) out.push_back("P" + FormatFloat("00", m) + "/" + IntToStr(ano));
  return out;
}

class IssqnStatementFake : public declaracaotest::DeclarationTest {
 protected:
  IssqnStatementFake() : DeclarationTest("IssqnStatement") {}
  void SetUp() override {
    FModulo = Nutilform::SubstituirModulo("TnFisDPGerarISSQN",
                                          [](TComponent* o) -> TComponent* { return new TFakeGerarISSQN(o); });
    Atual() = Cenario{};
    Atual().Linhas = {{nullptr, "APURAÇÃO", 1}, {"1", "Receita", 0}, {"1.2", "Servicos", 0}, {"2", "Devido", 1}};
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    Opcao(1, 1, 5);
    Periodo(1, 1, 1);
  }
  void TearDown() override {
    Nutilform::SubstituirModulo("TnFisDPGerarISSQN", FModulo);
    DeclarationTest::TearDown();
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ficha) {
    return Print({{"pDataInicial", "01/01/2026"},
                  {"pDataFinal", "15/12/2026"},
                  {"pImpFichaIndiv", ficha},
                  {"pDetalhar", "0"},
                  {"pImpressaoIndividual", "0"}});
  }
  Nutilform::ModuleFactory FModulo = nullptr;
};

// Four periods to a printed line: 4 periods one line, 5 two (the second with one amount and no text), 8 exactly
// two; the headings break the same way and only the first carries "Discriminação"; a title never wraps.
TEST_P(IssqnStatementFake, SheetModeFourPeriodsToALine) {
  struct Caso {
    int periodos;
    Lista cabecalho, linhas;
  };
  const Caso casos[] = {
      {4,
       {"Discriminação|01/2026|02/2026|03/2026|04/2026"},
       {"APURAÇÃO||||", "1.Receita|201,00|202,00|203,00|204,00", "     1.2.Servicos|301,00|302,00|303,00|304,00",
        "2.Devido|401,00|402,00|403,00|404,00"}},
      {5,
       {"Discriminação|01/2026|02/2026|03/2026|04/2026", "|05/2026|||"},
       {"APURAÇÃO||||", "1.Receita|201,00|202,00|203,00|204,00", "|205,00|||",
        "     1.2.Servicos|301,00|302,00|303,00|304,00", "|305,00|||", "2.Devido|401,00|402,00|403,00|404,00",
        "|405,00|||"}},
      {8,
       {"Discriminação|01/2026|02/2026|03/2026|04/2026", "|05/2026|06/2026|07/2026|08/2026"},
       {"APURAÇÃO||||", "1.Receita|201,00|202,00|203,00|204,00", "|205,00|206,00|207,00|208,00",
        "     1.2.Servicos|301,00|302,00|303,00|304,00", "|305,00|306,00|307,00|308,00",
        "2.Devido|401,00|402,00|403,00|404,00", "|405,00|406,00|407,00|408,00"}},
  };
  for (const Caso& c : casos) {
    Atual().Colunas = Meses(c.periodos);
    auto r = Imprimir("0");
    EXPECT_EQ(r->Linhas(8, {"C1_8", "C2", "C3", "C4", "C5"}), c.cabecalho) << c.periodos;
    EXPECT_EQ(r->Linhas(9, {"R1", "R2", "R3", "R4", "R5"}), c.linhas) << c.periodos;
    EXPECT_EQ(r->Values(1, "pPeriodo").front(), "Período de 01/2026 a " + FormatFloat("00", c.periodos) + "/2026");
  }
  // Bold follows TIPO, on the continuation lines too.
  Atual().Colunas = Meses(5);
  auto r = Imprimir("0");
  EXPECT_EQ(r->rec.Negrito(9, "R1"), (std::vector<bool>{true, false, false, false, false, true, true}));
  EXPECT_EQ(r->rec.Negrito(9, "R2"), (std::vector<bool>{true, false, false, false, false, true, true}));
}

// One sheet per period: a page set per period headed by its heading, the period's amounts alone; a hidden
// column with the year is no period; one period forces no page end after it.
TEST_P(IssqnStatementFake, OneSheetPerPeriod) {
  Atual().Colunas = Meses(4);
  Atual().Invisivel = "P04/2026";
  auto r = Imprimir("1");
  EXPECT_EQ(r->Values(10, "C1"), (Lista{"01/2026", "02/2026", "03/2026"}));
  const Lista trilha = r->Trilha();
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), 3);
  EXPECT_EQ(r->Linhas(11, {"R11", "R21"}),
            (Lista{"APURAÇÃO|", "1.Receita|201,00", "     1.2.Servicos|301,00", "2.Devido|401,00", "APURAÇÃO|",
                   "1.Receita|202,00", "     1.2.Servicos|302,00", "2.Devido|402,00", "APURAÇÃO|", "1.Receita|203,00",
                   "     1.2.Servicos|303,00", "2.Devido|403,00"}));
  EXPECT_EQ(r->rec.Negrito(11, "R11"),
            (std::vector<bool>{true, false, false, true, true, false, false, true, true, false, false, true}));
  EXPECT_EQ(r->Values(1, "pPeriodo").front(), "Período de 01/2026 a 03/2026");

  Atual().Colunas = Meses(1);
  Atual().Invisivel = "";
  r = Imprimir("1");
  EXPECT_EQ(r->Values(1, "pPeriodo").front(), "Período de 01/2026");
  EXPECT_EQ(r->Values(10, "C1"), (Lista{"01/2026"}));
}

// Columns of another year are no periods: the lines alone, in either mode, under the range's period text.
TEST_P(IssqnStatementFake, NoPeriodColumnPrintsTheLinesAlone) {
  Atual().Colunas = Meses(3, 2025);
  for (const char* ficha : {"0", "1"}) {
    auto r = Imprimir(ficha);
    EXPECT_EQ(r->Linhas(11, {"R11", "R21"}), (Lista{"APURAÇÃO|", "1.Receita|", "     1.2.Servicos|", "2.Devido|"}))
        << ficha;
    EXPECT_TRUE(r->Sections(9).empty());
    EXPECT_EQ(r->Values(10, "C1"), (Lista{""}));
    EXPECT_EQ(r->Values(1, "pPeriodo").front(), "Período de 01/2026 a 12/2026");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, IssqnStatementFake, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class IssqnStatement : public declaracaotest::DeclarationTest {
 protected:
  IssqnStatement() : DeclarationTest("IssqnStatement") {}
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ini, const char* fim, const char* ficha = "0") {
    return Print({{"pDataInicial", ini},
                  {"pDataFinal", fim},
                  {"pImpFichaIndiv", ficha},
                  {"pDetalhar", "0"},
                  {"pImpressaoIndividual", "0"}});
  }
};

// Company 1 closed January to March, company 2 February only, 2/2 nothing: each printed company has its own
// period text and starts a page numbered from 1; an establishment without periods of its own prints nothing.
TEST_P(IssqnStatement, ClosedPeriodsOfTwoCompanies) {
  for (const auto& [e, s] : {std::pair{1, 1}, {2, 1}, {2, 2}}) Opcao(e, s, 5);
  for (int m : {1, 2, 3}) {
    Periodo(1, 1, m);
    Total(1, 1, m, 447, 1000.0 * m);
    Total(1, 1, m, 458, 50.0 * m);
  }
  Periodo(1, 1, 4, 1);  // an ICMS period is no ISSQN period
  Periodo(2, 1, 2);
  Total(2, 1, 2, 447, 800);
  auto r = Imprimir("01/01/2026", "15/03/2026");
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pPeriodo")),
            (Lista{"Período de 01/2026 a 03/2026", "Período de 02/2026"}));
  EXPECT_EQ(r->Linhas(8, {"C1_8", "C2", "C3", "C4"}),
            (Lista{"Discriminação|01/2026|02/2026|03/2026", "Discriminação|02/2026||"}));
  const Lista linhas = r->Linhas(9, {"R1", "R2", "R3", "R4"});
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "1.Receita bruta de serviços prestados|1.000,00|2.000,00|3.000,00"),
            linhas.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "12.ISSQN devido no período|50,00|100,00|150,00"), linhas.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "1.Receita bruta de serviços prestados|800,00||"), linhas.end());
  const Lista paginas = r->Values(1, "etiPagina");
  EXPECT_EQ(paginas, (Lista{"1", "1"}));
}

TEST_P(IssqnStatement, InvalidRangesAreRefused) {
  const std::pair<const char*, const char*> casos[] = {{"", "31/03/2026"},
                                                       {"01/01/2026", ""},
                                                       {"xx", "31/03/2026"},
                                                       {"01/04/2026", "31/03/2026"},
                                                       {"01/12/2025", "31/01/2026"}};
  for (const auto& [ini, fim] : casos)
    EXPECT_EQ(Recusa({{"pDataInicial", ini},
                      {"pDataFinal", fim},
                      {"pImpFichaIndiv", "0"},
                      {"pDetalhar", "0"},
                      {"pImpressaoIndividual", "0"}}),
              "Competência Inválida!")
        << ini << " " << fim;
}

// TOTALISSQN keeps one amount per item and period, no text for a detail row: detailing is refused before anything
// prints.
TEST_P(IssqnStatement, DetailRefused) {
  Opcao(1, 1, 5);
  Periodo(1, 1, 1);
  Total(1, 1, 1, 447, 1000);
  const declaracaotest::Values v{{"pDataInicial", "01/01/2026"},
                                 {"pDataFinal", "31/03/2026"},
                                 {"pImpFichaIndiv", "0"},
                                 {"pDetalhar", "0"},
                                 {"pImpressaoIndividual", "0"}};
  EXPECT_FALSE(Print(v)->Values(9, "R1").empty());
  declaracaotest::Values detalhar = v;
  detalhar[3].second = "1";
  EXPECT_EQ(Recusa(detalhar),
            "Parâmetro pDetalhar: os totais apurados guardam um valor por item e período, sem linhas de detalhe.");
}

INSTANTIATE_TEST_SUITE_P(Backends, IssqnStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
