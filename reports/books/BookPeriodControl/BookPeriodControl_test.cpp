// The book-period listing as the runner prints it, on a small office (SQLite, and PostgreSQL when FISREP_TEST_PG
// is set).
#include "reports/common/testing/BookTest.h"

namespace {

using booktest::Lista;
using booktest::Values;

// Company 1 has two establishments, company 2 one. The head office recorded entries (January with its issuers
// annex, February by a login missing from USUARIO), exits and a book type without a name; the branch entries; company
// 2 the ICMS assessment.
const char* const kFixture = R"(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('RS', 4314902, 'Porto Alegre');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (1, 'Alfa Comércio Ltda', 2, '11222333000181', '2020-01-01', '2100-12-31');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (2, 'Beta Serviços Ltda', 2, '44555666000199', '2019-05-01', '2100-12-31');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 1, 'Alfa Matriz', 2, '11222333000181', '2020-01-01', '2100-12-31', 'SP', 3550308);
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 2, 'Alfa Filial', 2, '11222333000262', '2020-01-01', '2100-12-31', 'SP', 3550308);
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (2, 1, 'Beta Porto Alegre', 2, '44555666000199', '2019-05-01', '2100-12-31', 'RS', 4314902);
INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO) VALUES ('ana', 'Ana Ferreira');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 1, 0, '2026-01-31', 3, 293, 3, 310, '2026-02-05 10:30:00', 'ana');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 1, 1, '2026-01-31', 1, 9, 1, 10, '2026-02-05 10:31:00', 'ana');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 1, 0, '2026-02-28', 3, 311, 3, 325, '2026-03-04 09:00:00', 'root');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 2, 0, '2026-01-31', 2, 427, 2, 440, '2026-02-05 10:32:00', 'ana');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 23, 0, '2026-01-31', 1, 1, 1, 4, '2026-02-05 10:33:00', 'ana');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 2, 1, 0, '2026-01-31', 1, 1, 1, 6, '2026-02-06 11:00:00', 'ana');
INSERT INTO CONTROLELIVROPERIODO VALUES (2, 1, 6, 0, '2026-01-31', 1, 2, 1, 3, '2026-02-10 16:45:00', 'ana');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 1, 0, '2025-12-31', 3, 281, 3, 292, '2026-01-12 14:24:00', 'ana');
)";

// Runs the period listing against two companies and compares the recorded sections. SetUp loads
// the rows, Print runs the report, and Trail reduces a run to section and page pairs that show
// headings, rows and page breaks at once.
class PeriodControl : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Without a database there is nothing to load, and the base class's skip does not leave this
    // function by itself.
    if (IsSkipped()) return;
    db->Exec(kFixture);
  }
  std::unique_ptr<booktest::PluginRun<>> Print(const Values& extra, int lines = 0) {
    auto r = std::make_unique<booktest::PluginRun<>>("BookPeriodControl");
    // The default period is January to March 2026, so the row of 31/12/2025 in the fixture must
    // stay out unless a test moves the start date. A test that needs page breaks passes a small
    // number of lines.
    booktest::Imprimir(*r, booktest::Periodo("01/01/2026", "31/03/2026", extra), "", lines);
    return r;
  }
  // "section/page" of every section printed after the page headers, in order.
  static Lista Trail(const booktest::PluginRun<>& r) {
    Lista out;
    // Page headers are section 1 and are dropped, so the trail shows only headings (8 and 9) and
    // rows (10).
    for (const RecordedEvent& s : r.Drawn())
      if (s.Number != 1) out.push_back(IntToStr(s.Number) + "/" + IntToStr(s.Page));
    return out;
  }
};

TEST_P(PeriodControl, HeadingsRowsAndBreaksByCompanyAndEstablishment) {
  auto r = Print({{"pQuebraFilial", "0"}});
  // The head office's three book types, the branch on the same page, company 2 on a new page.
  EXPECT_EQ(Trail(*r), (Lista{"8/1", "9/1", "10/1", "10/1", "10/1", "8/1", "9/1", "10/1", "8/1", "9/1", "10/1", "8/1",
                              "9/1", "10/1", "8/2", "9/2", "10/2"}));
  // Types print in code order within an establishment. Type 23 has no name, so its heading is
  // printed with an empty text and its row is still listed.
  EXPECT_EQ(r->Values(8, "pTipoLivro"),
            (Lista{"Registro de Entradas", "Registro de Saídas", "", "Registro de Entradas", "Apuração do ICMS"}));
  EXPECT_EQ(r->Values(8, "fldEstab"), (Lista{"1", "1", "1", "2", "1"}));
  // On the same date the main book (annex 0) comes before its annex, because the annex is the last
  // sort key.
  EXPECT_EQ(r->Values(10, "pTipoAnexo"),
            (Lista{"Principal", "Anexo I", "Principal", "Principal", "Principal", "Principal", "Principal"}));
  EXPECT_EQ(r->Values(10, "pPeriodo"),
            (Lista{"31/01/2026", "31/01/2026", "28/02/2026", "31/01/2026", "31/01/2026", "31/01/2026", "31/01/2026"}));
  const RecordedEvent first = r->Sections(10).at(0);
  EXPECT_EQ(first.Value("pLivroInic") + " " + first.Value("pPagInicial") + " " + first.Value("pLivroFin") + " " +
                first.Value("pPagFinal"),
            "3 293 3 310");
  EXPECT_EQ(first.Value("pDataImpressao"), "05/02/2026 10:30:00");
  // The February row was recorded by "root", who has no row in USUARIO; the outer join keeps the
  // period and the coalesce shows the code.
  EXPECT_EQ(r->Values(10, "pUsuario"), (Lista{"Ana Ferreira", "Ana Ferreira", "root", "Ana Ferreira", "Ana Ferreira",
                                              "Ana Ferreira", "Ana Ferreira"}));

  // With the branch break on, the branch moves to page 2 and company 2 to page 3. Between those
  // two both the company and the establishment code change, so the report asks for a page end
  // twice, and the trail shows that this leaves no blank page.
  auto q = Print({{"pQuebraFilial", "1"}});
  EXPECT_EQ(Trail(*q), (Lista{"8/1", "9/1", "10/1", "10/1", "10/1", "8/1", "9/1", "10/1", "8/1", "9/1", "10/1", "8/2",
                              "9/2", "10/2", "8/3", "9/3", "10/3"}));
}

TEST_P(PeriodControl, TheBookTypeHeadingRepeatsUnderEveryPageHeaderOnce) {
  // Adds one exits row to the branch for the last day of each month of 2025, found as the first
  // day of the next month minus one; December takes it from 1 January 2026. The book pages follow
  // the month, so January has 10 to 19.
  for (int month = 1; month <= 12; ++month)
    Exec("INSERT INTO CONTROLELIVROPERIODO VALUES (1, 2, 2, 0, :d, 1, :pi, 1, :pf, NULL, 'ana')",
         {TDateTime((month == 12 ? EncodeDate(2026, 1, 1) : EncodeDate(2025, month + 1, 1)).Value - 1), month * 10,
          month * 10 + 9});
  // A page of 14 lines holds the margins (2), the header (3), the heading (5) and four rows.
  auto r = Print(
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2"}, {"pDataInicial", "01/01/2025"}, {"pTipoControleLivro", "2"}},
      14);
  Lista trail;
  // Page headers are kept here, unlike in Trail, because the point is what follows each of them.
  for (const RecordedEvent& s : r->Drawn()) trail.push_back(IntToStr(s.Number) + "/" + IntToStr(s.Page));
  // Twelve rows at four a page fill three pages. The heading on page 1 comes from the row loop,
  // those on pages 2 and 3 from the header event.
  EXPECT_EQ(trail, (Lista{"1/1",  "8/1",  "9/1",  "10/1", "10/1", "10/1", "10/1", "1/2",  "8/2",  "9/2", "10/2",
                          "10/2", "10/2", "10/2", "1/3",  "8/3",  "9/3",  "10/3", "10/3", "10/3", "10/3"}));
  EXPECT_EQ(r->Values(8, "pTipoLivro"), (Lista{"Registro de Saídas", "Registro de Saídas", "Registro de Saídas"}));
  // A heading that would not fit with its first row starts the next page, under its page header only once.
  auto q = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2"}, {"pDataInicial", "01/01/2025"}}, 14);
  // Without the type filter the branch's single entries row comes first. Margins, header, heading
  // and that row take 2 + 3 + 5 + 1 of the 14 lines, and the 3 left cannot hold the 5 lines of the
  // exits heading, which therefore opens page 2.
  trail.clear();
  for (const RecordedEvent& s : q->Drawn()) trail.push_back(IntToStr(s.Number) + "/" + IntToStr(s.Page));
  EXPECT_EQ(Lista(trail.begin(), trail.begin() + 8), (Lista{"1/1", "8/1", "9/1", "10/1", "1/2", "8/2", "9/2", "10/2"}));
}

// The selection takes a single code or an interval and is applied to each establishment alike.
TEST_P(PeriodControl, BookTypeSelection) {
  auto saidas = Print({{"pTipoControleLivro", "2"}});
  EXPECT_EQ(saidas->Values(8, "pTipoLivro"), (Lista{"Registro de Saídas"}));
  // The interval covers both ends. The third heading belongs to the branch, which has only an
  // entries row.
  auto entradasSaidas = Print({{"pTipoControleLivro", "1-2"}});
  EXPECT_EQ(entradasSaidas->Values(8, "pTipoLivro"),
            (Lista{"Registro de Entradas", "Registro de Saídas", "Registro de Entradas"}));
  // Only company 2 has the type: it prints on the first page, no page end before it.
  auto icms = Print({{"pTipoControleLivro", "6"}});
  // Company 1 prints no row here, so the old codes are still 0 when company 2 starts.
  EXPECT_EQ(Trail(*icms), (Lista{"8/1", "9/1", "10/1"}));

  auto r = std::make_unique<booktest::PluginRun<>>("BookPeriodControl");
  // A try block is used instead of EXPECT_THROW because the message is checked as well: the
  // refusal must come from the list parser and not from the database.
  try {
    booktest::Imprimir(*r, booktest::Periodo("01/01/2026", "31/03/2026", {{"pTipoControleLivro", "1) or (1=1"}}));
    ADD_FAILURE() << "a malformed list printed";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("Lista ou intervalo inválido"), String::npos) << e.Message();
  }
  // The list is parsed when the first establishment's query is built, before the first section, so
  // nothing may have been drawn.
  EXPECT_TRUE(r->Drawn().empty());
}

TEST_P(PeriodControl, BookTypeNames) {
  // The sample takes both ends of the table and some names between, letter for letter as they
  // print, and then 0 and 23, the codes just outside it.
  const std::pair<int, const char*> names[] = {{1, "Registro de Entradas"},
                                               {9, "Registro Serviços Simplificado"},
                                               {18, "Registro Duplictas a Pagar"},
                                               {21, "Registro de Serviços ISS Florianopolis"},
                                               {22, "Registro de Serviços Tomados"},
                                               {0, ""},
                                               {23, ""}};
  for (const auto& [tipo, nome] : names) {
    // The table is emptied on each turn, so the one row inserted gives exactly one heading to
    // compare.
    Exec("DELETE FROM CONTROLELIVROPERIODO");
    Exec("INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, :t, 0, '2026-01-31', 1, 1, 1, 2, NULL, 'ana')", {tipo});
    EXPECT_EQ(Print({})->Values(8, "pTipoLivro"), (Lista{nome})) << tipo;
  }
}

// The backend's name ends each test's name, so a failure tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodControl, ::testing::Values(String("sqlite"), String("pg")),
                         [](const ::testing::TestParamInfo<String>& info) { return info.param; });

}  // namespace
