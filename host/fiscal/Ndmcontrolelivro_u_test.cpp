// Tests of the book-numbering service on a fixture database: sheets and books, month breaks, history,
// re-prints, recording in one transaction, and the numbering shared inside one run.
#include "host/fiscal/Ndmcontrolelivro_u.h"

#include <gtest/gtest.h>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/util/internal/TestDatabase.h"

using namespace Ndmcontrolelivro_u;

namespace {

// A CONTROLELIVRO row: (company, estab, type, sheets per book, INCLIVROMES, FRENTEVERSO, TIPOIMPNUMERACAO,
// first book, first sheet).
String Book(int empresa, int estab, int tipo, int qtde = 500, const char* incLivroMes = nullptr,
            const char* frenteVerso = "0", int tipoImp = 0, int livro = 1, int folha = 1) {
  return "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, INCLIVROMES, FRENTEVERSO, "
         "TIPOIMPNUMERACAO, QTDEFOLHASLIVRO, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (" +
         std::to_string(empresa) + ", " + std::to_string(estab) + ", " + std::to_string(tipo) + ", " +
         (incLivroMes ? "'" + String(incLivroMes) + "'" : String("null")) + ", '" + frenteVerso + "', " +
         std::to_string(tipoImp) + ", " + std::to_string(qtde) + ", " + std::to_string(livro) + ", " +
         std::to_string(folha) + ");";
}

String Recorded(int estab, int tipo, const char* isoDate, int li, int fi, int lf, int ff) {
  return "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, DATAPERIODO, ANEXO, "
         "NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL) values (1, " +
         std::to_string(estab) + ", " + std::to_string(tipo) + ", '" + isoDate + "', 0, " + std::to_string(li) + ", " +
         std::to_string(fi) + ", " + std::to_string(lf) + ", " + std::to_string(ff) + ");";
}

TDateTime D(const char* s) { return StrToDate(s); }

struct Sheet {
  int Livro, Folha;
  bool operator==(const Sheet& o) const { return Livro == o.Livro && Folha == o.Folha; }
};
std::ostream& operator<<(std::ostream& os, const Sheet& s) { return os << s.Livro << "/" << s.Folha; }

std::vector<Sheet> Take(TnDMControleLivro& s, int pages, const char* periodEnd) {
  std::vector<Sheet> out;
  for (int i = 0; i < pages; ++i) {
    Sheet x{0, 0};
    s.PegarLivroFolha(x.Livro, x.Folha, D(periodEnd));
    out.push_back(x);
  }
  return out;
}

void Select(TnDMControleLivro& s, int empresa, int estab, int tipo, const char* ini, const char* fim) {
  s.SetTipoLivro(tipo);
  s.SetCodigoEmpresa(empresa);
  s.SetCodigoEstab(estab);
  s.SetDataInicial(D(ini));
  s.SetDataFinal(D(fim));
}

// CONTROLELIVROPERIODO rows as "estab tipo dd/mm/yyyy li/fi-lf/ff".
std::vector<String> Recorded() {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select CODIGOESTAB, TIPOLIVRO, DATAPERIODO, NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, "
      "NUMPAGINAFINAL from CONTROLELIVROPERIODO order by CODIGOESTAB, TIPOLIVRO, DATAPERIODO",
      Null));
  std::vector<String> out;
  for (ds->First(); !ds->Eof(); ds->Next())
    out.push_back(ds->Fields(0)->AsString() + " " + ds->Fields(1)->AsString() + " " +
                  DateToStr(ds->Fields(2)->AsDateTime()) + " " + ds->Fields(3)->AsString() + "/" +
                  ds->Fields(4)->AsString() + "-" + ds->Fields(5)->AsString() + "/" + ds->Fields(6)->AsString());
  return out;
}

int Count(const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null));
  return ds->Fields(0)->AsInteger();
}

class ControleLivro : public testing::TestWithParam<String> {};

}  // namespace

TEST_P(ControleLivro, ConsecutiveSheetsAndDefaultsWithoutSetUp) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/01/2026", "31/01/2026");
  EXPECT_FALSE(s->GetExisteNumeracaoLivro());
  EXPECT_TRUE(s->GetImpressaoTodasPaginas());
  EXPECT_FALSE(s->GetFrenteVerso());
  EXPECT_EQ(s->QtdeFolhasLivro, 500);
  EXPECT_EQ(s->DescricaoFolha, "Folha");
  EXPECT_EQ(Take(*s, 3, "31/01/2026"), (std::vector<Sheet>{{1, 1}, {1, 2}, {1, 3}}));
}

TEST_P(ControleLivro, NewBookAfterTheLastSheetAndOnListedMonths) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(Book(1, 1, 1, 3, "1;7", "1", 1) + Book(1, 2, 1, 500, "10"));
  {
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/12/2025", "28/02/2026");
    EXPECT_TRUE(s->GetExisteNumeracaoLivro());
    EXPECT_FALSE(s->GetImpressaoTodasPaginas());
    EXPECT_TRUE(s->GetFrenteVerso());
    EXPECT_EQ(s->QtdeFolhasLivro, 3);
    // December fills book 1 and opens book 2; January is listed: book 3; February is not.
    EXPECT_EQ(Take(*s, 4, "31/12/2025"), (std::vector<Sheet>{{1, 1}, {1, 2}, {1, 3}, {2, 1}}));
    EXPECT_EQ(Take(*s, 2, "31/01/2026"), (std::vector<Sheet>{{3, 1}, {3, 2}}));
    EXPECT_EQ(Take(*s, 2, "28/02/2026"), (std::vector<Sheet>{{3, 3}, {4, 1}}));
  }
  // "10" does not match month 1.
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 2, 1, "01/12/2025", "31/01/2026");
  EXPECT_EQ(Take(*s, 1, "31/12/2025"), (std::vector<Sheet>{{1, 1}}));
  EXPECT_EQ(Take(*s, 1, "31/01/2026"), (std::vector<Sheet>{{1, 2}}));
}

TEST_P(ControleLivro, ContinuesFromTheHistory) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(Book(1, 1, 1, 50, "3") + Book(1, 2, 1, 40) + Book(1, 3, 1, 500, nullptr, "0", 0, 7, 11) +
           Recorded(1, 1, "2025-12-31", 1, 1, 1, 20) + Recorded(1, 1, "2026-01-31", 1, 21, 2, 40) +
           Recorded(1, 2, "2026-01-31", 5, 1, 5, 9) + Recorded(2, 1, "2026-01-31", 3, 1, 3, 40));
  struct Case {
    int estab;
    const char* ini;
    const char* periodEnd;
    Sheet first;
  };
  const Case cases[] = {
      {1, "01/02/2026", "28/02/2026", {2, 41}},  // the sheet after January's last
      {1, "01/03/2026", "31/03/2026", {3, 1}},   // March is listed: a new book
      {2, "01/02/2026", "28/02/2026", {4, 1}},   // January closed its 40-sheet book
      {3, "01/02/2026", "28/02/2026", {7, 11}},  // no history: the set-up's first sheet
  };
  for (const Case& c : cases) {
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, c.estab, 1, c.ini, c.periodEnd);
    EXPECT_EQ(Take(*s, 1, c.periodEnd)[0], c.first) << c.estab << " " << c.ini;
  }
}

TEST_P(ControleLivro, RecordsAndRePrintsTheSameNumbers) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(Book(1, 1, 1));
  SetCodigoUsuario("ana.ferreira");
  {
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/01/2026", "28/02/2026");
    Take(*s, 3, "31/01/2026");
    Take(*s, 2, "28/02/2026");
    s->InserirPeriodoBanco(false);
  }
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 1 31/01/2026 1/1-1/3", "1 1 28/02/2026 1/4-1/5"}));
  EXPECT_EQ(Count("select count(*) from CONTROLELIVROPERIODO where CODIGOUSUARIO = 'ana.ferreira' and "
                  "DATAHORAIMPRESSAO is not null"),
            2);
  SetCodigoUsuario("1");
  {
    // February again: it starts where it started, and its row is replaced.
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/02/2026", "28/02/2026");
    EXPECT_EQ(Take(*s, 3, "28/02/2026"), (std::vector<Sheet>{{1, 4}, {1, 5}, {1, 6}}));
    s->InserirPeriodoBanco(true);
  }
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 1 31/01/2026 1/1-1/3", "1 1 28/02/2026 1/4-1/6"}));
  {
    // The whole range again with fewer pages: both rows replaced, nothing left over.
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/01/2026", "28/02/2026");
    EXPECT_EQ(Take(*s, 1, "31/01/2026"), (std::vector<Sheet>{{1, 1}}));
    EXPECT_EQ(Take(*s, 1, "28/02/2026"), (std::vector<Sheet>{{1, 2}}));
    s->InserirPeriodoBanco(false);
  }
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 1 31/01/2026 1/1-1/1", "1 1 28/02/2026 1/2-1/2"}));
  // Recording twice (two passes that both record) leaves the same rows.
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/03/2026", "31/03/2026");
  Take(*s, 2, "31/03/2026");
  s->InserirPeriodoBanco(false);
  s->InserirPeriodoBanco(false);
  EXPECT_EQ(Recorded().size(), 3u);
  EXPECT_EQ(Recorded().back(), "1 1 31/03/2026 1/3-1/4");
}

// A closing term takes the sheet after the last one given, in the same book, and is recorded with the period of
// the last page: the next print continues after it, and the next page opens a new book when it filled one.
TEST_P(ControleLivro, TheClosingTermsSheetIsRecordedAndTheNextPrintFollowsIt) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(Book(1, 1, 1, 4));
  {
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/01/2026", "28/02/2026");
    Take(*s, 2, "31/01/2026");
    Sheet term;
    s->TakeTermSheet(term.Livro, term.Folha);
    EXPECT_EQ(term, (Sheet{1, 3}));
    // February fills the book: the term after sheet 4 is the book's fifth; the page after it opens book 2.
    EXPECT_EQ(Take(*s, 1, "28/02/2026"), (std::vector<Sheet>{{1, 4}}));
    s->TakeTermSheet(term.Livro, term.Folha);
    EXPECT_EQ(term, (Sheet{1, 5}));
    EXPECT_EQ(Take(*s, 1, "28/02/2026"), (std::vector<Sheet>{{2, 1}}));
    s->InserirPeriodoBanco(true);
  }
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 1 31/01/2026 1/1-1/3", "1 1 28/02/2026 1/4-2/1"}));
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/03/2026", "31/03/2026");
  EXPECT_EQ(Take(*s, 1, "31/03/2026"), (std::vector<Sheet>{{2, 2}}));
}

// Periods printed out of order never share a sheet: a period whose later neighbours are recorded continues after
// the highest sheet recorded outside its range; a re-print that grew into a later period's sheets is refused
// and changes nothing; the rows of the range are written over in place, other rows of the book kept.
TEST_P(ControleLivro, OutOfOrderPrintsAndRePrintsNeverGiveASheetTwice) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(Book(1, 1, 1) + Recorded(1, 1, "2026-01-31", 1, 1, 1, 3) + Recorded(1, 1, "2026-03-31", 1, 4, 1, 6));
  {
    // February after March: after March's sheets, not January's.
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/02/2026", "28/02/2026");
    EXPECT_EQ(Take(*s, 2, "28/02/2026"), (std::vector<Sheet>{{1, 7}, {1, 8}}));
    s->InserirPeriodoBanco(false);
  }
  EXPECT_EQ(Recorded(),
            (std::vector<String>{"1 1 31/01/2026 1/1-1/3", "1 1 28/02/2026 1/7-1/8", "1 1 31/03/2026 1/4-1/6"}));
  const std::vector<String> before = Recorded();
  {
    // January again with one page more: its fourth sheet is March's.
    std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
    Select(*s, 1, 1, 1, "01/01/2026", "31/01/2026");
    Take(*s, 4, "31/01/2026");
    try {
      s->InserirPeriodoBanco(false);
      ADD_FAILURE() << "a sheet recorded twice";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("já estão registradas para o período 31/03/2026"), String::npos) << e.Message();
    }
  }
  EXPECT_EQ(Recorded(), before);
  // The same sheets again: the row is updated where it stands.
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/01/2026", "31/01/2026");
  EXPECT_EQ(Take(*s, 3, "31/01/2026").back(), (Sheet{1, 3}));
  SetCodigoUsuario("bruno");
  s->InserirPeriodoBanco(false);
  SetCodigoUsuario("1");
  EXPECT_EQ(Recorded(), before);
  EXPECT_EQ(Count("select count(*) from CONTROLELIVROPERIODO where CODIGOUSUARIO = 'bruno'"), 1);
}

// A key asked about but given no sheet (an establishment that printed nothing) gets no set-up and no period.
TEST_P(ControleLivro, DefaultSetUpOnlyForTheKeysThatTookASheet) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  // The order of one book family: the type comes last.
  for (int estab : {1, 2}) {
    s->SetCodigoEmpresa(3);
    s->SetCodigoEstab(estab);
    s->SetDataInicial(D("01/05/2026"));
    s->SetDataFinal(D("31/05/2026"));
    s->SetTipoLivro(7);
    EXPECT_FALSE(s->GetExisteNumeracaoLivro());
    if (estab == 1) Take(*s, 2, "31/05/2026");
    EXPECT_EQ(s->TookSheets(), estab == 1);
  }
  s->InserirPeriodoBanco(false);
  EXPECT_FALSE(s->GetExisteNumeracaoLivro());
  s->SetCodigoEstab(1);
  EXPECT_TRUE(s->GetExisteNumeracaoLivro());
  EXPECT_EQ(Count("select count(*) from CONTROLELIVRO"), 1);
  EXPECT_EQ(Count("select count(*) from CONTROLELIVRO where CODIGOEMPRESA = 3 and CODIGOESTAB = 1 and TIPOLIVRO = 7"),
            1);
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 7 31/05/2026 1/1-1/2"}));
}

TEST_P(ControleLivro, AnAnnexHasItsOwnSetUpAndHistory) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The book's set-up numbers the book, not its annex; the annex's own row sets up the annex alone.
  db->Exec(Book(1, 1, 1, 500, nullptr, "0", 0, 1, 40) + Book(1, 2, 1) +
           "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, FRENTEVERSO, TIPOIMPNUMERACAO, "
           "QTDEFOLHASLIVRO, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 2, 1, 1, '1', 1, 50, 2, 7);" +
           Recorded(2, 1, "2026-01-31", 1, 1, 1, 30));
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/02/2026", "28/02/2026");
  s->SetLivroAnexo(1);
  EXPECT_FALSE(s->GetExisteNumeracaoLivro());
  EXPECT_EQ(Take(*s, 1, "28/02/2026"), (std::vector<Sheet>{{1, 1}}));
  s->SetCodigoEstab(2);
  EXPECT_TRUE(s->GetExisteNumeracaoLivro());
  EXPECT_TRUE(s->GetFrenteVerso());
  EXPECT_EQ(s->QtdeFolhasLivro, 50);
  // The book's history (annex 0) is not the annex's.
  EXPECT_EQ(Take(*s, 2, "28/02/2026"), (std::vector<Sheet>{{2, 7}, {2, 8}}));
  s->InserirPeriodoBanco(false);
  EXPECT_EQ(Count("select count(*) from CONTROLELIVRO where CODIGOESTAB = 1 and ANEXO = 1"), 1);
  EXPECT_EQ(Count("select count(*) from CONTROLELIVRO where CODIGOESTAB = 1 and ANEXO = 0"), 1);
  EXPECT_EQ(Count("select count(*) from CONTROLELIVROPERIODO where ANEXO = 1"), 2);
  std::unique_ptr<TnDMControleLivro> again(CriarControleLivro());
  Select(*again, 1, 2, 1, "01/03/2026", "31/03/2026");
  again->SetLivroAnexo(1);
  EXPECT_EQ(Take(*again, 1, "31/03/2026"), (std::vector<Sheet>{{2, 9}}));
}

TEST_P(ControleLivro, AFailedRecordingChangesNothing) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The same table, refusing sheet 1000, so that a recording fails half-way.
  db->Exec(
      "drop table CONTROLELIVROPERIODO;"
      "create table CONTROLELIVROPERIODO (CODIGOEMPRESA integer not null, CODIGOESTAB integer not null, "
      "TIPOLIVRO integer not null, ANEXO integer not null, DATAPERIODO date not null, NUMLIVROINICIAL integer "
      "not null, NUMPAGINAINICIAL integer not null, NUMLIVROFINAL integer not null, NUMPAGINAFINAL integer not null "
      "check (NUMPAGINAFINAL < 1000), DATAHORAIMPRESSAO timestamp, CODIGOUSUARIO varchar(30), primary key "
      "(CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, DATAPERIODO));" +
      Book(1, 2, 1, 2000, nullptr, "0", 0, 1, 998) + Recorded(1, 1, "2026-01-31", 1, 1, 1, 5));
  std::vector<String> before = Recorded();
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/01/2026", "31/01/2026");
  Take(*s, 2, "31/01/2026");
  // Establishment 2 reaches sheet 1000, which the table refuses.
  Select(*s, 1, 2, 1, "01/01/2026", "31/01/2026");
  Take(*s, 3, "31/01/2026");
  EXPECT_ANY_THROW(s->InserirPeriodoBanco(false));
  EXPECT_EQ(Recorded(), before);
  EXPECT_EQ(Count("select count(*) from CONTROLELIVRO"), 1);
  // The connection is usable afterwards and a later recording works.
  s.reset();
  std::unique_ptr<TnDMControleLivro> t(CriarControleLivro());
  Select(*t, 1, 1, 1, "01/01/2026", "31/01/2026");
  Take(*t, 1, "31/01/2026");
  t->InserirPeriodoBanco(false);
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 1 31/01/2026 1/1-1/1"}));
}

TEST_P(ControleLivro, SheetWordAndLimitOfTheCompany) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into CFGEMPRESAGEM (CODIGOEMPRESA, DESCRFOLHALIVRO, LIMITEFOLHALIVRO) values (1, 'PÁGINAS', 2);"
      "insert into CFGEMPRESAGEM (CODIGOEMPRESA, DESCRFOLHALIVRO, LIMITEFOLHALIVRO) values (2, '', null);" +
      Book(1, 9, 1, 4) + Book(1, 8, 1) + "update CONTROLELIVRO set DESCRICAOFOLHA = 'Fls.' where CODIGOESTAB = 8;");
  std::unique_ptr<TnDMControleLivro> s(CriarControleLivro());
  Select(*s, 1, 1, 1, "01/01/2026", "31/01/2026");
  EXPECT_EQ(s->DescricaoFolha, "Página");
  EXPECT_EQ(s->QtdeFolhasLivro, 2);
  EXPECT_EQ(Take(*s, 3, "31/01/2026"), (std::vector<Sheet>{{1, 1}, {1, 2}, {2, 1}}));
  s->SetCodigoEstab(9);  // the book's own set-up wins over the company's
  EXPECT_EQ(s->QtdeFolhasLivro, 4);
  EXPECT_EQ(s->DescricaoFolha, "Página");
  s->SetCodigoEstab(8);
  EXPECT_EQ(s->DescricaoFolha, "Fls.");
  Select(*s, 2, 1, 1, "01/01/2026", "31/01/2026");
  EXPECT_EQ(s->DescricaoFolha, "");
  EXPECT_EQ(s->QtdeFolhasLivro, 500);
  EXPECT_EQ(AjustarDescricaoFolha("FOLHAS"), "Folha");
  EXPECT_EQ(AjustarDescricaoFolha("página"), "Página");
}

TEST_P(ControleLivro, InlineRegistersContinueTheOuterBook) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(Book(1, 1, 8));
  // One run of two passes: the outer book frees its service at the end of each pass, the registers never do.
  TnControleLivroRun::Scope run;
  for (int pass = 1; pass <= 2; ++pass) {
    std::unique_ptr<TnDMControleLivro> outer(CriarControleLivro());
    Select(*outer, 1, 1, 8, "01/01/2026", "28/02/2026");
    for (const char* month : {"31/01/2026", "28/02/2026"}) {
      // Entries and exits registers, each with a service of its own that it leaves to the run.
      for (int reg = 0; reg < 2; ++reg) {
        TnDMControleLivro* inner = CriarControleLivro();
        Select(*inner, 1, 1, 8, month, month);
        Take(*inner, 2, month);
      }
      Take(*outer, 1, month);
    }
    int livro = 0, folha = 0;
    outer->PegarLivroFolha(livro, folha, D("28/02/2026"));
    // Each pass numbers from the same start: 2 x (2 + 2 + 1) sheets, then this one.
    EXPECT_EQ(folha, 11) << "pass " << pass;
    if (pass == 2) {
      outer->SetDataInicial(D("01/01/2026"));
      outer->SetDataFinal(D("28/02/2026"));
      outer->InserirPeriodoBanco(true);
    }
  }
  EXPECT_EQ(TnControleLivroRun::Depth(), 1);
  EXPECT_EQ(Recorded(), (std::vector<String>{"1 8 31/01/2026 1/1-1/5", "1 8 28/02/2026 1/6-1/11"}));
}

TEST_P(ControleLivro, StatesAreNotSharedOnceTheirOwnerIsGone) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  std::unique_ptr<TnDMControleLivro> leftover;
  {
    std::unique_ptr<TnDMControleLivro> outer(CriarControleLivro());
    Select(*outer, 1, 1, 8, "01/01/2026", "31/01/2026");
    leftover.reset(CriarControleLivro());
    Select(*leftover, 1, 1, 8, "01/01/2026", "31/01/2026");
    Take(*leftover, 3, "31/01/2026");
    EXPECT_EQ(Take(*outer, 1, "31/01/2026"), (std::vector<Sheet>{{1, 4}}));
  }
  // A new pass without a run context: the surviving inner service does not carry the old numbering over.
  std::unique_ptr<TnDMControleLivro> next(CriarControleLivro());
  Select(*next, 1, 1, 8, "01/01/2026", "31/01/2026");
  EXPECT_EQ(Take(*next, 1, "31/01/2026"), (std::vector<Sheet>{{1, 1}}));
  // Different keys never share.
  std::unique_ptr<TnDMControleLivro> other(CriarControleLivro());
  Select(*other, 1, 1, 1, "01/01/2026", "31/01/2026");
  EXPECT_EQ(Take(*other, 1, "31/01/2026"), (std::vector<Sheet>{{1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ControleLivro, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

namespace {
// Tells when its owner frees it.
class Sentinel : public TComponent {
 public:
  Sentinel(TComponent* owner, bool& freed) : TComponent(owner), FFreed(freed) {}
  ~Sentinel() override { FFreed = true; }

 private:
  bool& FFreed;
};
}  // namespace

TEST(ControleLivroRun, TheOutermostEndFreesWhatTheRunLeft) {
  bool freed = false, kept = false;
  auto* before = new TnDMControleLivro();  // made outside any run: not the run's to free
  new Sentinel(before, kept);
  TnControleLivroRun::Begin();
  TnControleLivroRun::Begin();  // an inline sub-report
  new Sentinel(CriarControleLivro(), freed);
  TnDMControleLivro* freedByCaller = CriarControleLivro();
  delete freedByCaller;
  TnControleLivroRun::End();
  EXPECT_FALSE(freed);
  TnControleLivroRun::End();
  EXPECT_TRUE(freed);
  EXPECT_FALSE(kept);
  EXPECT_EQ(TnControleLivroRun::Depth(), 0);
  TnControleLivroRun::End();  // unbalanced: harmless
  EXPECT_EQ(TnControleLivroRun::Depth(), 0);
  delete before;
  EXPECT_TRUE(kept);
}
