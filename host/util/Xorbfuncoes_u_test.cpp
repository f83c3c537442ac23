// Tests of the general report helpers: period tables, display forms, warning prefixes, conversions.
#include "host/util/Xorbfuncoes_u.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nrwutilapp.h"

using namespace Xorbfuncoes_u;

namespace {

// Checks the report helpers against expected values written out by hand, mostly as tables of cases
// run through one loop. Dates are given as dd/mm/yyyy text and parsed by D, while Periods flattens
// a period table into text lines so that a whole table compares as one vector. Each test builds
// its own data sets in memory and shares no state with the others, so their order does not matter.
// Some inputs also go through the Nrwutilapp functions, which must give the same answers.
TDateTime D(const char* s) { return StrToDate(s); }

// The period table as "dd/mm/yyyy-dd/mm/yyyy" lines, checking Seq on the way.
std::vector<String> Periods(TDateTime a, TDateTime b, int kind) {
  // The caller owns the returned table, so the smart pointer frees it on return.
  std::unique_ptr<TnClientDataSet> ds(GerarDataPeriodo(a, b, kind));
  std::vector<String> out;
  int seq = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // Seq must run 1, 2, 3 without gaps in row order; a mismatch is reported but the walk goes on.
    EXPECT_EQ(ds->FieldByName("Seq")->AsInteger(), ++seq);
    // DateToStr drops the time of day, so a stray time in a stored date cannot show up in these
    // lines.
    out.push_back(DateToStr(ds->FieldByName("DataInicial")->AsDateTime()) + "-" +
                  DateToStr(ds->FieldByName("DataFinal")->AsDateTime()));
  }
  return out;
}

}  // namespace

TEST(GerarDataPeriodo, SplitsByKindAndClipsTheEnds) {
  struct Case {
    const char* a;
    const char* b;
    int kind;
    std::vector<String> want;
  };
  // Only the outer edges are clipped: 15/01 to 10/03 by month starts on the 15th, keeps February
  // whole and stops on 10/03. The 2024 row needs the leap day, kinds 0 and 99 both give a single
  // row, and a reversed range gives no rows at all.
  const Case cases[] = {
      {"15/01/2026", "10/03/2026", 3, {"15/01/2026-31/01/2026", "01/02/2026-28/02/2026", "01/03/2026-10/03/2026"}},
      {"05/02/2024", "29/02/2024", 1, {"05/02/2024-10/02/2024", "11/02/2024-20/02/2024", "21/02/2024-29/02/2024"}},
      {"01/04/2026", "30/04/2026", 2, {"01/04/2026-15/04/2026", "16/04/2026-30/04/2026"}},
      {"01/01/2026", "30/06/2026", 4, {"01/01/2026-28/02/2026", "01/03/2026-30/04/2026", "01/05/2026-30/06/2026"}},
      {"10/02/2026", "15/08/2026", 5, {"10/02/2026-31/03/2026", "01/04/2026-30/06/2026", "01/07/2026-15/08/2026"}},
      {"01/03/2026", "31/12/2026", 6, {"01/03/2026-30/06/2026", "01/07/2026-31/12/2026"}},
      {"01/06/2025", "31/03/2026", 7, {"01/06/2025-31/12/2025", "01/01/2026-31/03/2026"}},
      {"01/06/2025", "31/03/2026", 0, {"01/06/2025-31/03/2026"}},
      {"01/06/2025", "31/03/2026", 99, {"01/06/2025-31/03/2026"}},
      {"20/05/2026", "20/05/2026", 3, {"20/05/2026-20/05/2026"}},
      {"31/12/2025", "01/01/2026", 3, {"31/12/2025-31/12/2025", "01/01/2026-01/01/2026"}},
      {"02/01/2026", "01/01/2026", 3, {}},
  };
  // The streamed dates and kind identify the failing case, since every case fails on the same
  // line.
  for (const Case& c : cases) EXPECT_EQ(Periods(D(c.a), D(c.b), c.kind), c.want) << c.a << " " << c.b << " " << c.kind;
}

TEST(GerarDataPeriodo, IgnoresTheTimeOfDay) {
  // The start is 18:00 on 1 January (0.75 of a day) and the end is the last instant of 28
  // February.
  TDateTime a(D("01/01/2026").Value + 0.75), b = EndOfTheMonth(D("01/02/2026"));
  EXPECT_EQ(Periods(a, b, 3), (std::vector<String>{"01/01/2026-31/01/2026", "01/02/2026-28/02/2026"}));
  std::unique_ptr<TnClientDataSet> ds(GerarDataPeriodo(a, b, 3));
  ds->Last();
  // Compares the raw value, which the text lines cannot do: the stored end must be midnight of the
  // 28th, without the time carried by b.
  EXPECT_EQ(ds->FieldByName("DataFinal")->AsDateTime().Value, D("28/02/2026").Value);
}

TEST(ValidarDataPeriodo, WholeSubPeriodsOnly) {
  struct Case {
    const char* a;
    const char* b;
    int kind;
    bool ok;
  };
  // Each edge is broken on its own: 02/01 does not open a month and 30/03 does not close one. For
  // kind 1, 11/01 to 20/01 is a whole ten-day period but 21/01 already belongs to the next. Kind 0
  // has no inner boundaries, so 07/02 to 09/02 passes.
  const Case cases[] = {
      {"01/01/2026", "31/03/2026", 3, true},  {"02/01/2026", "31/03/2026", 3, false},
      {"01/01/2026", "30/03/2026", 3, false}, {"11/01/2026", "20/01/2026", 1, true},
      {"11/01/2026", "21/01/2026", 1, false}, {"16/02/2026", "28/02/2026", 2, true},
      {"01/04/2026", "30/06/2026", 5, true},  {"01/05/2026", "30/06/2026", 5, false},
      {"01/01/2026", "31/12/2026", 7, true},  {"01/02/2026", "01/01/2026", 3, false},
      {"07/02/2026", "09/02/2026", 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidarDataPeriodo(D(c.a), D(c.b), c.kind), c.ok) << c.a << " " << c.b;
}

TEST(PegarDataPeriodo, StartAndEndOfTheAssessmentPeriod) {
  struct Case {
    const char* date;
    int type;
    const char* start;
    const char* end;
  };
  // The third ten-day period runs to the end of the month, so in February 2026 it closes on the
  // 28th.
  const Case cases[] = {
      {"09/02/2026", 1, "01/02/2026", "10/02/2026"}, {"11/02/2026", 1, "11/02/2026", "20/02/2026"},
      {"28/02/2026", 1, "21/02/2026", "28/02/2026"}, {"15/03/2026", 2, "01/03/2026", "15/03/2026"},
      {"16/03/2026", 2, "16/03/2026", "31/03/2026"}, {"16/03/2026", 3, "01/03/2026", "31/03/2026"},
  };
  for (const Case& c : cases) {
    TDateTime start = PegarDataPeriodoInicial(D(c.date), c.type);
    EXPECT_EQ(DateToStr(start), c.start) << c.date;
    // The end is worked out from the start found above, not from the original date: 28/02 with
    // type 1 gives 21/02, and that start gives 28/02.
    TDateTime end = PegarDataPeriodoFinal(start, EndOfTheMonth(start), c.type);
    EXPECT_EQ(DateToStr(end), c.end) << c.date;
    // The time of the month's end is kept.
    EXPECT_NEAR(Frac(end.Value), Frac(EndOfTheMonth(start).Value), 1e-9);
  }
}

TEST(MonthsBetween, CountsBothEnds) {
  EXPECT_EQ(MonthsBetween(D("01/01/2026"), D("31/12/2026")), 12);
  // Days are ignored: these dates are one day apart but touch two calendar months.
  EXPECT_EQ(MonthsBetween(D("31/01/2026"), D("01/02/2026")), 2);
  EXPECT_EQ(MonthsBetween(D("15/03/2026"), D("20/03/2026")), 1);
  // Counting carries over the year change: November, December, January and February.
  EXPECT_EQ(MonthsBetween(D("01/11/2025"), D("28/02/2026")), 4);
  EXPECT_EQ(MonthsBetween(D("01/03/2026"), D("28/02/2026")), 0);
}

TEST(FormatarInscrFederal, MasksByKind) {
  struct Case {
    int kind;
    const char* in;
    const char* out;
  };
  // Punctuation and outer blanks do not change the result, and a CPF of ten digits gets its lost
  // leading zero back. The 15-digit number exceeds the 14 places of the CNPJ mask, so it comes
  // back unmasked.
  const Case cases[] = {
      {tiCPF, "12345678909", "123.456.789-09"},
      {tiCPF, "2345678909", "023.456.789-09"},  // stored as a number
      {tiCPF, "123.456.789-09", "123.456.789-09"},
      {tiCNPJ, "11222333000181", "11.222.333/0001-81"},
      {tiCNPJ, " 11.222.333/0001-81 ", "11.222.333/0001-81"},
      {tiCEI, "123456789012", "12.345.67890/12"},
      {tiCNPJ, "112223330001810", "112223330001810"},  // too long: unchanged
      {5, "11222333000181", "11222333000181"},
      {-1, "123", "123"},
      {tiCPF, "", ""},
      {tiCPF, "ISENTO", "ISENTO"},
  };
  // Both overloads and the Nrwutilapp version must agree on every case.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatarInscrFederal(c.kind, c.in, 1, true), c.out) << c.in;
    EXPECT_EQ(FormatarInscrFederal(c.kind, c.in, true), c.out) << c.in;
    EXPECT_EQ(Nrwutilapp::FormatarInscrFed(c.kind, c.in, true), c.out) << c.in;
  }
}

TEST(FormatarInscricaoEstadual, GroupsKnownLengths) {
  EXPECT_EQ(FormatarInscricaoEstadual("110042490114"), "110.042.490.114");
  EXPECT_EQ(FormatarInscricaoEstadual(" 0963376770 "), "096/3376770");
  EXPECT_EQ(FormatarInscricaoEstadual("251040852"), "251.040.852");
  EXPECT_EQ(FormatarInscricaoEstadual("0623079040081"), "062.307.904/0081");
  EXPECT_EQ(FormatarInscricaoEstadual("ISENTO"), "ISENTO");
  EXPECT_EQ(FormatarInscricaoEstadual("110.042.490.114"), "110.042.490.114");
  EXPECT_EQ(FormatarInscricaoEstadual("1234567"), "1234567");
  EXPECT_EQ(FormatarInscricaoEstadual(""), "");
}

TEST(FmtNumero, PadsWithZeros) {
  EXPECT_EQ(FmtNumero("123", 9), "000000123");
  EXPECT_EQ(FmtNumero(" 45 ", 6), "000045");
  // Width is a minimum, so the ten digits are not cut to nine.
  EXPECT_EQ(FmtNumero("1234567890", 9), "1234567890");
  EXPECT_EQ(FmtNumero("", 3), "000");
}

TEST(CriarTextoItemEmpresa, PrefixOfTheCurrentRow) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("CodigoEmpresa", ftInteger);
  ds.FieldDefs().Add("NomeEmpresa", ftString, 60);
  ds.FieldDefs().Add("CodigoEstab", ftInteger);
  // There is no ApelidoEstab column here, so the establishment text has to come from NomeEstab.
  ds.FieldDefs().Add("NomeEstab", ftString, 60);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("CodigoEmpresa")->SetAsInteger(7);
  ds.FieldByName("NomeEmpresa")->SetAsString("COMÉRCIO SUL LTDA");
  ds.FieldByName("CodigoEstab")->SetAsInteger(12);
  ds.FieldByName("NomeEstab")->SetAsString("MATRIZ");
  ds.Post();
  // Codes are padded to four digits, 7 becoming 0007 and 12 becoming 0012.
  EXPECT_EQ(CriarTextoItemEmpresa(&ds, true), "Empresa: 0007 COMÉRCIO SUL LTDA - Estab.: 0012 MATRIZ");
  EXPECT_EQ(CriarTextoItemEmpresa(&ds, false), "Empresa: 0007 COMÉRCIO SUL LTDA");
  EXPECT_EQ(CriarTextoItemEstab(&ds, false), "Estab.: 0012 MATRIZ");
  EXPECT_EQ(CriarTextoItemEmpresa(nullptr, true), "");
}

TEST(VarToDef, DefaultForNullAndBadValues) {
  EXPECT_EQ(VarToFloatDef(Null, 1.5), 1.5);
  EXPECT_EQ(VarToFloatDef(Unassigned, 2.0), 2.0);
  EXPECT_EQ(VarToFloatDef(Variant("abc"), -1.0), -1.0);
  // The comma is read as the decimal separator.
  EXPECT_EQ(VarToFloatDef(Variant("12,5"), 0.0), 12.5);
  EXPECT_EQ(VarToFloatDef(Variant(3), 0.0), 3.0);
  EXPECT_EQ(VarToIntDef(Null, 9), 9);
  EXPECT_EQ(VarToIntDef(Variant("x1"), 9), 9);
  EXPECT_EQ(VarToIntDef(Variant("42"), 0), 42);
  // 1e12 does not fit in a 32-bit int, so the default comes back instead of a wrapped number.
  EXPECT_EQ(VarToIntDef(Variant(1e12), 4), 4);
  EXPECT_EQ(VarToIntDef(Variant(int64_t(5)), 0), 5);
}

TEST(LimparCDS, KeepsFieldsAndIndex) {
  std::unique_ptr<TnClientDataSet> ds(GerarDataPeriodo(D("01/01/2026"), D("31/03/2026"), 3));
  // The index is set before the clean-up so that its survival can be checked afterwards.
  ds->SetIndexFieldNames("DataFinal");
  LimparCDS(ds.get());
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_EQ(ds->FieldCount(), 3);
  EXPECT_EQ(ds->GetIndexFieldNames(), "DataFinal");
  // Has no expectation of its own: it passes if the call returns normally on a null data set.
  LimparCDS(nullptr);
}

TEST(QtdNiveis, CountsLevels) {
  EXPECT_EQ(QtdNiveis("1"), 1);
  EXPECT_EQ(QtdNiveis("1.2"), 2);
  // Three dots plus one give four levels; the empty code is the exception, giving 0 rather than 1.
  EXPECT_EQ(QtdNiveis("1.2.03.4"), 4);
  EXPECT_EQ(QtdNiveis(""), 0);
  EXPECT_EQ(Nrwutilapp::QtdNiveis("3.1"), 2);
}

TEST(Nrwutilapp, SpacedTextsAndPhones) {
  EXPECT_EQ(Nrwutilapp::PorEspacosEntreLetras("ABC"), "A B C");
  // Í can take more than one byte, as in UTF-8, so spaces must go between characters and not
  // between bytes.
  EXPECT_EQ(Nrwutilapp::PorEspacosEntreLetras("SAÍDAS"), "S A Í D A S");
  EXPECT_EQ(Nrwutilapp::PorEspacosEntreLetras(""), "");
  // Every blank is doubled, so the existing pair becomes four.
  EXPECT_EQ(Nrwutilapp::PorEspacosEntrePalavras("LIVRO DE  ENTRADAS"), "LIVRO  DE    ENTRADAS");
  EXPECT_EQ(Nrwutilapp::FormatarDddFone("51", "32221234", true), "(51) 3222-1234");
  // The leading zero of the area code is dropped, and nine digits split 5-4 where eight split 4-4.
  // Without an area code the brackets go too, and a five-digit number is left ungrouped.
  EXPECT_EQ(Nrwutilapp::FormatarDddFone("051", "991234567", true), "(51) 99123-4567");
  EXPECT_EQ(Nrwutilapp::FormatarDddFone("", "3222-1234", true), "3222-1234");
  EXPECT_EQ(Nrwutilapp::FormatarDddFone("11", "12345", true), "(11) 12345");
}

// The names of the months, both forms from one table, and nothing outside 1..12.
TEST(NomeMes, LongShortAndStem) {
  const char* longos[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                          "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  const char* curtos[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(NomeMes(m), longos[m - 1]);
    EXPECT_EQ(MesAbreviado(m), curtos[m - 1]);
  }
  // 0 and 13 are the values just outside the valid range, where a lookup off by one would show.
  for (int m : {0, 13, -1}) {
    EXPECT_EQ(NomeMes(m), "");
    EXPECT_EQ(MesAbreviado(m), "");
  }
  EXPECT_EQ(MesAbreviadoAno(D("31/03/2026")), "Mar2026");
}
