// TDateTime: the zero date, calendar arithmetic and month ends, text parsing with its errors, the
// pt-BR FormatDateTime tokens and the ISO forms bound to SQL.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "host/rtl/DateUtils.h"

namespace {

// Throws on an impossible date, so a mistyped test date can't pass unnoticed.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
// A plain sum is right only from day zero on; before it the time would have to be subtracted, as
// Compose does.
TDateTime DT(int y, int m, int d, int h, int n, int s = 0, int z = 0) {
  return EncodeDate(y, m, d).Value + EncodeTime(h, n, s, z).Value;
}

TEST(Dates, ZeroDate) {
  EXPECT_EQ(DateToStr(0), "30/12/1899");
  EXPECT_EQ(YearOf(0), 1899);
  EXPECT_EQ(MonthOf(0), 12);
  EXPECT_EQ(DayOf(0), 30);
  EXPECT_EQ(D(1899, 12, 30).Value, 0);
  EXPECT_EQ(D(1900, 1, 1).Value, 2);
  // Worked through the era formula: 19787 days since 01/01/1970 plus 25569.
  EXPECT_EQ(D(2024, 3, 5).Value, 45356);
  EXPECT_EQ(DayOfWeek(0), 7);  // a Saturday
  EXPECT_EQ(DayOfWeek(D(2024, 3, 5)), 3);
  // Crosses zero, where the remainders and the era division have to cope with negative numbers.
  EXPECT_EQ(DateToStr(-1), "29/12/1899");
}

TEST(Dates, EncodeDecodeRoundTripOverCenturies) {
  // Starts at 01/01/0001, the lowest date TryEncodeDate accepts, and ends shortly before year
  // 9999. The step of 37 spreads the samples over different months and days.
  for (int serial = -693593; serial <= 2900000; serial += 37) {
    int y, m, d;
    DecodeDate(serial, y, m, d);
    EXPECT_EQ(EncodeDate(y, m, d).Value, serial);
  }
  TDateTime out;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, out));
  EXPECT_FALSE(TryEncodeDate(2024, 4, 31, out));
  // Year 0 is refused although the civil conversion could compute it.
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
  EXPECT_THROW(EncodeDate(2024, 2, 30), EConvertError);
  // Hour 24 isn't another way to write midnight; the highest hour is 23.
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(Dates, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_TRUE(IsLeapYear(2000));
  // 1900 is divisible by 100 but not by 400, unlike 2000.
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2024, 4), 30);
  EXPECT_EQ(DaysInMonth(2024, 12), 31);
}

TEST(Dates, TimeDecodesToTheMillisecond) {
  int h, n, s, z;
  DecodeTime(DT(2024, 3, 5, 23, 59, 59, 999), h, n, s, z);
  // Packs the four fields into one number, so a single comparison covers them all.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 23 * 10000000 + 59 * 100000 + 59 * 1000 + 999);
  // Every millisecond of a day survives the trip through a double.
  for (int ms = 0; ms < 86400000; ms += 7919) {
    // The step of 7919 ms samples about 10,900 instants across the day. Each is added to a large
    // day number, which leaves fewer bits for the time than a bare fraction would have.
    TDateTime t = D(2024, 1, 1).Value + EncodeTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000).Value;
    DecodeTime(t, h, n, s, z);
    ASSERT_EQ(((h * 60 + n) * 60 + s) * 1000 + z, ms);
    ASSERT_EQ(DayOf(t), 1);
  }
  // A value a hair below midnight is midnight of the next day.
  TDateTime almost = D(2024, 1, 2).Value - 1e-10;
  // 1e-10 of a day is 8.64 microseconds, too little to survive rounding to the millisecond, so
  // Split carries into the next day.
  EXPECT_EQ(DateToStr(almost), "02/01/2024");
  EXPECT_EQ(DateOf(almost).Value, D(2024, 1, 2).Value);
}

TEST(Dates, MonthAndYearBoundaries) {
  TDateTime end = EndOfTheMonth(D(2024, 2, 10));
  EXPECT_EQ(DateTimeToISO(end), "2024-02-29 23:59:59.999");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", end), "29/02/2024 23:59:59.999");
  EXPECT_EQ(DateTimeToISO(EndOfTheMonth(D(2023, 2, 1))), "2023-02-28 23:59:59.999");
  EXPECT_EQ(DateTimeToISO(EndOfTheMonth(D(2024, 12, 31))), "2024-12-31 23:59:59.999");
  EXPECT_EQ(DateTimeToISO(EndOfTheMonth(0)), "1899-12-31 23:59:59.999");
  EXPECT_EQ(DateToStr(StartOfTheMonth(DT(2024, 7, 19, 10, 0))), "01/07/2024");
  // The time has to be gone as well; DateToStr in the check before would not show a leftover.
  EXPECT_EQ(StartOfTheMonth(DT(2024, 7, 19, 10, 0)).Value, D(2024, 7, 1).Value);
  EXPECT_EQ(StartOfTheYear(D(2024, 7, 19)).Value, D(2024, 1, 1).Value);
  EXPECT_EQ(DateTimeToISO(EndOfTheYear(D(2024, 7, 19))), "2024-12-31 23:59:59.999");
  // The month end of a month end is itself.
  EXPECT_EQ(EndOfTheMonth(end).Value, end.Value);
  EXPECT_LT(D(2024, 2, 29).Value, end.Value);
  // The last millisecond must stay below the next month's first instant, or a range ending there
  // would take in the next day.
  EXPECT_LT(end.Value, D(2024, 3, 1).Value);
}

TEST(Dates, IncMonthClampsTheDay) {
  // Covers leap and common Februaries, steps backwards and changes of year. 31/12/2024 plus 2 is
  // 24288 + 11 + 2 = 24301 months, year 2025 with remainder 1, so February with its 28 days.
  struct {
    TDateTime from;
    int n;
    const char* expected;
  } cases[] = {
      {D(2024, 1, 31), 1, "29/02/2024"},  {D(2023, 1, 31), 1, "28/02/2023"},   {D(2024, 3, 31), -1, "29/02/2024"},
      {D(2024, 1, 15), 12, "15/01/2025"}, {D(2024, 1, 15), -13, "15/12/2022"}, {D(2024, 12, 31), 2, "28/02/2025"},
      {D(2024, 5, 31), 0, "31/05/2024"},  {D(2024, 8, 31), -6, "29/02/2024"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateToStr(IncMonth(c.from, c.n)), c.expected) << c.n;
  // Clamping changes the day only; the time goes through Split and Compose unchanged.
  EXPECT_EQ(DateTimeToISO(IncMonth(DT(2024, 1, 31, 23, 59, 59, 999), 1)), "2024-02-29 23:59:59.999");
  EXPECT_EQ(DateToStr(IncYear(D(2024, 2, 29))), "28/02/2025");
  // Four years on there is a 29 February again, so nothing is clamped.
  EXPECT_EQ(DateToStr(IncYear(D(2024, 2, 29), 4)), "29/02/2028");
  EXPECT_EQ(DateToStr(IncDay(D(2024, 2, 28), 2)), "01/03/2024");
  EXPECT_EQ(DateToStr(IncDay(D(2024, 1, 1), -1)), "31/12/2023");
  // 2024 has 366 days, so its first and last day are 365 apart.
  EXPECT_EQ(DaysBetween(D(2024, 1, 1), D(2024, 12, 31)), 365);
  // A day and a half counts as one, with the later date given first.
  EXPECT_EQ(DaysBetween(DT(2024, 1, 2, 12, 0), D(2024, 1, 1)), 1);
}

TEST(Dates, DateToStrAndDateTimeToStr) {
  EXPECT_EQ(DateToStr(D(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(DateToStr(DT(2024, 3, 5, 18, 30)), "05/03/2024");
  EXPECT_EQ(DateTimeToStr(DT(2024, 3, 5, 18, 30, 5)), "05/03/2024 18:30:05");
  EXPECT_EQ(DateTimeToStr(D(2024, 3, 5)), "05/03/2024");
}

TEST(Dates, FormatDateTimeTokens) {
  // Day, month, hour, minute, second and millisecond all differ, so a token that prints the wrong
  // field shows up. The single digits also tell padded forms from unpadded ones.
  TDateTime d = DT(2024, 3, 5, 8, 7, 6, 45);
  struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"dd/mm", "05/03"},
      {"dd / mm", "05 / 03"},
      {"dd/mm/yyyy", "05/03/2024"},
      {"DD/MM/YYYY", "05/03/2024"},
      {"mm/yyyy", "03/2024"},
      {"MM/YYYY", "03/2024"},
      {"yyyy", "2024"},
      {"YYYY", "2024"},
      {"yy", "24"},
      {"dd", "05"},
      {"d", "5"},
      {"m", "3"},
      {"mmmm", "março"},
      {"MMMM", "março"},
      {"mmm", "mar"},
      {" d \"de\" mmmm \"de\" yyyy", " 5 de março de 2024"},
      {"d 'de' mmmm 'de' yyyy", "5 de março de 2024"},
      {"hh:nn:ss", "08:07:06"},
      {"hh:nn:ss.zzz", "08:07:06.045"},
      {"h:n:s", "8:7:6"},
      {"hh:mm", "08:07"},  // m after an hour is minutes
      {"dddd", "terça-feira"},
      {"ddd", "ter"},
      {"ddddd", "05/03/2024"},
      {"\"Competência: \"mm/yyyy", "Competência: 03/2024"},
      {"'unterminated", "unterminated"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, d), c.expected) << c.pattern;
  // Written out again rather than taken from the tables in the implementation, so a change to a
  // name there is caught.
  const char* months[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                          "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  const char* shortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(FormatDateTime("mmmm", D(2024, m, 1)), months[m - 1]);
    EXPECT_EQ(FormatDateTime("mmm", D(2024, m, 1)), shortMonths[m - 1]);
  }
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", 0), "30/12/1899");
  // The year is padded to four digits even in the first century.
  EXPECT_EQ(FormatDateTime("yyyy", D(33, 1, 1)), "0033");
}

TEST(Dates, StrToDateAcceptedForms) {
  // The two-digit rows rest on the sliding window of ExpandYear: 99 reads as 1999 as long as 1999
  // lies within the fifty years before the current one. The timed rows show that StrToDate keeps
  // the time.
  struct {
    const char* text;
    const char* iso;
  } cases[] = {
      {"05/03/2024", "2024-03-05"},
      {"5/3/2024", "2024-03-05"},
      {" 05/03/2024 ", "2024-03-05"},
      {"5/3/24", "2024-03-05"},
      {"31/12/99", "1999-12-31"},
      {"01/01/00", "2000-01-01"},
      {"29/02/2024", "2024-02-29"},
      {"30/12/1899", "1899-12-30"},
      {"05/03/2024 10:30", "2024-03-05 10:30:00.000"},
      {"05/03/2024 10:30:15", "2024-03-05 10:30:15.000"},
      {"05/03/2024 23:59:59.999", "2024-03-05 23:59:59.999"},
      {"05/03/2024 23:59:59.5", "2024-03-05 23:59:59.500"},
  };
  for (const auto& c : cases) {
    TDateTime d;
    ASSERT_TRUE(TryStrToDate(c.text, d)) << c.text;
    EXPECT_EQ(DateTimeToISO(d), c.iso) << c.text;
    EXPECT_EQ(DateTimeToISO(StrToDate(c.text)), c.iso);
    EXPECT_EQ(DateTimeToISO(StrToDateTime(c.text)), c.iso);
  }
  // Without a year the current year is meant.
  EXPECT_EQ(YearOf(StrToDate("05/03")), YearOf(Date()));
}

TEST(Dates, StrToDateRejectsBadText) {
  // Some rows fail for less obvious reasons: "2024-03-05" has a third digit where a day of two is
  // expected, "05/03/2024 10" lacks the minutes, and "05/03/202" has a three-digit year. In the
  // last row the double blank is fine and the trailing x is not.
  const char* bad[] = {"",
                       "   ",
                       "abc",
                       "32/01/2024",
                       "29/02/2023",
                       "00/01/2024",
                       "01/13/2024",
                       "2024-03-05",
                       "05-03-2024",
                       "05/03/2024x",
                       "05/03/2024 25:00",
                       "05/03/2024 10",
                       "05/03/2024 10:60",
                       "05/03/202",
                       "5/3/12345",
                       "05.03.2024",
                       "/03/2024",
                       "05/03/2024  10:30 x"};
  for (const char* s : bad) {
    TDateTime d;
    EXPECT_FALSE(TryStrToDate(s, d)) << s;
    EXPECT_EQ(StrToDateDef(s, 0).Value, 0) << s;
    // A second default next to 0 shows that the caller's value comes back and not a fixed one.
    EXPECT_EQ(StrToDateDef(s, 45000).Value, 45000) << s;
    EXPECT_EQ(StrToDateTimeDef(s, 7).Value, 7) << s;
    try {
      StrToDate(s);
      // Reached only when nothing was thrown; without it the test would pass silently.
      ADD_FAILURE() << "no error for '" << s << "'";
    } catch (const EConvertError& e) {
      // The text appears untrimmed, so the row of three blanks is quoted with its blanks.
      EXPECT_EQ(e.Message(), "'" + String(s) + "' is not a valid date");
    }
    EXPECT_THROW(StrToDateTime(s), EConvertError) << s;
  }
}

TEST(Dates, StrToDateTimeReadsTimeOnly) {
  // A time alone belongs to day zero, hence the date 30/12/1899.
  EXPECT_EQ(DateTimeToISO(StrToDateTime("10:30")), "1899-12-30 10:30:00.000");
  TDateTime d;
  // The date-only reader refuses the same text, which is the one difference between the two.
  EXPECT_FALSE(TryStrToDate("10:30", d));
}

TEST(Dates, TwoDigitYearsUseAWindowOfFifty) {
  int now = YearOf(Date());
  // Goes through all hundred endings. The window from now - 50 up to but not including now + 50
  // holds a hundred years, so each ending fits exactly one of them.
  for (int yy = 0; yy < 100; ++yy) {
    char text[16];
    std::snprintf(text, sizeof text, "01/06/%02d", yy);
    int year = YearOf(StrToDate(text));
    EXPECT_EQ(year % 100, yy);
    EXPECT_GE(year, now - 50) << text;
    EXPECT_LT(year, now + 50) << text;
  }
}

TEST(Dates, IsoForms) {
  EXPECT_EQ(DateToISO(D(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(DateToISO(DT(2024, 3, 5, 10, 0)), "2024-03-05");
  EXPECT_EQ(DateTimeToISO(D(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(DateTimeToISO(DT(2024, 3, 5, 10, 0, 0, 1)), "2024-03-05 10:00:00.001");
  EXPECT_EQ(DateToISO(0), "1899-12-30");
  // Digits beyond the millisecond are rounded, so .1234 becomes .123. 23:59:59.9999 would round to
  // midnight and is held at .999 to keep its date. A closing Z leaves the time as written.
  struct {
    const char* text;
    const char* iso;
  } cases[] = {
      {"2024-03-05", "2024-03-05"},
      {"2024-03-05 10:30", "2024-03-05 10:30:00.000"},
      {"2024-03-05T10:30:15", "2024-03-05 10:30:15.000"},
      {"2024-02-29 23:59:59.999", "2024-02-29 23:59:59.999"},
      {"2024-02-29 23:59:59.999000", "2024-02-29 23:59:59.999"},
      {"2024-02-29 23:59:59.9999", "2024-02-29 23:59:59.999"},
      {"2024-03-05 10:30:15.1234", "2024-03-05 10:30:15.123"},
      {"2024-03-05 10:30:15Z", "2024-03-05 10:30:15.000"},
  };
  for (const auto& c : cases) {
    TDateTime d;
    ASSERT_TRUE(TryISOToDateTime(c.text, d)) << c.text;
    EXPECT_EQ(DateTimeToISO(d), c.iso) << c.text;
  }
  // "2024-3-5x" fails on the x, not on its one-digit month and day. A point needs at least one
  // digit after it, and an offset such as +03 isn't read.
  const char* bad[] = {"",           "2024-3-5x",           "2024-02-30",
                       "05/03/2024", "2024-03-05 25:00",    "2024-03-05 10:30:15.",
                       "24-03-05",   "2024-03-05 10:30 +03"};
  for (const char* s : bad) {
    TDateTime d;
    EXPECT_FALSE(TryISOToDateTime(s, d)) << s;
  }
  // Random instants survive text and back.
  std::mt19937 rng(5);
  for (int i = 0; i < 5000; ++i) {
    int64_t ms = static_cast<int64_t>(rng() % 86400000u);
    // Days stop at 28 so that each one exists in every month, and years from 1900 on keep the day
    // number positive, where adding the time is right. C++ leaves open the order in which the
    // three arguments draw their numbers, so the dates may differ between compilers; the checks
    // hold for any of them.
    TDateTime t =
        D(1900 + static_cast<int>(rng() % 200), 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28))
            .Value +
        static_cast<double>(ms) / 86400000.0;
    TDateTime back;
    ASSERT_TRUE(TryISOToDateTime(DateTimeToISO(t), back));
    ASSERT_EQ(DateTimeToISO(back), DateTimeToISO(t));
    // 1e-9 of a day is about 86 microseconds, so the tolerance is far finer than the millisecond
    // kept in the text.
    ASSERT_LT(std::fabs(back.Value - t.Value), 1e-9);
  }
}

TEST(Dates, NowAndDate) {
  TDateTime now = Now();
  TDateTime today = Date();
  // Date has to be a whole number, since a leftover time would upset comparisons with encoded
  // dates.
  EXPECT_EQ(today.Value, std::floor(today.Value));
  EXPECT_GE(now.Value, today.Value);
  EXPECT_LT(now.Value - today.Value, 1.0001);
  EXPECT_GT(YearOf(today), 2020);
}

}  // namespace
