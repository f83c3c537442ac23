// String functions: positions and lengths in code points, trimming, replacing, the ASCII-only and
// accent-aware case functions, and the case-insensitive host names.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/rtl/SysUtils.h"

namespace {

// These tests pin down the runtime's string functions by comparing literal results, and each one
// stands alone with no shared fixture or order of calls. Tables of cases run through a loop, and a
// failure prints its input. Many inputs hold accented letters because those take two bytes in
// UTF-8: "Período" is 8 bytes but 7 characters, so code that counted bytes would fail.
TEST(Strings, LengthCountsCodePoints) {
  EXPECT_EQ(Length(""), 0);
  EXPECT_EQ(Length("abc"), 3);
  EXPECT_EQ(Length("Período"), 7);
  EXPECT_EQ(Length("ÇÃO"), 3);
  EXPECT_EQ(Length("P E R Í O D O    S E M    M O V I M E N T O"), 43);
  EXPECT_EQ(Length("R E G I S T R O   D E   S A Í D A S"), 35);
  EXPECT_EQ(Length("€"), 1);
  EXPECT_EQ(Length("ICMS\r\nIPI"), 9);
}

// An index below 1 moves to 1 without shortening the count, so index -5 with count 2 still gives
// "Pe". A count that runs past the end stops there, and a start past the end or a count of zero or
// less gives an empty string.
TEST(Strings, CopyIsClampedAndCountsCodePoints) {
  struct {
    const char* s;
    int index, count;
    const char* expected;
  } cases[] = {
      {"Período", 1, 4, "Perí"},  {"Período", 4, 2, "ío"},   {"Período", 0, 3, "Per"},
      {"Período", -5, 2, "Pe"},   {"Período", 6, 100, "do"}, {"Período", 8, 1, ""},
      {"Período", 3, 0, ""},      {"Período", 3, -1, ""},    {"", 1, 5, ""},
      {"São Paulo", 1, 3, "São"}, {"ação", 3, 2, "ão"},      {"abc", 2, 1, "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Copy(c.s, c.index, c.count), c.expected) << c.s << " " << c.index;
}

TEST(Strings, PosCountsCodePoints) {
  EXPECT_EQ(Pos("d", "Período"), 6);
  EXPECT_EQ(Pos("í", "Período"), 4);
  EXPECT_EQ(Pos("x", "Período"), 0);
  // An empty pattern counts as absent here, whereas AnsiContainsText below accepts an empty
  // pattern as contained.
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("abc", "abc"), 1);
  EXPECT_EQ(Pos("STRLEN(", "SELECT STRLEN(X)"), 8);
  // Case-sensitive.
  EXPECT_EQ(Pos("A", "abc"), 0);
}

TEST(Strings, Trim) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
  // Non-breaking and accented characters are not blanks.
  EXPECT_EQ(Trim(" Às "), "Às");
}

TEST(Strings, StringOfChar) {
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', 0), "");
  EXPECT_EQ(StringOfChar('-', -2), "");
  // A two-byte letter does not fit in a char, so this call goes through the overload that takes a
  // String.
  EXPECT_EQ(StringOfChar("í", 3), "ííí");
  EXPECT_EQ(Length(StringOfChar("═", 10)), 10);
}

TEST(Strings, StringReplace) {
  struct {
    const char* s;
    const char* from;
    const char* to;
    int flags;
    const char* expected;
  } cases[] = {
      {"select * from temp", "temp", "temp_clone", rfReplaceAll, "select * from temp_clone"},
      {"STRLEN(a) + STRLEN(b)", "STRLEN(", "LENGTH(", rfReplaceAll, "LENGTH(a) + LENGTH(b)"},
      {"a;b;c", ";", ", ", rfReplaceAll, "a, b, c"},
      {"1.234.567", ".", "", rfReplaceAll, "1234567"},
      {"a;b;c", ";", ", ", 0, "a, b;c"},
      {"Temp temp TEMP", "temp", "x", rfReplaceAll, "Temp x TEMP"},
      {"Temp temp TEMP", "temp", "x", rfReplaceAll | rfIgnoreCase, "x x x"},
      {"Temp temp TEMP", "temp", "x", rfIgnoreCase, "x temp TEMP"},
      {"AÇÃO ação", "ação", "x", rfReplaceAll | rfIgnoreCase, "x x"},
      {"aaa", "aa", "b", rfReplaceAll, "ba"},
      {"abc", "", "x", rfReplaceAll, "abc"},
      {"", "a", "x", rfReplaceAll, ""},
  };
  // The scan moves past each replacement and does not search it again: "temp" becomes
  // "temp_clone", which contains "temp" itself, and "aaa" with "aa" to "b" gives "ba". Without
  // rfReplaceAll just the first match changes, and an empty pattern leaves the text as it is.
  for (const auto& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected) << c.s;
}

TEST(Strings, UpperLowerCaseTouchAsciiOnly) {
  // The accented letter keeps its case, so the result is mixed.
  EXPECT_EQ(UpperCase("Livro de Saídas"), "LIVRO DE SAíDAS");
  EXPECT_EQ(LowerCase("LIVRO DE SAÍDAS"), "livro de saÍdas");
}

TEST(Strings, AnsiCaseFoldsAccentedLatin) {
  // ÿ (U+00FF) is a Latin-1 letter whose capital Ÿ (U+0178) lies in Latin Extended-A, so a fixed
  // offset between the cases cannot produce it.
  EXPECT_EQ(AnsiUpperCase("Livro de Saídas ção ñ ü ÿ œ ł"), "LIVRO DE SAÍDAS ÇÃO Ñ Ü Ÿ Œ Ł");
  EXPECT_EQ(AnsiLowerCase("LIVRO DE SAÍDAS ÇÃO Ñ Ü Ÿ Œ Ł"), "livro de saídas ção ñ ü ÿ œ ł");
  // ß has no single upper-case letter; signs and other scripts are left alone.
  EXPECT_EQ(AnsiUpperCase("ß × ÷ € 1"), "ß × ÷ € 1");
  // Every Latin-1 and Latin Extended-A letter goes round trip.
  String upper = "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
  // The × sign (U+00D7) sits among these capitals, exactly 32 below ÷ (U+00F7), so lowering by a
  // plain +32 would turn one sign into the other.
  EXPECT_EQ(AnsiUpperCase(AnsiLowerCase(upper)), upper);
  EXPECT_EQ(AnsiLowerCase(upper), "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ");
}

TEST(Strings, CompareText) {
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
  // When one text is a prefix of the other, the longer one sorts later.
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_TRUE(SameText("Nome", "NOME"));
  EXPECT_FALSE(SameText("ação", "AÇÃO"));  // ASCII only
  EXPECT_FALSE(SameText("abc", "abcd"));
}

// Accents only break ties. "Ágil" sorts before "Agua" because i comes before u, while "Agua" and
// "Água" have the same letters and the unaccented one goes first. Plain byte order would put
// "Água" after "Bahia", since Á starts with byte C3.
TEST(Strings, AnsiCompareTextIgnoresCaseAndSortsAccentsWithTheirLetter) {
  EXPECT_EQ(AnsiCompareText("ação", "AÇÃO"), 0);
  EXPECT_TRUE(AnsiSameText("São Paulo", "SÃO PAULO"));
  EXPECT_FALSE(AnsiSameText("Sao Paulo", "São Paulo"));
  EXPECT_NE(AnsiCompareText("e", "é"), 0);
  EXPECT_LT(AnsiCompareText("Água", "Bahia"), 0);
  EXPECT_LT(AnsiCompareText("Agua", "Água"), 0);
  EXPECT_LT(AnsiCompareText("Ágil", "Agua"), 0);
  EXPECT_LT(AnsiCompareText("Émile", "Fábio"), 0);
  EXPECT_LT(AnsiCompareText("abc", "abcd"), 0);
  EXPECT_GT(AnsiCompareText("b", "A"), 0);
}

TEST(Strings, AnsiMatchAndContainsText) {
  EXPECT_TRUE(AnsiMatchText("ação", {"x", "AÇÃO"}));
  // Case is folded but accents still have to match.
  EXPECT_FALSE(AnsiMatchText("ação", {"acao"}));
  EXPECT_TRUE(AnsiContainsText("Relação de Operações", "OPERAÇÕES"));
  EXPECT_FALSE(AnsiContainsText("Relação", "operacao"));
  EXPECT_TRUE(AnsiContainsText("abc", ""));
}

TEST(Strings, QuotedStr) {
  EXPECT_EQ(QuotedStr("abc"), "'abc'");
  EXPECT_EQ(QuotedStr("d'Ávila"), "'d''Ávila'");
  EXPECT_EQ(QuotedStr(""), "''");
  // Both quotes are doubled to four, and the enclosing pair makes six.
  EXPECT_EQ(QuotedStr("''"), "''''''");
}

// A value quoted in a message: one short line whatever the input, nothing a terminal would act on.
TEST(Strings, EchoTextEscapesAndCuts) {
  // The fields are String rather than const char* because one input holds a NUL byte, which would
  // end a C string early. The literal before "evil" is split because a hex escape takes in every
  // hex digit after it, and "e" is one. With a limit of 60, 58 letters plus "\n" shown as two
  // characters just fit, while 59 plus two would be 61, so the escape is dropped whole for "…".
  struct Case {
    String in, want;
  } cases[] = {
      {"", ""},
      {"1' or '1'='1", "1' or '1'='1"},
      {"São Paulo", "São Paulo"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {String("a\0b", 3), "a\\x00b"},
      {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
      {"\xC2\x85 \xE2\x80\xAE"
       "evil \xE2\x80\xA8",
       "\\u0085 \\u202Eevil \\u2028"},
      {"\xFF\xC3", "\\xFF\\xC3"},                               // not UTF-8; a lead byte at the end
      {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong '/', a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},             // past U+10FFFF
      {String(60, 'x'), String(60, 'x')},
      {String(61, 'x'), String(59, 'x') + "…"},
      {String(40, 'x') + "é" + String(19, 'x'), String(40, 'x') + "é" + String(19, 'x')},  // 60 characters
      {String(58, 'x') + "\n", String(58, 'x') + "\\n"},  // an escape counts what it shows
      {String(59, 'x') + "\n", String(59, 'x') + "…"},
  };
  for (const Case& c : cases) EXPECT_EQ(EchoText(c.in), c.want) << c.in;
  // A huge value costs what its first characters cost.
  EXPECT_EQ(EchoText(String(130000, '7')), String(59, '7') + "…");
  // The ellipsis counts toward the limit: three letters and "…" make four.
  EXPECT_EQ(EchoText("abcdef", 4), "abc…");
}

TEST(Strings, SameNameFoldsCase) {
  struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"pListarSubTribut", "pListarSUBTRIBUT", true},
      {"nClientDataset", "nClientDataSet", true},
      {"BaseCalculoICMS", "BaseCalculoIcms", true},
      {"pValorAutenticação", "PVALORAUTENTICAÇÃO", true},
      {"Período", "PERÍODO", true},
      {"Periodo", "Período", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"MAR2012", "Mar2012", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
    // Folded names must agree with SameName in both directions, so FoldCase results can stand in
    // for the names when they are compared.
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same) << c.a << " / " << c.b;
  }
  // Simple folding maps one character to one character, so ß stays instead of becoming "ss", while
  // the long ſ becomes s.
  EXPECT_EQ(FoldCase("ÇÃO Straße ſ"), "ção straße s");
}

// Malformed UTF-8 is carried through, never dropped or read past the end.
TEST(Strings, MalformedUtf8IsKept) {
  // C3 announces a second byte that is not there. It counts as one character of its own, so the
  // length is 2 and Copy can return it alone.
  String bad = "a\xC3";  // truncated sequence
  EXPECT_EQ(Length(bad), 2);
  EXPECT_EQ(AnsiUpperCase(bad), "A\xC3");
  EXPECT_EQ(Copy(bad, 2, 1), "\xC3");
  EXPECT_TRUE(SameName(bad, "A\xC3"));
  // 80 is a continuation byte with no lead byte before it.
  String lone = "\x80x";
  EXPECT_EQ(AnsiLowerCase(lone), lone);
}

}  // namespace
