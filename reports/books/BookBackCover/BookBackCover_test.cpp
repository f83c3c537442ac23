// The back cover as the runner prints it, on a small office (SQLite, and PostgreSQL when FISREP_TEST_PG is set).
#include "reports/common/testing/BookTest.h"

namespace {

using booktest::Values;

// Three establishments, one of each kind of federal registration; the first renamed in 2026.
const char* const kFixture = R"(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('RS', 4314902, 'Porto Alegre');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (1, 'Alfa Comércio Ltda', 2, '11222333000181', '2020-01-01', '2100-12-31');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 1, 'Alfa Matriz', 2, '11222333000181', '2020-01-01', '2100-12-31', 'SP', 3550308);
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 2, 'João da Silva', 1, '12345678909', '2020-01-01', '2100-12-31', 'SP', 3550308);
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 3, 'Obra Vila Esperança', 3, '123456789012', '2020-01-01', '2100-12-31', 'SP', 3550308);
INSERT INTO ESTABHISTORICO (CODIGOEMPRESA, CODIGOESTAB, DATAHISTORICO, NOMEESTABCOMPLETO, TIPOINSCR, INSCRFEDERAL,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 1, '2026-01-01', 'Alfa Comércio e Indústria Ltda', 2, '11222333000181', 'SP',
  3550308);
)";

// Runs the back cover against a database that holds three establishments. SetUp loads them, and
// Print supplies a full set of parameters, so a test names only the ones it is about.
class BackCover : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so the fixture must be held
    // back here as well.
    if (IsSkipped()) return;
    db->Exec(kFixture);
  }
  std::unique_ptr<booktest::PluginRun<>> Print(const Values& extra) {
    auto r = std::make_unique<booktest::PluginRun<>>("BookBackCover");
    Values v = {{"pTituloLivro", "Registro de Entradas"},
                {"pNumero", "3"},
                {"pDataInicial", "01/01/2026"},
                {"pDataFinal", "31/12/2026"}};
    // The extras follow the defaults, so a name given twice is in the list twice and the later
    // value has to win. The start date 01/07/2025 in the second test relies on this.
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v);
    return r;
  }
};

TEST_P(BackCover, OneCoverPerEstablishment) {
  auto r = Print({{"pGeraInfExercicio", "1"}});
  std::vector<int> numbers;
  // Section 1 is left out so that the list holds only what the report prints itself: 8 and then 9
  // for each establishment.
  for (const RecordedEvent& s : r->Drawn())
    if (s.Number != 1) numbers.push_back(s.Number);
  EXPECT_EQ(numbers, (std::vector<int>{8, 9, 8, 9, 8, 9}));
  const RecordedEvent cover = r->Sections(8).at(0);
  EXPECT_EQ(cover.Value("pTituloLivro"), "REGISTRO DE ENTRADAS");
  EXPECT_EQ(cover.Value("pNumeroLivro"), "Nº 3");
  // Both default dates fall in 2026, so the year appears once, without a slash.
  EXPECT_EQ(cover.Value("pAno"), "ANO 2026");
  EXPECT_EQ(cover.Value("pExercicio"), "EXERCÍCIO 01/01/2026 a 31/12/2026");
  // The current name, upper-cased with its accents; the registrations line up after their kinds.
  EXPECT_EQ(r->Values(9, "pNomeEstab"),
            (booktest::Lista{"ALFA COMÉRCIO E INDÚSTRIA LTDA", "JOÃO DA SILVA", "OBRA VILA ESPERANÇA"}));
  // Each prefix is six characters long with its blanks, which is what makes the numbers start in
  // the same column.
  EXPECT_EQ(r->Values(9, "pInscrFederal"),
            (booktest::Lista{"CNPJ: 11222333000181", "CPF:  12345678909", "CEI:  123456789012"}));
  // Each cover fills its page.
  EXPECT_EQ(r->rec.Of(RecordedEvent::PageStart).size(), 3u);
}

TEST_P(BackCover, YearsFiscalYearAndTitle) {
  struct Case {
    Values values;
    const char *ano, *exercicio, *titulo;
  };
  // The first case moves only the start date: 2025 and the default end year 2026 differ, so both
  // are printed. The other two show that only the text "1" asks for the fiscal year; "0" and an
  // empty text both leave that line empty. The last title has a cedilla and a tilde in lower case,
  // which a plain ASCII conversion would leave as they are.
  const Case cases[] = {
      {{{"pDataInicial", "01/07/2025"}, {"pGeraInfExercicio", "1"}},
       "ANO 2025/2026",
       "EXERCÍCIO 01/07/2025 a 31/12/2026",
       "REGISTRO DE ENTRADAS"},
      {{{"pGeraInfExercicio", "0"}}, "ANO 2026", "", "REGISTRO DE ENTRADAS"},
      {{{"pGeraInfExercicio", ""}, {"pTituloLivro", "Livro de Apuração do ICMS"}},
       "ANO 2026",
       "",
       "LIVRO DE APURAÇÃO DO ICMS"},
  };
  for (const Case& c : cases) {
    auto r = Print(c.values);
    const RecordedEvent cover = r->Sections(8).at(0);
    EXPECT_EQ(cover.Value("pAno"), c.ano);
    EXPECT_EQ(cover.Value("pExercicio"), c.exercicio);
    EXPECT_EQ(cover.Value("pTituloLivro"), c.titulo);
  }
}

// Company 9 is not in the fixture, so the data set is empty and the report returns before it reads
// a date or prints a section.
TEST_P(BackCover, NothingPrintsWithoutEstablishmentsOrWithABadDate) {
  EXPECT_TRUE(Print({{"pCodigoEmpresa", "9"}})->Drawn().empty());
  // The run is built here and not by Print because the exception would otherwise take the run with
  // it, and its events are needed afterwards.
  std::unique_ptr<booktest::PluginRun<>> r = std::make_unique<booktest::PluginRun<>>("BookBackCover");
  EXPECT_THROW(
      booktest::Imprimir(*r, {{"pTituloLivro", "X"}, {"pDataInicial", "32/01/2026"}, {"pDataFinal", "31/12/2026"}}),
      Exception);
  // Both dates are converted before the first section, so a bad start date must leave no
  // half-printed cover behind.
  EXPECT_TRUE(r->Drawn().empty());
}

// Each test runs once per backend. The parameter becomes the suffix of the test's name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, BackCover, ::testing::Values(String("sqlite"), String("pg")),
                         [](const ::testing::TestParamInfo<String>& info) { return info.param; });

}  // namespace
