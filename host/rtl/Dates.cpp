// TDateTime: days since 30/12/1899 plus the time as a fraction. Calendar arithmetic, pt-BR text forms
// (dd/mm/yyyy, month names, two-digit year window of 50) and the ISO forms used to bind SQL.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "host/rtl/DateUtils.h"
#include "host/rtl/SysUtils.h"

namespace {

// A time of day runs from 0 to one less than this; Split and TryISOToDateTime both bring a
// rounded-up value back into that range.
constexpr int64_t kMsPerDay = 86400000;
// Day number of 30/12/1899 in the days-from-civil count (days since 01/01/1970).
constexpr int64_t kEpochShift = 25569;

// Indexed by month minus one, in lower case whatever the case of the pattern.
const char* const kLongMonths[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                     "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kShortMonths[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                      "jul", "ago", "set", "out", "nov", "dez"};
// Indexed by DayOfWeek minus one, so Sunday has to come first.
const char* const kLongDays[7] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                  "quinta-feira", "sexta-feira",   "sábado"};
const char* const kShortDays[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

// Howard Hinnant's civil calendar conversions (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year. The year then starts in March and
  // the leap day falls at its end, where it can't shift any other month.
  y -= m <= 2;
  // An era is 400 years or 146097 days. The adjustment for negative years makes the division round
  // down, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 05/03/2024: era 5, yoe 24, doy 4, doe 8770, so 730485 + 8770 - 719468 = 19787. Adding
  // kEpochShift gives 45356, the TDateTime day number.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, on the same March-based year. 19787 gives era 5, doe 8770, yoe 24, doy
// 4 and mp 0, which is day 5 of month 3 in 2024.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The divisions take out the leap days gathered so far within the era, so that dividing by 365
  // gives the right year even on the last day of a leap year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Moves January and February back into the calendar year they belong to.
  y = static_cast<int>(yy + (m <= 2));
}

// Splits a TDateTime into its day number and milliseconds of the day, rounding the fraction to the
// millisecond so that 23:59:59.999 stored as a double decodes as itself. Negative values follow
// Delphi: the day is the integer part and the fraction counts forward from it.
void Split(double v, int64_t& day, int64_t& ms) {
  double whole = std::trunc(v);
  // The fraction is taken without its sign: -1.25 is day -1 at 06:00, not six hours before that
  // day.
  double frac = std::fabs(v - whole);
  day = static_cast<int64_t>(whole);
  // A time such as 23:59:59.999 has no exact double, so truncating could lose a millisecond.
  ms = std::llround(frac * static_cast<double>(kMsPerDay));
  // Rounding can reach a full day, and a time of 24:00 must not get out to the callers.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    day += (v < 0 ? -1 : 1);
  }
}

// Inverse of Split. Below day zero the time is subtracted, so day -1 at 06:00 becomes -1.25 and
// splits back into the same pair.
double Compose(int64_t day, int64_t ms) {
  double t = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

int CurrentYear() {
  int y, m, d;
  DecodeDate(Date(), y, m, d);
  return y;
}

int ExpandYear(int y) {
  // Two-digit years fall within the 50 years before and after the current year.
  int base = CurrentYear() - 50;
  // With 2024 as the current year, base is 1974 and y first lands in the 1900s. 99 gives 1999 and
  // stays; 24 gives 1924, lies below base and moves to 2024. The result runs from base to base +
  // 99.
  y += base / 100 * 100;
  if (y < base) y += 100;
  return y;
}

// "%0*d" into out; the usual case (a small non-negative field) without printf, as every date printed comes here.
void Pad(String& out, int v, int width) {
  if (v >= 0 && width <= 10) {
    char buf[10];
    int n = 0;
    do {
      // Digits come out lowest first, so they are kept in buf and added to out in reverse. Ten
      // places hold any 32-bit int.
      buf[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    for (int k = n; k < width; ++k) out += '0';
    while (n > 0) out += buf[--n];
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  out += buf;
}

// Parser for "d/m[/y] [h:n[:s[.z]]]" and time-only texts, trimmed.
struct Cursor {
  const String& s;
  size_t i = 0;
  size_t e = 0;
  void SkipBlanks() {
    while (i < e && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  // Fails when there is no digit or when more digits follow than allowed, so "123" with a limit of
  // 2 is refused rather than read as 12. The limits in use, at most 4, also keep v from
  // overflowing.
  bool Number(int& v, int& digits, int maxDigits) {
    v = 0;
    digits = 0;
    while (i < e && s[i] >= '0' && s[i] <= '9' && digits < maxDigits) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++digits;
    }
    return digits > 0 && !(i < e && s[i] >= '0' && s[i] <= '9');
  }
  bool Accept(char c) {
    if (i < e && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
};

// Needs at least hours and minutes. It stops after the last field it knows and doesn't look at
// what follows, so the caller has to check for leftover text. The ms result is set only on
// success.
bool ParseTime(Cursor& c, int64_t& ms) {
  int h, n, sec = 0, z = 0, digits;
  if (!c.Number(h, digits, 2) || !c.Accept(':') || !c.Number(n, digits, 2)) return false;
  if (c.Accept(':')) {
    if (!c.Number(sec, digits, 2)) return false;
    if (c.Accept('.') || c.Accept(',')) {
      // The fraction is a decimal part, not a count: ".5" reads as 5 with one digit and is scaled
      // to 500 ms.
      if (!c.Number(z, digits, 3)) return false;
      while (digits < 3) z *= 10, ++digits;
    }
  }
  if (h > 23 || n > 59 || sec > 59) return false;
  ms = ((static_cast<int64_t>(h) * 60 + n) * 60 + sec) * 1000 + z;
  return true;
}

// Shared by all the StrToDate and StrToDateTime forms. The out parameter is written only when the
// whole text has been understood, so it keeps its old value on failure.
bool ParseDateTime(const String& text, bool allowTimeOnly, TDateTime& out) {
  Cursor c{text};
  c.e = text.size();
  while (c.i < c.e && static_cast<unsigned char>(text[c.i]) <= ' ') ++c.i;
  while (c.e > c.i && static_cast<unsigned char>(text[c.e - 1]) <= ' ') --c.e;
  if (c.i == c.e) return false;
  size_t start = c.i;
  int64_t ms = 0;
  // A time alone is tried first and lands on day zero. For "05/03/2024" the attempt stops at the
  // missing colon, and the position is set back to read it as a date.
  if (allowTimeOnly && ParseTime(c, ms)) {
    c.SkipBlanks();
    if (c.i == c.e) {
      out = Compose(0, ms);
      return true;
    }
  }
  c.i = start;
  int d, m, y, dd, md, yd;
  if (!c.Number(d, dd, 2) || !c.Accept(DateSeparator) || !c.Number(m, md, 2)) return false;
  if (c.Accept(DateSeparator)) {
    // Three digits are a typing slip rather than the first millennium.
    if (!c.Number(y, yd, 4) || yd == 3) return false;
    if (yd <= 2) y = ExpandYear(y);
  } else {
    // With the year left out, "29/02" is valid only when the current year is a leap year, as
    // TryEncodeDate checks below.
    y = CurrentYear();
  }
  TDateTime date;
  if (!TryEncodeDate(y, m, d, date)) return false;
  ms = 0;
  if (c.i < c.e) {
    size_t before = c.i;
    c.SkipBlanks();
    // At least one blank must part date and time, and nothing may follow the time.
    if (c.i == before || !ParseTime(c, ms) || c.i != c.e) return false;
  }
  out = Compose(static_cast<int64_t>(date.Value), ms);
  return true;
}

}  // namespace

// --- SysUtils ---

TDateTime Date() { return std::floor(Now().Value); }

TDateTime Now() {
  using namespace std::chrono;
  // Date, time and milliseconds all come from this one reading, so they can't fall on different
  // sides of midnight or of a second.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  TDateTime d = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return d.Value + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms).Value;
}

// Accepts years 1 to 9999 and real days only, and leaves the out parameter alone otherwise. The
// checks come before the casts to unsigned, which would turn a negative month or day into a huge
// one.
bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  out =
      static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochShift);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError("Invalid argument to time encode");
  // The sum peaks at 86,399,999, well within an int, so the result stays below one day.
  return static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / static_cast<double>(kMsPerDay);
}

// Uses the same Split as DecodeTime, so date and time agree: a value microseconds before midnight
// gives the next date here and 00:00 there.
void DecodeDate(TDateTime d, int& year, int& month, int& day) {
  int64_t days, ms;
  Split(d.Value, days, ms);
  CivilFromDays(days - kEpochShift, year, month, day);
}

void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec) {
  int64_t days, ms;
  Split(d.Value, days, ms);
  msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  sec = static_cast<int>(ms % 60);
  ms /= 60;
  min = static_cast<int>(ms % 60);
  hour = static_cast<int>(ms / 60);
}

String DateToStr(TDateTime d) { return FormatDateTime("dd/mm/yyyy", d); }

String DateTimeToStr(TDateTime d) {
  int64_t days, ms;
  Split(d.Value, days, ms);
  // The time is left out only at exact midnight after rounding to the millisecond; half a second
  // past midnight still prints 00:00:00.
  return FormatDateTime(ms == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", d);
}

// Walks the pattern one token at a time; a run of the same letter, in either case, is one token
// and its length picks the form. Tokens that stand for a whole date or time call this function
// again with a fixed pattern.
String FormatDateTime(const String& pattern, TDateTime d) {
  int y, mo, day, h, mi, s, z;
  DecodeDate(d, y, mo, day);
  DecodeTime(d, h, mi, s, z);
  String out;
  out.reserve(pattern.size() + 16);
  const size_t n = pattern.size();
  bool afterHour = false;  // "m" right after an hour token means minutes, as in Delphi
  size_t i = 0;
  // Moves past the whole run of the letter and returns its length. Setting bit 0x20 folds a
  // capital to lower case.
  auto run = [&](char lower) {
    size_t k = i;
    while (k < n && (pattern[k] | 0x20) == lower) ++k;
    size_t len = k - i;
    i = k;
    return static_cast<int>(len);
  };
  while (i < n) {
    char c = pattern[i];
    char lc = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    switch (lc) {
      case '"':
      case '\'': {
        size_t close = pattern.find(c, i + 1);
        // Without a closing quote, the rest of the pattern is literal text and the loop ends.
        if (close == String::npos) close = n;
        out.append(pattern, i + 1, close - i - 1);
        i = close < n ? close + 1 : n;
        break;
      }
      case 'd': {
        // One or two letters give the number, three the short day name, four the long one, five
        // the numeric date, and six or more the date in words. There "de" is quoted, since its d
        // would otherwise be read as a day.
        int len = run('d');
        if (len == 1)
          Pad(out, day, 1);
        else if (len == 2)
          Pad(out, day, 2);
        else if (len == 3)
          out += kShortDays[DayOfWeek(d) - 1];
        else if (len == 4)
          out += kLongDays[DayOfWeek(d) - 1];
        else if (len == 5)
          out += FormatDateTime("dd/mm/yyyy", d);
        else
          out += FormatDateTime("d \"de\" mmmm \"de\" yyyy", d);
        afterHour = false;
        break;
      }
      case 'm': {
        int len = run('m');
        // Separators and quoted text leave afterHour set, so "hh:mm" prints minutes. Any other
        // token clears it, and so does this one: in "hh:mm mm" the second mm is the month again.
        // Three or more letters give a month name even after an hour.
        if (afterHour && len <= 2) {
          Pad(out, mi, len);
        } else if (len <= 2) {
          Pad(out, mo, len);
        } else if (len == 3) {
          out += kShortMonths[mo - 1];
        } else {
          out += kLongMonths[mo - 1];
        }
        afterHour = false;
        break;
      }
      case 'y': {
        int len = run('y');
        // Up to two letters give the year within its century, three or more the full year padded
        // to four digits.
        if (len <= 2)
          Pad(out, y % 100, 2);
        else
          Pad(out, y, 4);
        afterHour = false;
        break;
      }
      case 'h': {
        int len = run('h');
        Pad(out, h, len >= 2 ? 2 : 1);
        afterHour = true;
        break;
      }
      case 'n': {
        int len = run('n');
        Pad(out, mi, len >= 2 ? 2 : 1);
        afterHour = false;
        break;
      }
      case 's': {
        int len = run('s');
        Pad(out, s, len >= 2 ? 2 : 1);
        afterHour = false;
        break;
      }
      case 'z': {
        int len = run('z');
        Pad(out, z, len >= 3 ? 3 : 1);
        afterHour = false;
        break;
      }
      case 't': {
        int len = run('t');
        out += FormatDateTime(len >= 2 ? "hh:nn:ss" : "hh:nn", d);
        afterHour = false;
        break;
      }
      case 'c': {
        ++i;
        // DateTimeToStr uses patterns without a "c", so the nested call ends.
        out += DateTimeToStr(d);
        afterHour = false;
        break;
      }
      case '/':
        out += DateSeparator;
        ++i;
        break;
      default:
        out += c;
        ++i;
        break;
    }
  }
  return out;
}

// A time after the date is accepted and kept in the result; only a time without a date is refused.
bool TryStrToDate(const String& s, TDateTime& out) { return ParseDateTime(s, false, out); }

TDateTime StrToDate(const String& s) {
  TDateTime d;
  // The message quotes the text as it was passed, before trimming.
  if (!ParseDateTime(s, false, d)) throw EConvertError("'" + EchoText(s) + "' is not a valid date");
  return d;
}

TDateTime StrToDateDef(const String& s, TDateTime def) {
  TDateTime d;
  return ParseDateTime(s, false, d) ? d : def;
}

bool TryStrToDateTime(const String& s, TDateTime& out) { return ParseDateTime(s, true, out); }

TDateTime StrToDateTime(const String& s) {
  TDateTime d;
  if (!ParseDateTime(s, true, d)) throw EConvertError("'" + EchoText(s) + "' is not a valid date and time");
  return d;
}

TDateTime StrToDateTimeDef(const String& s, TDateTime def) {
  TDateTime d;
  return ParseDateTime(s, true, d) ? d : def;
}

String DateToISO(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, day);
  return buf;
}

String DateTimeToISO(TDateTime d) {
  int64_t days, ms;
  Split(d.Value, days, ms);
  // Midnight is written as a bare date, so code reading these texts must accept both lengths, as
  // TryISOToDateTime does.
  if (ms == 0) return DateToISO(d);
  int y, m, day, h, mi, s, z;
  DecodeDate(d, y, m, day);
  DecodeTime(d, h, mi, s, z);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, day, h, mi, s, z);
  return buf;
}

bool TryISOToDateTime(const String& s, TDateTime& out) {
  // YYYY-MM-DD[( |T)HH:MM[:SS[.f...]]][Z]
  Cursor c{s};
  c.e = s.size();
  while (c.i < c.e && static_cast<unsigned char>(s[c.i]) <= ' ') ++c.i;
  while (c.e > c.i && static_cast<unsigned char>(s[c.e - 1]) <= ' ') --c.e;
  int y, m, d, digits;
  // The year needs exactly four digits, which keeps "24-03-05" out; month and day may have one or
  // two.
  if (!c.Number(y, digits, 4) || digits != 4 || !c.Accept('-') || !c.Number(m, digits, 2) || !c.Accept('-') ||
      !c.Number(d, digits, 2))
    return false;
  TDateTime date;
  if (!TryEncodeDate(y, m, d, date)) return false;
  int64_t ms = 0;
  if (c.i < c.e) {
    if (!c.Accept(' ') && !c.Accept('T')) return false;
    int h, n, sec = 0;
    if (!c.Number(h, digits, 2) || !c.Accept(':') || !c.Number(n, digits, 2)) return false;
    double fraction = 0;
    if (c.Accept(':')) {
      if (!c.Number(sec, digits, 2)) return false;
      if (c.Accept('.')) {
        double scale = 0.1;
        size_t before = c.i;
        while (c.i < c.e && s[c.i] >= '0' && s[c.i] <= '9') {
          // Takes any number of digits, unlike ParseTime, which stops at three. Rounding to
          // milliseconds waits until the end.
          fraction += (s[c.i] - '0') * scale;
          scale /= 10;
          ++c.i;
        }
        if (c.i == before) return false;
      }
    }
    c.Accept('Z');
    if (c.i != c.e || h > 23 || n > 59 || sec > 59) return false;
    ms = ((static_cast<int64_t>(h) * 60 + n) * 60 + sec) * 1000 + std::llround(fraction * 1000);
    // 23:59:59.9999 rounds up to a full day; holding it at the last millisecond keeps the date
    // that was written.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
  }
  out = Compose(static_cast<int64_t>(date.Value), ms);
  return true;
}

// --- DateUtils ---

int YearOf(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  return y;
}

int MonthOf(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  return m;
}

int DayOf(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  return day;
}

TDateTime DateOf(TDateTime d) {
  // Goes through Split instead of truncating, so a value microseconds short of midnight gives the
  // day it rounds to.
  int64_t days, ms;
  Split(d.Value, days, ms);
  return static_cast<double>(days);
}

TDateTime IncDay(TDateTime d, int n) { return d.Value + n; }

TDateTime IncMonth(TDateTime d, int n) {
  int64_t days, ms;
  Split(d.Value, days, ms);
  int y, m, day;
  CivilFromDays(days - kEpochShift, y, m, day);
  // Counts months from year 0 so that a step can cross years. 15/01/2024 less 13 months is 24288 -
  // 13 = 24275, which is year 2022 with remainder 11, so 15/12/2022.
  int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + n;
  int ny = static_cast<int>(total / 12);
  int nm = static_cast<int>(total % 12) + 1;
  int last = DaysInMonth(ny, nm);
  // 31/01/2024 plus one month becomes 29/02/2024. The lost days don't come back: one month less
  // from there gives 29/01/2024.
  if (day > last) day = last;
  return Compose(DaysFromCivil(ny, static_cast<unsigned>(nm), static_cast<unsigned>(day)) + kEpochShift, ms);
}

// Inherits the clamping of IncMonth, so 29/02/2024 plus a year is 28/02/2025.
TDateTime IncYear(TDateTime d, int n) { return IncMonth(d, n * 12); }

TDateTime StartOfTheMonth(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  return EncodeDate(y, m, DaysInMonth(y, m)).Value + EncodeTime(23, 59, 59, 999).Value;
}

TDateTime StartOfTheYear(TDateTime d) { return EncodeDate(YearOf(d), 1, 1); }

TDateTime EndOfTheYear(TDateTime d) { return EncodeDate(YearOf(d), 12, 31).Value + EncodeTime(23, 59, 59, 999).Value; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The zero makes a day check against a bad month fail for every day from 1 on.
  if (month < 1 || month > 12) return 0;
  return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

int DayOfWeek(TDateTime d) {
  int64_t days, ms;
  Split(d.Value, days, ms);
  // 30/12/1899 was a Saturday (7).
  int64_t r = ((days % 7) + 7 + 6) % 7;
  // Adding 7 keeps the remainder of a negative day from going below zero, and adding 6 puts day 0
  // on Saturday. Day -1 gives 12 % 7 = 5, so 6, a Friday.
  return static_cast<int>(r) + 1;
}

int DaysBetween(TDateTime a, TDateTime b) {
  // Whole days apart, with a millisecond of tolerance as Delphi's SpanOfNowAndThen.
  double span = std::fabs(a.Value - b.Value) + 0.5 / static_cast<double>(kMsPerDay);
  // The order of the arguments doesn't matter. The added half millisecond makes up for rounding in
  // the doubles, so a span meant as a whole day isn't counted as one less.
  return static_cast<int>(std::trunc(span));
}
