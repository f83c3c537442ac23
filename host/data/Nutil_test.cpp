// Literals, rounding, and the list/range filters with hostile input.
#include "host/data/Nutil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/data/ClientDataSet.h"
#include "host/data/NutilHist.h"
#include "host/data/Nutilinclusao.h"
#include "host/rtl/DateUtils.h"

namespace {

using Nutil::ValorParaFiltro;
using Nutil::ValorParaSQL;

// Each row pairs a finished literal with the exact text wanted, outer blanks included. The rows
// set the requested type against the value's own: 1 as ftString is quoted, " 42 " as ftInteger is
// bare, and the same month end loses its time as ftDate but keeps 23:59:59.999 as ftDateTime. A
// midnight value prints the date alone even as ftDateTime.
TEST(NutilLiterals, ByFieldTypeAndByValue) {
  struct Case {
    String got, want;
  };
  // The literals are computed while the array is initialised, so a conversion error in one row
  // ends the test before any comparison is made.
  const Case cases[] = {
      {ValorParaSQL(String("O'Brien"), ftString), " 'O''Brien' "},
      {ValorParaSQL(1, ftString), " '1' "},
      {ValorParaSQL(String("';drop table T;--"), ftString), " ''';drop table T;--' "},
      {ValorParaSQL(29710, ftInteger), " 29710 "},
      {ValorParaSQL(String(" 42 "), ftInteger), " 42 "},
      {ValorParaSQL(30050.0, ftFloat), " 30050 "},
      {ValorParaSQL(17.5, ftFloat), " 17.5 "},
      {ValorParaSQL(-0.1, 6), " -0.1 "},
      {ValorParaSQL(1e70, ftFloat), " 1" + String(70, '0') + " "},
      {ValorParaSQL(-1e70), " -1" + String(70, '0') + " "},
      {ValorParaSQL(EncodeDate(2024, 2, 29), ftDate), " '2024-02-29' "},
      {ValorParaSQL(EndOfTheMonth(EncodeDate(2024, 1, 5)), ftDate), " '2024-01-31' "},
      {ValorParaSQL(EndOfTheMonth(EncodeDate(2024, 1, 5)), ftDateTime), " '2024-01-31 23:59:59.999' "},
      {ValorParaSQL(EncodeDate(2024, 1, 5), ftDateTime), " '2024-01-05' "},
      {ValorParaSQL(true, ftBoolean), " 1 "},
      {ValorParaSQL(false), " 0 "},
      {ValorParaSQL(Null, ftInteger), " NULL "},
      {ValorParaSQL(29710), " 29710 "},
      {ValorParaSQL(String("SP")), " 'SP' "},
      // An access key given as text stays text whatever unknown type comes with it.
      {ValorParaSQL(String("35240112345678000190550010000012341000012345"), 0),
       " '35240112345678000190550010000012341000012345' "},
      {ValorParaSQL(String("35240112345678000190550010000012341000012345"), -1),
       " '35240112345678000190550010000012341000012345' "},
      {ValorParaSQL(String("35240112345678000190550010000012341000012345"), ftString),
       " '35240112345678000190550010000012341000012345' "},
      {ValorParaSQL(EncodeDate(2024, 3, 1)), " '2024-03-01' "},
      {ValorParaFiltro(EncodeDate(2024, 3, 1), ftDate), " '2024-03-01' "},
      {ValorParaFiltro(String("A"), 1), " 'A' "},
      // The kinds the statements render codes and texts with.
      {ValorParaSQL(7, ftSmallint), " 7 "},
      {ValorParaSQL(String("12"), ftSmallint), " 12 "},
      {ValorParaFiltro(3.0, ftSmallint), " 3 "},
      {ValorParaFiltro(17025.0, ftFloat), " 17025 "},
      {ValorParaFiltro(String("D'Ávila"), ftString), " 'D''Ávila' "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Self-delimiting: pasted next to keywords they still stand apart.
  EXPECT_EQ("= " + Trim(ValorParaSQL(1, ftInteger)) + ValorParaSQL(1, ftInteger) + "group by", "= 1 1 group by");
}

// The list holds an empty text on purpose: a blank given as an integer is an error, not NULL and
// not 0.
TEST(NutilLiterals, TextThatIsNotTheTypeIsRefused) {
  for (const char* hostile : {"1 or 1=1", "1;delete from T", "abc", "1)", ""})
    EXPECT_THROW(ValorParaSQL(String(hostile), ftInteger), EConvertError) << hostile;
  EXPECT_THROW(ValorParaSQL(String("x"), ftFloat), EConvertError);
  // The explicit length 3 keeps the NUL character inside the text; built from the pointer alone,
  // the String would stop at "a" and there would be nothing to refuse.
  EXPECT_THROW(ValorParaSQL(String("a\0b", 3), ftString), EConvertError);
}

TEST(NutilRounding, HalfAwayFromZeroOnTheWrittenDecimals) {
  struct Case {
    double x;
    int d;
    double round, trunc;
  };
  // The nearest doubles to 2.675 and 1.005 lie just below them, so rounding the binary value would
  // go down where the written number goes up. 0.29 covers the cut: 0.29 * 100 is
  // 28.999999999999996 in doubles, which a plain truncation would turn into 0.28.
  const Case cases[] = {
      {2.675, 2, 2.68, 2.67},
      {-2.675, 2, -2.68, -2.67},
      {1.005, 2, 1.01, 1.0},
      {0.125, 2, 0.13, 0.12},
      {0.29, 2, 0.29, 0.29},
      {2.5, 0, 3, 2},
      {-2.5, 0, -3, -2},
      {1234567.345, 2, 1234567.35, 1234567.34},
      {0.0049, 2, 0, 0},
      {17.1, 1, 17.1, 17.1},
      {1.23456, 4, 1.2346, 1.2345},
  };
  for (const Case& c : cases) {
    // EXPECT_DOUBLE_EQ tolerates four units in the last place, far less than the step of one
    // decimal that a wrong rounding would cause.
    EXPECT_DOUBLE_EQ(Nutil::RoundValor(c.x, c.d), c.round) << c.x;
    EXPECT_DOUBLE_EQ(Nutil::TruncDecimal(c.x, c.d), c.trunc) << c.x;
  }
}

// The result is a text, so leading zeros survive: "0012" stays "0012" and does not become "12".
TEST(NutilCodes, LimparStrToIntegerKeepsTheDigitsOrTheDefault) {
  const std::pair<const char*, const char*> casos[] = {
      {"5.102", "5102"},  {" 6.108.01 ", "610801"},
      {"38405", "38405"}, {"0012", "0012"},
      {"", "0"},          {"abc", "0"},
      {"-", "0"},         {"1º", "1"},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(Nutil::LimparStrToInteger(texto), esperado) << texto;
  // The default comes back as given, so an empty one lets a caller tell a text without digits from
  // a real "0".
  EXPECT_EQ(Nutil::LimparStrToInteger("x", ""), "");
}

TEST(NutilCodes, StrToStrArrayKeepsEmptyParts) {
  using V = std::vector<String>;
  // The closing separator yields a fourth, empty part; code that counts the parts must expect 4
  // here, not 3.
  EXPECT_EQ(Nutil::StrToStrArray("05-ICMS ST;17;12,5;", ";"), (V{"05-ICMS ST", "17", "12,5", ""}));
  EXPECT_EQ(Nutil::StrToStrArray("a;;b", ";"), (V{"a", "", "b"}));
  // The separator is matched as a whole, so its blanks go with it and the parts need no trimming.
  EXPECT_EQ(Nutil::StrToStrArray("a - b", " - "), (V{"a", "b"}));
  EXPECT_TRUE(Nutil::StrToStrArray("", ";").empty());
}

// The complement in place of the marker, after the text without one, alone without a text.
TEST(NutilCodes, MontarHist) {
  EXPECT_EQ(Nutil::MontarHist("Vlr NF # conforme", "123"), String("Vlr NF 123 conforme"));
  EXPECT_EQ(Nutil::MontarHist("Vlr NF #", "123"), String("Vlr NF 123"));
  EXPECT_EQ(Nutil::MontarHist("Vlr NF ", "123"), String("Vlr NF 123"));
  EXPECT_EQ(Nutil::MontarHist("Vlr NF", ""), String("Vlr NF"));
  EXPECT_EQ(Nutil::MontarHist("  ", "123"), String("123"));
  EXPECT_EQ(Nutil::MontarHist("# e #", "x"), String("x e #"));
}

// A zero divisor gives 0, never inf or NaN; membership; words capitalised whatever their accents.
TEST(NutilHelpers, DividirInIntArrayCapitalize) {
  EXPECT_EQ(Nutil::Dividir(10, 4), 2.5);
  EXPECT_EQ(Nutil::Dividir(10, 0), 0.0);
  EXPECT_EQ(Nutil::Dividir(0, 0), 0.0);
  EXPECT_TRUE(Nutil::InIntArray(3, {1, 3, 5}));
  EXPECT_FALSE(Nutil::InIntArray(4, {1, 3, 5}));
  EXPECT_FALSE(Nutil::InIntArray(0, {}));
  // A capital follows a hyphen as it follows a blank ("a-b c" gives "A-B C"), but not an
  // apostrophe ("d'ouro" gives "D'ouro"). Runs of blanks keep their length.
  const std::pair<const char*, const char*> casos[] = {
      {"SÃO PAULO", "São Paulo"}, {"ávila", "Ávila"}, {"rua d'ouro", "Rua D'ouro"},
      {"a-b c", "A-B C"},         {"", ""},           {"  dois  espaços", "  Dois  Espaços"}};
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(Nutil::Capitalize(texto), esperado) << texto;
}

TEST(NutilHelpers, NowIsTheClockUnlessFixed) {
  // Read before the calls it bounds: a reading taken after them could be the later one and make
  // the comparison fail.
  const TDateTime antes = ::Now();
  EXPECT_GE(Nutil::Now().Value, antes.Value);
  Nutil::FixarAgora(EncodeDate(2026, 3, 5));
  EXPECT_EQ(Nutil::Now(), EncodeDate(2026, 3, 5));
  // The fixed instant outlives the test body, so the clock is given back here; otherwise later
  // tests in the same process would still read 5 March 2026.
  Nutil::FixarAgora(TDateTime());
  EXPECT_GE(Nutil::Now().Value, antes.Value);
}

// A width that the text already fills changes nothing: "123" at 3 gets no fill, and widths 0 and
// -2 both return "9".
TEST(NutilCodes, PreencherEsquerdaPadsToTheWidthAndKeepsLongerText) {
  struct Caso {
    const char* texto;
    int n;
    char ch;
    const char* esperado;
  };
  const Caso casos[] = {{"7", 3, '0', "007"},   {"", 2, '0', "00"}, {"123", 3, '0', "123"}, {"12345", 3, '0', "12345"},
                        {"ab", 4, ' ', "  ab"}, {"9", 0, '0', "9"}, {"9", -2, '0', "9"}};
  for (const Caso& c : casos) EXPECT_EQ(Nutil::PreencherEsquerda(c.texto, c.n, c.ch), c.esperado) << c.texto;
}

TEST(NutilFlags, UnattendedMakesBothTrue) {
  Nutil::SetUnattended(true);
  EXPECT_TRUE(Nutil::EhCloud());
  EXPECT_TRUE(Nutil::EhHttpExe());
  // The switch outlives the test, so it is put back to false for the tests that run after this
  // one.
  Nutil::SetUnattended(false);
  EXPECT_FALSE(Nutil::EhCloud());
  EXPECT_FALSE(Nutil::EhHttpExe());
}

TEST(NutilQuotes, ValidDayByQuoteType) {
  const TDateTime dia = StrToDateTime("17/03/2026 14:30:00");
  EXPECT_EQ(DateToStr(Nutil::RetornaDataValidaCotacao(1, dia)), "17/03/2026");
  EXPECT_EQ(DateToStr(Nutil::RetornaDataValidaCotacao(0, dia)), "17/03/2026");
  EXPECT_EQ(DateToStr(Nutil::RetornaDataValidaCotacao(2, dia)), "01/03/2026");
  EXPECT_EQ(DateToStr(Nutil::RetornaDataValidaCotacao(3, dia)), "01/01/2026");
  // DateToStr hides the time, so this check on the raw value is the one that shows 14:30 being
  // dropped: floor keeps the whole days and removes the fraction. Type 7 stands for a code outside
  // the known ones and is treated as daily.
  EXPECT_EQ(Nutil::RetornaDataValidaCotacao(7, dia).Value, std::floor(dia.Value));
}

using Nutilinclusao::CheckInInclusion;
using Nutilinclusao::FilterInterval;

// Two electronic invoice access keys that a double cannot tell apart.
constexpr const char* kKey = "35240112345678000190550010000012341000012345";
// The keys differ only in the last of 44 digits, while a double keeps about 17, so comparing them
// as doubles would call them equal.
constexpr const char* kKeyNext = "35240112345678000190550010000012341000012346";

// With kind 1, single items gather in one "in" list placed before the ranges, whatever their order
// in the text: "1.5-2,5" gives in (5) or between 1.5 and 2. Several columns repeat the condition
// for each, joined by "or". The outer parentheses keep those "or" parts together when the result
// follows another condition.
TEST(FilterInterval, ListsAndRanges) {
  struct Case {
    std::vector<String> cols;
    String text;
    // How a column is matched: 1 compares whole values, 2 compares leading characters, so "8471"
    // becomes like '8471%' and 0101-0199 tests the first four characters. In the row with an empty
    // list the SQL has the same form as with 1.
    std::vector<int> kinds;
    // True starts the result with " and ", ready to follow an existing condition. A blank list
    // gives an empty text without the " and ", so nothing is filtered.
    bool conj;
    // How items are written: 1 quotes them, 2, 3 and 6 leave them bare, and 0 or -1 judges by the
    // text. One item that is no number makes the whole list text, so "A1,2" gives 'A1', '2'.
    int type;
    String want;
  };
  // For an unknown type the rows mark where a number turns into text: 1234567890.12345 stays bare,
  // and one more decimal gets it quoted. A fraction that stays a number loses its trailing zeros,
  // so 0.5000000 is written 0.5.
  const Case cases[] = {
      {{"L.CODIGOESTAB"}, "1,3,5-9", {1}, true, 3, " and (L.CODIGOESTAB in (1, 3) or L.CODIGOESTAB between 5 and 9)"},
      {{"CODIGOESTAB"}, " 1 ; 2;3; ", {1}, false, 2, "(CODIGOESTAB in (1, 2, 3))"},
      {{"C.CODIGOCFOP"}, "5102", {}, true, 1, " and (C.CODIGOCFOP in ('5102'))"},
      {{"P.CODIGONCM"},
       "0101-0199,8471",
       {2},
       true,
       1,
       " and (substr(P.CODIGONCM, 1, 4) between '0101' and '0199' or P.CODIGONCM like '8471%')"},
      {{"A", "B"}, "1,2", {1}, true, 3, " and (A in (1, 2) or B in (1, 2))"},
      {{"X"}, "1,2", {1}, true, 0, " and (X in (1, 2))"},
      {{"X"}, "A1,2", {1}, true, -1, " and (X in ('A1', '2'))"},
      {{"V"}, "1.5-2,5", {1}, true, 6, " and (V in (5) or V between 1.5 and 2)"},
      // Unknown type: a number no 64-bit integer or double holds digit for digit is a code, kept as text.
      {{"X"}, "1" + String(69, '0'), {1}, true, 0, " and (X in ('1" + String(69, '0') + "'))"},
      {{"NFE.CHAVE"},
       String(kKey) + "," + kKeyNext,
       {1},
       true,
       -1,
       String(" and (NFE.CHAVE in ('") + kKey + "', '" + kKeyNext + "'))"},
      {{"X"},
       String(kKey) + "-" + kKeyNext,
       {1},
       true,
       0,
       String(" and (X between '") + kKey + "' and '" + kKeyNext + "')"},
      {{"X"}, "999999999999999999", {1}, true, 0, " and (X in (999999999999999999))"},  // 18 digits: still integer
      {{"X"}, "1234567890.12345,0.5000000", {1}, true, 0, " and (X in (1234567890.12345, 0.5))"},
      {{"X"}, "1234567890.123456", {1}, true, 0, " and (X in ('1234567890.123456'))"},
      {{"X"}, String(400, '9'), {1}, true, -1, " and (X in ('" + String(400, '9') + "'))"},
      {{"X"}, "", {1}, true, 3, ""},
      {{"X"}, "   ", {1}, true, 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterInterval(c.cols, c.text, c.kinds, c.conj, c.type), c.want) << c.text;
}

TEST(FilterInterval, HostileOrMalformedTextIsRefusedNamingTheColumn) {
  // Besides pasted SQL the list has slips of the grammar: "1-" lacks an end, "-5" lacks a start
  // since the hyphen marks a range and not a sign, and "1-2-3" has a bound too many. The long run
  // of nines does not fit a 64-bit integer.
  const char* hostile[] = {
      "1 or 1=1", "1) or (1=1", "1;drop table ESTAB",    "1'--", "'", "1-", "-5", "1-2-3", "5/*x*/",
      "1,,x",     "1 2",        "9999999999999999999999"};
  for (const char* h : hostile) {
    try {
      FilterInterval(std::vector<String>{"L.CODIGOESTAB"}, h, {1}, true, 3);
      // Reached only when FilterInterval returned normally; ADD_FAILURE records it and lets the
      // loop go on to the next text.
      ADD_FAILURE() << "accepted: " << h;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Lista ou intervalo inválido para L.CODIGOESTAB: '") + h + "'");
    }
  }
  // Text items are quoted literals, so only quote-free codes get through at all.
  for (const char* h : {"A';delete from T;--", "x%", "a_b", "A\"B"})
    EXPECT_THROW(FilterInterval(std::vector<String>{"C"}, h, {1}, true, 1), Exception) << h;
  // Accented letters are accepted in text items, unlike the "%" and "_" of the loop above, which
  // would act as wildcards in a like pattern.
  EXPECT_EQ(FilterInterval(std::vector<String>{"C"}, "SÃO", {1}, true, 1), " and (C in ('SÃO'))");
  // The column name goes into the SQL unquoted, so it is checked too; the list "1" is valid, which
  // leaves the name as the cause.
  EXPECT_THROW(FilterInterval(std::vector<String>{"C; drop table T"}, "1", {1}, true, 3), Exception);
  String huge(400, '9');  // beyond the largest double
  try {
    FilterInterval(std::vector<String>{"V"}, huge, {1}, true, ftFloat);
    ADD_FAILURE() << "accepted a number past the largest double";
  } catch (const Exception& e) {
    // The message quotes the value cut short.
    EXPECT_EQ(e.Message(), "Lista ou intervalo inválido para V: '" + String(59, '9') + "…'");
  }
  // A single item of 100000 digits must also end in an ordinary Exception.
  String longText(100000, '1');
  EXPECT_THROW(FilterInterval(std::vector<String>{"C"}, longText, {1}, true, 3), Exception);
}

TEST(CheckInInclusion, SameGrammarInMemory) {
  EXPECT_TRUE(CheckInInclusion(3, "1,3,5-9"));
  EXPECT_TRUE(CheckInInclusion(7, "1,3,5-9"));
  // A value given as text is still compared as a number when the list is numeric: "9" falls inside
  // 5-9.
  EXPECT_TRUE(CheckInInclusion(String("9"), "1;3;5-9"));
  EXPECT_FALSE(CheckInInclusion(4, "1,3,5-9"));
  EXPECT_FALSE(CheckInInclusion(10, "1,3,5-9"));
  EXPECT_FALSE(CheckInInclusion(Null, "1,3"));
  // An empty list contains no value here, whereas FilterInterval turns it into no condition at
  // all, which lets all rows through.
  EXPECT_FALSE(CheckInInclusion(1, ""));
  // The argument 2 compares leading characters: "01019000" is cut to "0101", which lies within
  // 0101-0199.
  EXPECT_TRUE(CheckInInclusion(String("01019000"), "0101-0199", 2));
  EXPECT_TRUE(CheckInInclusion(String("847130"), "8471", 2));
  EXPECT_FALSE(CheckInInclusion(String("8472"), "8471", 2));
  EXPECT_TRUE(CheckInInclusion(String("B"), "A-C"));
  EXPECT_THROW(CheckInInclusion(1, "1 or 1=1"), Exception);
}

TEST(CheckInInclusion, LongCodesAndBigIntegersKeepEveryDigit) {
  EXPECT_TRUE(CheckInInclusion(String(kKey), kKey));
  EXPECT_FALSE(CheckInInclusion(String(kKeyNext), kKey));
  // A range whose ends are the same key holds that key alone, so its neighbour just below must
  // fall outside.
  EXPECT_FALSE(CheckInInclusion(String(kKey), String(kKeyNext) + "-" + kKeyNext));
  EXPECT_TRUE(CheckInInclusion(String(kKeyNext), String(kKey) + "-" + kKeyNext));
  // 17-digit neighbours are one double apart only every other number: compared as integers.
  EXPECT_FALSE(CheckInInclusion(int64_t{12345678901234567}, "12345678901234566"));
  EXPECT_FALSE(CheckInInclusion(String("12345678901234567"), "12345678901234566"));
  EXPECT_TRUE(CheckInInclusion(int64_t{12345678901234567}, "12345678901234560-12345678901234567"));
  EXPECT_TRUE(CheckInInclusion(2.0, "1-3"));
  // Whole-number ends do not limit the range to whole numbers: 2.5 lies between 1 and 3.
  EXPECT_TRUE(CheckInInclusion(String("2.5"), "1-3"));
}

}  // namespace

// A coded field's list keeps the declared order and reads by code; a field without a list gives an empty one.
TEST(NutilDefinicao, CodeListOfAField) {
  TnClientDataSetMem ds;
  TFieldDef def("IndNatRet", ftString, 2, false);
  // A line break parts the entries and "=" parts code from description. The list is set before the
  // data set is created, so that the field made from this definition carries it.
  def.SetDefinicao("01=Retenção por Órgãos Federais\r\n99=Outras Retenções");
  ds.FieldDefs().Add(def);
  ds.FieldDefs().Add("Valor", ftFloat);
  ds.CreateDataSet();
  auto lista = Nutil::PegarDefinicao(ds.FieldByName("IndNatRet"));
  // ASSERT ends the test on a wrong count, so the reads by index below stay within the list.
  ASSERT_EQ(lista->Count(), 2);
  EXPECT_EQ(lista->Names(0), "01");
  EXPECT_EQ(lista->Names(1), "99");
  EXPECT_EQ(lista->Values("99"), "Outras Retenções");
  EXPECT_EQ(Nutil::PegarDefinicao(ds.FieldByName("Valor"))->Count(), 0);
  // Without a field the result is an empty list object, not a null pointer, so Count can be read
  // without a test.
  EXPECT_EQ(Nutil::PegarDefinicao(nullptr)->Count(), 0);
}

TEST(NutilPreencher, FillsOnTheLeftUpToTheWidthInCharacters) {
  EXPECT_EQ(Nutil::PreencherEsquerda("1", 2, '0'), "01");
  EXPECT_EQ(Nutil::PreencherEsquerda("", 2, '0'), "00");
  EXPECT_EQ(Nutil::PreencherEsquerda("123", 2, '0'), "123");
  // In UTF-8 "ção" takes five bytes, so a width counted in bytes would add nothing; its three
  // characters get two blanks.
  EXPECT_EQ(Nutil::PreencherEsquerda("ção", 5, ' '), "  ção");
}

// Running sums of two-decimal amounts round as written; the product reports' padding.
TEST(NutilCodes, RoundValorBcdAndPadCharLeft) {
  double soma = 0;
  // Ten additions of 0.1 give 0.9999999999999999 in doubles, and the rounding must bring back
  // exactly 1.0, hence the comparison without tolerance.
  for (int i = 0; i < 10; ++i) soma += 0.1;
  EXPECT_EQ(Nutil::RoundValorBcd(soma, 2), 1.0);
  EXPECT_EQ(Nutil::RoundValorBcd(1.005, 2), 1.01);
  EXPECT_EQ(Nutil::RoundValorBcd(-2.675, 2), -2.68);
  EXPECT_EQ(Nutil::RoundValorBcd(0.1 + 0.2, 2), 0.3);
  EXPECT_EQ(Nutil::PadCharLeft("7", 3, '0'), "007");
  EXPECT_EQ(Nutil::PadCharLeft("1234", 3, '0'), "1234");
}
