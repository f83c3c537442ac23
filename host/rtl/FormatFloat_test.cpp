// FormatFloat over every mask the reports use, the rounding boundaries, sections and literals, plus a
// randomized round-trip check of the digit layout.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "host/rtl/SysUtils.h"

namespace {

// Pins the exact text FormatFloat returns, first through tables of mask, value and expected
// output, then through masks built or drawn at random. The tables all feed one parameterized test,
// so a new case is just a new row. The later tests work out their own expectation: an exact string
// built from integer digits, a numeric tolerance after parsing the text back, or just a bound on
// its length. Their generators have fixed seeds, so a failing input comes up again on the next
// run.
struct Case {
  const char* mask;
  double value;
  const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Case. Without it a failing row would be listed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.mask << "\" " << c.value; }

class FormatFloatTable : public ::testing::TestWithParam<Case> {};

// Runs once per row of each table instantiated below; a mismatch in one row does not stop the
// others.
TEST_P(FormatFloatTable, Formats) {
  const Case& c = GetParam();
  EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected) << "mask \"" << c.mask << "\" value " << c.value;
}

// Amounts with mostly two decimals, around the points where rounding or grouping changes the
// length. For 999.995 the digits are 999995 and the cut falls on the last 5; the carry runs
// through all the nines and leaves 1 with one more integer place, hence "1.000,00".
const Case kAmounts[] = {
    {"#,##0.00", 0, "0,00"},
    {"#,##0.00", 0.5, "0,50"},
    {"#,##0.00", 12.5, "12,50"},
    {"#,##0.00", 100, "100,00"},
    {"#,##0.00", 999.99, "999,99"},
    {"#,##0.00", 1000, "1.000,00"},
    {"#,##0.00", 1234.5, "1.234,50"},
    {"#,##0.00", -1234.5, "-1.234,50"},
    {"#,##0.00", 1234567.891, "1.234.567,89"},
    {"#,##0.00", 1e9, "1.000.000.000,00"},
    {"#,##0.00", 1e9 + 0.005, "1.000.000.000,01"},
    {"#,##0.00", 12345678901.23, "12.345.678.901,23"},
    {"#,##0.00", -98765432109.87, "-98.765.432.109,87"},
    {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
    // Only 15 significant digits exist; the rest print as zeros.
    {"#,##0.00", 123456789012345.67, "123.456.789.012.346,00"},
    // Rounding: half away from zero on the 15-digit expansion, so binary near-halves round up.
    {"#,##0.00", 0.005, "0,01"},
    {"#,##0.00", -0.005, "-0,01"},
    {"#,##0.00", 0.004, "0,00"},
    {"#,##0.00", 0.0049999, "0,00"},
    {"#,##0.00", 2.675, "2,68"},
    {"#,##0.00", -2.675, "-2,68"},
    {"#,##0.00", 1.005, "1,01"},
    {"#,##0.00", 1.045, "1,05"},
    {"#,##0.00", 0.115, "0,12"},
    {"#,##0.00", 0.125, "0,13"},
    {"#,##0.00", 999.995, "1.000,00"},
    {"#,##0.00", 99999.999, "100.000,00"},
    {"#,##0.00", 1234567890.125, "1.234.567.890,13"},
    {"#,##0.00", 0.1 + 0.2, "0,30"},
    // Negative zero after rounding prints no sign.
    {"#,##0.00", -0.001, "0,00"},
    {"#,##0.00", -0.004999, "0,00"},
    {"#,##0.00", -0.0, "0,00"},
    {"##,###,##0.00", 5, "5,00"},
    {"##,###,##0.00", 1234567.891, "1.234.567,89"},
    {"##,###,##0.00", -1234.5, "-1.234,50"},
    {"########0.00", 0, "0,00"},
    {"########0.00", 1234567.891, "1234567,89"},
    {"########0.00", -12.345, "-12,35"},
    {"########0.00", 12345678901.5, "12345678901,50"},
    {"###,##0.00", 1234.5, "1.234,50"},
    {"###,##0.00", 0.07, "0,07"},
    {"###0.00", 1234.5, "1234,50"},
    {"###0.00", 0.1, "0,10"},
};
INSTANTIATE_TEST_SUITE_P(Amounts, FormatFloatTable, ::testing::ValuesIn(kAmounts));

const Case kLiterals[] = {
    // A blank between integer placeholders stays where it stands.
    {"#, ##0.00", 1234.5, "1. 234,50"},
    {"#, ##0.00", 12.5, " 12,50"},
    {"#, ##0.00", 0, " 0,00"},
    {"#, ##0.00", 1234567.5, "1.234. 567,50"},
    // The minus sign goes before the first character of the result.
    {"#, ##0.00", -12.5, "- 12,50"},
    {" (0.00)", 12.5, " (12,50)"},
    {" (0.00)", 0, " (0,00)"},
    {" (0.00)", -12.5, "- (12,50)"},
    {"#,##0.00%", 12.5, "12,50%"},
    {"#,##0.00%", 1234, "1.234,00%"},
    {"#,##0.00%", 0.125, "0,13%"},
    {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
    {"#,##0.00' kg'", 1234.5, "1.234,50 kg"},
    {"'#0'0", 5, "#05"},
    {"\"a;b\"0", 5, "a;b5"},
    {"abc", 12, "abc"},
    {"", 12.5, "12,5"},
};
INSTANTIATE_TEST_SUITE_P(Literals, FormatFloatTable, ::testing::ValuesIn(kLiterals));

// A '0' after the point forces a decimal, while a '#' prints one only as long as significant
// digits remain. So "#,##0.000###" turns 1.5 into "1,500" but 0.0001 into "0,0001". Without a '0'
// before the point no integer zero is written: 0.5 under "#,###.00" is ",50", and 0 under "#,###"
// is empty. A comma anywhere in the section turns on grouping by three, which is why
// "#,####0.0000" still groups normally.
const Case kDecimals[] = {
    {"#,##0.0000", 1.23456, "1,2346"},
    {"#,##0.0000", 1234.56789, "1.234,5679"},
    {"#,##0.0000", 0, "0,0000"},
    {"#,####0.0000", 12345.6, "12.345,6000"},
    {"#,####0.0000", 1234567.6, "1.234.567,6000"},
    {"#,####0.0000", 1.5, "1,5000"},
    {"#,##0.000", 2.0005, "2,001"},
    {"#,##0.000", 1234.5678, "1.234,568"},
    {"#,##0.000000", 0.1234567, "0,123457"},
    {"#,##0.000000", 1234, "1.234,000000"},
    {"#,##0.00000000", 1.5, "1,50000000"},
    {"#,##0.00000000", 0.000000015, "0,00000002"},
    {"#,##0.000###", 1.5, "1,500"},
    {"#,##0.000###", 1.23456789, "1,234568"},
    {"#,##0.000###", 1234.1, "1.234,100"},
    {"#,##0.000###", 0, "0,000"},
    {"#,##0.000###", 0.0001, "0,0001"},
    {"#,##0.000###", 2.1234, "2,1234"},
    {"#,###.", 1234, "1.234"},
    {"#,###.", 1234.5, "1.235"},
    {"#,###.", 0, ""},
    {"#,###.", 0.4, ""},
    {"#,###.00", 1234.5, "1.234,50"},
    {"#,###.00", 0.5, ",50"},
    {"#,###.0000", 12.34567, "12,3457"},
    {"#,###", 5102, "5.102"},
    {"#,###", 0, ""},
    {"#,###", 12, "12"},
    {"#,##0", 0, "0"},
    {"#,##0", 1234567, "1.234.567"},
    {"#,##0", 0.5, "1"},
    {"#,##0", -0.5, "-1"},
    {"#,##0", 2.5, "3"},
    {"#,##0", 0.4, "0"},
    {"#,##0", -0.4, "0"},
    {"#,##0", -1234, "-1.234"},
    {"##,###,##0", 1234567, "1.234.567"},
    {"##,###,##0", 12, "12"},
    {"#,##0.##", 1234.5, "1.234,5"},
    {"#,##0.##", 1234, "1.234"},
    {"#,##0.##", 0.004, "0"},
    {"#,##0.##", 1.999, "2"},
    {"#,##0.##", 0.01, "0,01"},
    {"#,###.##", 0, ""},
    {"#,###.##", 0.5, ",5"},
    {"#,###.##", 1234.25, "1.234,25"},
    {"#,###.##", 0.001, ""},
    {"#0.##", 6, "6"},
    {"#0.##", 7.5, "7,5"},
    {"#0.##", 0, "0"},
    {"#0.##", 7.125, "7,13"},
    {"#0.##", -7.5, "-7,5"},
    {"#0.0#", 6, "6,0"},
    {"#0.0#", 6.25, "6,25"},
    {"#0.0#", 6.2, "6,2"},
    {"#0.0#", 0, "0,0"},
    {"#0.00", 3.14159, "3,14"},
    {"#0.00", 1234.5, "1234,50"},
    {"#0.00000", 1.5, "1,50000"},
    {"0.00", 0.5, "0,50"},
    {"0.00", -0.5, "-0,50"},
    {"0.00", 1234.5, "1234,50"},
    {"0.0000", 0.00005, "0,0001"},
    {"0.0000", 12.3456789, "12,3457"},
    {"0.00000000", 1e-8, "0,00000001"},
    {"0.00000000", 0.123456789, "0,12345679"},
    {".00", 0.5, ",50"},
    {".00", 12.5, "12,50"},
    {".00", 0, ",00"},
    {".00", -0.25, "-,25"},
};
INSTANTIATE_TEST_SUITE_P(Decimals, FormatFloatTable, ::testing::ValuesIn(kDecimals));

// Zeros pad to a minimum width and surplus digits are never cut: "00" gives "05" for 5 and "123"
// for 123. Padding zeros take separators as well, so 5 under "0,000" is "0.005".
const Case kIntegers[] = {
    {"#0", 12.5, "13"},
    {"#0", 0, "0"},
    {"#0", 12345, "12345"},
    {"#0", -3, "-3"},
    {"00", 5, "05"},
    {"00", 0, "00"},
    {"00", 12, "12"},
    {"00", 123, "123"},
    {"00", -5, "-05"},
    {"000", 7, "007"},
    {"0000", 12, "0012"},
    {"0000", 12345, "12345"},
    {"0000", 1, "0001"},
    {"00000", 1, "00001"},
    {"000000", 42, "000042"},
    {"00000000", 1, "00000001"},
    {"000000000", 123, "000000123"},
    {"000000000", 1234567890, "1234567890"},
    {"0,000", 5, "0.005"},
    {"0,000", 1234567, "1.234.567"},
};
INSTANTIATE_TEST_SUITE_P(Integers, FormatFloatTable, ::testing::ValuesIn(kIntegers));

// A negative section supplies its own sign or brackets, so no minus is added. An empty section
// falls back to the first one, and there the minus returns: -1 under "0.00;;zero" gives "-1,00".
const Case kSections[] = {
    {"0.00;(0.00)", 12.5, "12,50"},
    {"0.00;(0.00)", -12.5, "(12,50)"},
    // The section is chosen on the value before rounding.
    {"0.00;(0.00)", -0.001, "(0,00)"},
    {"0.00;(0.00);zero", 0, "zero"},
    {"0.00;(0.00);zero", 0.001, "0,00"},
    {"0.00;;zero", -1, "-1,00"},
    {"0.00;(0.00);", 0, "0,00"},
    {"#,##0.00;-#,##0.00", -1234.5, "-1.234,50"},
};
INSTANTIATE_TEST_SUITE_P(Sections, FormatFloatTable, ::testing::ValuesIn(kSections));

// Every "#,##0." + n zeros and "#,###." + n zeros that the reports build at run time.
TEST(FormatFloat, BuiltDecimalMasks) {
  for (int n = 0; n <= 8; ++n) {
    String zeros(static_cast<size_t>(n), '0');
    // With no zeros the mask ends in a bare point, which prints nothing, because the separator is
    // written only together with the first decimal.
    String frac = n == 0 ? "" : "," + zeros;
    EXPECT_EQ(FormatFloat("#,##0." + zeros, 1234), "1.234" + frac) << n;
    EXPECT_EQ(FormatFloat("#,###." + zeros, 1234), "1.234" + frac) << n;
    EXPECT_EQ(FormatFloat("#,##0." + zeros, 0), "0" + frac) << n;
    // "#,###" has no integer zero, so 0 leaves just the decimals: ",00" for two zeros and an empty
    // string for none.
    EXPECT_EQ(FormatFloat("#,###." + zeros, 0), frac) << n;
  }
}

// Such values have no digits to lay out, so they bypass the mask and its decimals entirely.
TEST(FormatFloat, NotFiniteFallsBackToPlainText) {
  EXPECT_EQ(FormatFloat("#,##0.00", NAN), "NAN");
  EXPECT_EQ(FormatFloat("#,##0.00", INFINITY), "INF");
}

// Integers of cents scaled down must come back digit for digit through every grouping and decimal mask.
TEST(FormatFloat, RandomAmountsRoundTrip) {
  std::mt19937_64 rng(20240305);
  for (int iter = 0; iter < 20000; ++iter) {
    int n = static_cast<int>(rng() % 7);
    // k stays below 10^14, within the 15 significant digits FormatFloat works with, so no digit
    // may be lost. The random shift spreads the sizes, since plain draws would nearly all be huge.
    int64_t k = static_cast<int64_t>(rng() % 100000000000000ULL) >> (rng() % 40);
    bool neg = rng() % 3 == 0;
    double v = static_cast<double>(k) / std::pow(10.0, n);
    if (neg) v = -v;
    String digits = std::to_string(k);
    // Pads so that at least one digit remains before the comma: k = 5 with n = 2 becomes "005",
    // split into "0" and "05".
    if (static_cast<int>(digits.size()) <= n) digits.insert(0, static_cast<size_t>(n + 1) - digits.size(), '0');
    String intPart = digits.substr(0, digits.size() - static_cast<size_t>(n));
    String grouped;
    for (size_t i = 0; i < intPart.size(); ++i) {
      // A separator goes wherever the digits still to come are a multiple of three, so "1234567"
      // becomes "1.234.567".
      if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += '.';
      grouped += intPart[i];
    }
    // When k is 0 the negated value is -0.0, which prints without a sign.
    String expected = (neg && k != 0 ? "-" : "") + grouped;
    if (n > 0) expected += "," + digits.substr(digits.size() - static_cast<size_t>(n));
    String mask = "#,##0" + (n > 0 ? "." + String(static_cast<size_t>(n), '0') : String());
    ASSERT_EQ(FormatFloat(mask, v), expected) << mask << " " << k;
  }
}

// Random masks of the table on random values never crash and read back within half a unit of the
// last decimal (checked against a long double reference).
TEST(FormatFloat, RandomMasksReadBack) {
  // Each of these masks has a '0' before the point, so the text holds at least one digit and can
  // be parsed. One like "#,###" would turn 0.4 into an empty string and fail the parse.
  const char* masks[] = {"#,##0.00",     "##,###,##0.00",
                         "########0.00", "###,##0.00",
                         "###0.00",      "#,##0.0000",
                         "#,####0.0000", "#,##0.000",
                         "#,##0.000000", "#,##0.00000000",
                         "#,##0.000###", "#,##0",
                         "##,###,##0",   "#,##0.##",
                         "#0.##",        "#0.0#",
                         "#0.00",        "#0.00000",
                         "0.00",         "0.0000",
                         "0.00000000",   "#0",
                         "00",           "0000"};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  for (int iter = 0; iter < 50000; ++iter) {
    const char* mask = masks[rng() % std::size(masks)];
    double v = mantissa(rng) * std::pow(10.0, static_cast<int>(rng() % 12));
    String out = FormatFloat(mask, v);
    String plain;
    // Dots here are only thousands separators; dropping them leaves the decimal comma for
    // TryStrToFloat.
    for (char c : out)
      if (c != '.') plain += c;
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(plain, back)) << mask << " " << v << " -> " << out;
    String m(mask);
    size_t point = m.find('.');
    // Counting characters works because only placeholders follow the point in these masks; '#'
    // counts too, so "#,##0.000###" has 6.
    int decimals = point == String::npos ? 0 : static_cast<int>(m.size() - point - 1);
    // The first term is the rounding to the mask's decimals, 0.005 for two. The second allows for
    // the cut to 15 significant digits, which outweighs it for large values under masks with many
    // decimals.
    long double tolerance = 0.5L * std::pow(10.0L, -decimals) + std::fabs(static_cast<long double>(v)) * 1e-14L;
    ASSERT_LE(std::fabs(static_cast<long double>(back) - static_cast<long double>(v)), tolerance)
        << mask << " " << v << " -> " << out;
  }
}

// Masks of arbitrary bytes: no crash, no runaway output.
TEST(FormatFloat, ArbitraryMasksAreSafe) {
  std::mt19937 rng(11);
  // Holds the characters a mask gives meaning to, plus plain literals, so unclosed quotes,
  // repeated points and surplus sections turn up.
  const char alphabet[] = "#0.,;'\" %()E+-abc";
  for (int iter = 0; iter < 20000; ++iter) {
    String mask;
    int len = static_cast<int>(rng() % 16);
    // The - 1 keeps the array's terminating zero out of the draw.
    for (int i = 0; i < len; ++i) mask += alphabet[rng() % (sizeof alphabet - 1)];
    // Spans about -2.0 to 2.3 million, so both signs occur and integer parts often outgrow the
    // placeholders.
    double v = (static_cast<double>(rng()) - 2e9) / 997.0;
    String out = FormatFloat(mask, v);
    // The margin of 40 leaves room for a sign, digits beyond the placeholders and their
    // separators, and for the plain number an empty section prints.
    ASSERT_LT(out.size(), mask.size() + 40) << mask;
  }
}

}  // namespace
