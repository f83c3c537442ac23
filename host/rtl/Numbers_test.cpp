// Number parsing and printing: StrTo* with their errors and defaults, FloatToStr, IntToHex, Trunc,
// Round, and Format with its specifiers and malformed input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "host/rtl/SysUtils.h"

namespace {

// Checks number parsing and printing, the rounding helpers and Format, mostly against tables of
// input and expected output. The int table goes through the throwing, defaulting and trying forms
// alike, so the three cannot drift apart; for bad input in the tables the text of the error is
// compared as well as its type. FloatToStr is also read back through TryStrToFloat over random
// values. The tests share no variables, so their order does not matter.
TEST(Numbers, IntToStrAndHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  // 2^53 + 1 has no exact double, so a detour through floating point would show up here.
  EXPECT_EQ(IntToStr(9007199254740993LL), "9007199254740993");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(IntToHex(0xABCDEF, 8), "00ABCDEF");
  EXPECT_EQ(IntToHex(0x7FFF12345678ULL, 8), "7FFF12345678");
  EXPECT_EQ(IntToHex(0x7FFF12345678ULL, 16), "00007FFF12345678");
  EXPECT_EQ(IntToHex(0, 0), "0");
  EXPECT_EQ(IntToHex(255, 1), "FF");
}

TEST(Numbers, StrToIntAcceptsSignBlanksAndLeadingZeros) {
  struct {
    const char* s;
    int expected;
  } good[] = {{"1", 1},
              {" 1", 1},
              {"01", 1},
              {"1 ", 1},
              {"+7", 7},
              {"-7", -7},
              {" -0012 ", -12},
              {"$FF", 255},
              {"0x10", 16},
              {"2147483647", 2147483647},
              {"-2147483648", std::numeric_limits<int>::min()}};
  for (const auto& c : good) {
    EXPECT_EQ(StrToInt(c.s), c.expected) << c.s;
    // The default -99 is not among the expected values, so a wrongly taken default cannot pass.
    EXPECT_EQ(StrToIntDef(c.s, -99), c.expected) << c.s;
    int v = 0;
    EXPECT_TRUE(TryStrToInt(c.s, v));
    EXPECT_EQ(v, c.expected);
  }
  // Both the comma and the point are refused for integers, and the two ten-digit numbers lie one
  // past either end of int.
  const char* bad[] = {"", " ", "abc", "1a", "1,5", "1.5", "1 2", "--1", "+", "2147483648", "-2147483649", "$"};
  for (const char* s : bad) {
    EXPECT_EQ(StrToIntDef(s, -99), -99) << s;
    int v = 0;
    EXPECT_FALSE(TryStrToInt(s, v)) << s;
    // A try block instead of EXPECT_THROW, because the message is compared too.
    try {
      StrToInt(s);
      ADD_FAILURE() << "no error for '" << s << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + String(s) + "' is not a valid integer value");
    }
  }
}

TEST(Numbers, StrToInt64) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(StrToInt64(" -9223372036854775808"), std::numeric_limits<int64_t>::min());
  // One above the largest int64, so the default 5 comes back.
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
  EXPECT_EQ(StrToInt64Def("12345678901", 0), 12345678901LL);
  EXPECT_THROW(StrToInt64("x"), EConvertError);
}

TEST(Numbers, StrToFloatUsesTheDecimalComma) {
  struct {
    const char* s;
    double expected;
  } good[] = {{"12,5", 12.5},    {" 12,5 ", 12.5}, {"-0,25", -0.25}, {"+3", 3},  {"1e3", 1000},
              {"1,5E-2", 0.015}, {",5", 0.5},      {"5,", 5},        {"007", 7}, {"0", 0}};
  for (const auto& c : good) {
    EXPECT_DOUBLE_EQ(StrToFloat(c.s), c.expected) << c.s;
    EXPECT_DOUBLE_EQ(StrToFloatDef(c.s, -1), c.expected) << c.s;
  }
  // A point is refused both as decimal and as thousands mark, and inf and nan fail because the
  // parser wants a digit.
  const char* bad[] = {"", "abc", "12.5", "1.234,5", "1,2,3", "1e", "e5", "inf", "nan", ",", "-", "1 2"};
  for (const char* s : bad) {
    EXPECT_EQ(StrToFloatDef(s, -1), -1) << s;
    try {
      StrToFloat(s);
      ADD_FAILURE() << "no error for '" << s << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + String(s) + "' is not a valid floating point value");
    }
  }
}

TEST(Numbers, FloatToStrIsShortestRoundTrip) {
  struct {
    double v;
    const char* expected;
  } cases[] = {
      {3.0, "3"},           {12.5, "12,5"},
      {170001.0, "170001"}, {0, "0"},
      {-0.0, "0"},          {-12.5, "-12,5"},
      {0.1, "0,1"},         {0.1 + 0.2, "0,30000000000000004"},
      {100000, "100000"},   {1e14, "100000000000000"},
      {0.0001, "0,0001"},   {1234.5678, "1234,5678"},
      {1e15, "1E15"},       {1.5e20, "1,5E20"},
      {1e-7, "1E-7"},       {2.5e-6, "2,5E-6"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.expected) << c.v;

  std::mt19937_64 rng(3);
  for (int i = 0; i < 10000; ++i) {
    // An integer of up to 53 bits is scaled by a power of two from 2^-60 to 2^19, so the mantissa
    // is mostly full and the largest values reach the exponent notation.
    double v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 60);
    if (rng() % 2) v = -v;
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << FloatToStr(v);
    // Exact equality, not DOUBLE_EQ: the text must give back the same double. ASSERT ends the loop
    // at the first failure.
    ASSERT_EQ(back, v) << FloatToStr(v);
  }
}

TEST(Numbers, CurrToStr) {
  // Currency counts ten-thousandths, so 125000 is 12.5.
  EXPECT_EQ(CurrToStr(Currency{125000}), "12,5");
  EXPECT_EQ(CurrToStr(Currency{-5}), "-0,0005");
  EXPECT_EQ(CurrToStr(Currency{30000}), "3");
  EXPECT_EQ(CurrToStr(Currency::FromDouble(1234.56)), "1234,56");
}

TEST(Numbers, TruncAndRound) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  // The classic cut: 0.29 * 100 is 28.999999999999996.
  EXPECT_EQ(Trunc(0.29 * 100), 28);
  // Ties go to the even neighbour. 1e15 + 0.5 is exactly representable, so it is a true tie and
  // stays at the even 1e15.
  struct {
    double v;
    int64_t expected;
  } rounds[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {1e15 + 0.5, 1000000000000000}};
  for (const auto& c : rounds) EXPECT_EQ(Round(c.v), c.expected) << c.v;
  EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  EXPECT_DOUBLE_EQ(Int(-2.75), -2);
  EXPECT_THROW(Trunc(1e300), Exception);
}

TEST(Numbers, MaxMinAbs) {
  EXPECT_EQ(Max(1, 2), 2);
  // Mixed argument types are compared without cutting 2.5 to an integer.
  EXPECT_EQ(Max(1, 2.5), 2.5);
  EXPECT_EQ(Min(int64_t{5}, 3), 3);
  EXPECT_EQ(Abs(-2.5), 2.5);
  EXPECT_EQ(Abs(-3), 3);
  TDateTime a = 45000, b = 45001.5;
  // Max and Min give back a TDateTime here, which is why .Value can be read from the result.
  EXPECT_EQ(Max(a, b).Value, 45001.5);
  EXPECT_EQ(Min(a, b).Value, 45000);
}

// One Format call and its result. The malformed cases leave expected empty, since their message is
// built from fmt.
struct FormatCase {
  const char* fmt;
  std::vector<Variant> args;
  const char* expected;
};

TEST(Format, Specifiers) {
  // Width is counted in characters, so ção with width 3 gets no padding though it takes five
  // bytes. %.2f turns 2.675 into 2,68 and %.0f turns 2.5 into 3, unlike Round, which gives 2. For
  // %e the precision counts all significant digits: three give 1,23E+003.
  const FormatCase cases[] = {
      {"%s", {"abc"}, "abc"},
      {"%S", {"abc"}, "abc"},
      {"%d", {42}, "42"},
      {"%d", {int64_t{-12345678901}}, "-12345678901"},
      {"%s=%d", {"n", 3}, "n=3"},
      {"%0:s %0:s", {"x"}, "x x"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%0:d-%0:d", {7}, "7-7"},
      // After an indexed specifier the next plain one takes the following argument.
      {"%1:s %s", {"a", "b", "c"}, "b c"},
      {"[%3s]", {"ab"}, "[ ab]"},
      {"[%3s]", {""}, "[   ]"},
      {"[%3s]", {"abcd"}, "[abcd]"},
      {"[%3s]", {"ção"}, "[ção]"},
      {"[%-4s]", {"ab"}, "[ab  ]"},
      {"[%5d]", {42}, "[   42]"},
      {"[%.3d]", {7}, "[007]"},
      {"[%10.2f]", {1234.567}, "[   1234,57]"},
      {"[%10.2f]", {-0.005}, "[     -0,01]"},
      {"%.2f", {2.675}, "2,68"},
      {"%f", {1.5}, "1,50"},
      {"%.0f", {2.5}, "3"},
      {"%.2n", {1234567.891}, "1.234.567,89"},
      {"%.2f", {3}, "3,00"},
      {"%x", {255}, "FF"},
      {"%.4x", {255}, "00FF"},
      {"100%%", {}, "100%"},
      {"%s%%", {"5"}, "5%"},
      {"%s", {Null}, ""},
      {"%s", {12.5}, "12,5"},
      {"%s", {true}, "True"},
      {"%*d", {4, 7}, "   7"},
      {"no specifiers", {1}, "no specifiers"},
      {"%m", {1234.5}, "R$ 1.234,50"},
      {"%.3e", {1234.5}, "1,23E+003"},
      {"%g", {0.5}, "0,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.args), c.expected) << c.fmt;
  EXPECT_EQ(Format("%s/%s", {"a", "b"}), "a/b");
}

TEST(Format, MalformedOrIncompatibleRaises) {
  // The cases cover a specifier cut short, too few arguments, an unknown letter, an index past the
  // list and an argument of the wrong type, including 1.5 for %d.
  const FormatCase cases[] = {
      {"%", {1}, ""},      {"%s %s", {"a"}, ""}, {"%y", {1}, ""},   {"%2:s", {"a", "b"}, ""},
      {"%d", {"abc"}, ""}, {"%d", {1.5}, ""},    {"%f", {"x"}, ""}, {"%.f", {1.0}, ""},
      {"abc %", {}, ""},   {"%5", {1}, ""},      {"%-", {1}, ""},   {"%*d", {"x", 1}, ""},
  };
  for (const auto& c : cases) {
    try {
      Format(c.fmt, c.args);
      ADD_FAILURE() << "no error for " << c.fmt;
    } catch (const EConvertError& e) {
      // The message carries the whole format string, so a failure can be traced to its call.
      EXPECT_EQ(e.Message(), "Format '" + String(c.fmt) + "' invalid or incompatible with argument");
    }
  }
}

}  // namespace
