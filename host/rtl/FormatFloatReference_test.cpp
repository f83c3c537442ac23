// FormatFloat against the plain implementation it replaced (kept here as the reference): the same bytes for
// every mask the reports use, over amounts of every size, exact cents and not, halves, negatives and zeros.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "host/rtl/SysUtils.h"

namespace reference {
namespace {

struct Section {
  const char* begin = nullptr;
  const char* end = nullptr;
  bool Empty() const { return begin == end; }
};

// Splits the mask at ';' outside quotes, up to three sections (positive, negative, zero).
int SplitSections(const String& mask, Section out[3]) {
  const char* p = mask.data();
  const char* e = p + mask.size();
  int n = 0;
  out[0].begin = p;
  while (p < e) {
    char c = *p;
    if (c == '"' || c == '\'') {
      const char* q = static_cast<const char*>(std::memchr(p + 1, c, static_cast<size_t>(e - p - 1)));
      p = q ? q + 1 : e;
      continue;
    }
    if (c == ';') {
      out[n].end = p;
      if (n == 2) return 3;
      out[++n].begin = p + 1;
    }
    ++p;
  }
  out[n].end = e;
  return n + 1;
}

struct Layout {
  int digitCount = 0;     // all placeholders
  int decimalIndex = -1;  // placeholders before the decimal point
  int firstZero = 32767;  // placeholders before the first '0'
  int lastZero = 0;       // placeholders up to and including the last '0'
  bool thousands = false;
};

Layout ScanSection(const Section& s) {
  Layout l;
  for (const char* p = s.begin; p < s.end; ++p) {
    switch (*p) {
      case '#':
        ++l.digitCount;
        break;
      case '0':
        if (l.digitCount < l.firstZero) l.firstZero = l.digitCount;
        ++l.digitCount;
        l.lastZero = l.digitCount;
        break;
      case '.':
        if (l.decimalIndex < 0) l.decimalIndex = l.digitCount;
        break;
      case ',':
        l.thousands = true;
        break;
      case '"':
      case '\'': {
        const char* q = static_cast<const char*>(std::memchr(p + 1, *p, static_cast<size_t>(s.end - p - 1)));
        p = q ? q : s.end - 1;
        break;
      }
      default:
        break;
    }
  }
  if (l.decimalIndex < 0) l.decimalIndex = l.digitCount;
  return l;
}

// |v| as decimal digits d (no leading zero) times 10^exp, value = 0.d0d1d2... x 10^exp, rounded
// half away from zero to `decimals` places of its 15-significant-digit expansion. n = 0 means zero.
struct Digits {
  char d[20];
  int n = 0;
  int exp = 0;
};

Digits Decompose(double v, int decimals) {
  Digits r;
  if (v == 0) return r;
  // When the shortest round-trip form has at most 15 digits it is the 15-digit expansion itself (two
  // 15-digit decimals lie further apart than one double step); otherwise ask for 15 digits exactly.
  char buf[40];
  const double a = std::fabs(v);
  auto res = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific);
  *res.ptr = '\0';
  const char* e = std::strchr(buf, 'e');
  int mantissaDigits = e[-1] == '.' ? 1 : static_cast<int>(e - buf) - (buf[1] == '.' ? 1 : 0);
  if (mantissaDigits > 15) {
    res = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    e = std::strchr(buf, 'e');
  }
  int n = 0;
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') r.d[n++] = *p;
  while (n < 15) r.d[n++] = '0';
  r.exp = std::atoi(e + 1) + 1;
  int keep = r.exp + decimals;
  if (keep >= 15) {
    r.n = 15;
  } else if (keep < 0) {
    r.n = 0;
  } else {
    bool up = r.d[keep] >= '5';
    r.n = keep;
    if (up) {
      int k = keep - 1;
      while (k >= 0 && r.d[k] == '9') r.d[k--] = '0';
      if (k >= 0) {
        ++r.d[k];
      } else {
        // Carry out of the first digit: 99.6 -> 100.
        std::memmove(r.d + 1, r.d, static_cast<size_t>(r.n));
        r.d[0] = '1';
        ++r.n;
        ++r.exp;
      }
    }
  }
  while (r.n > 0 && r.d[r.n - 1] == '0') --r.n;
  if (r.n == 0) r.exp = 0;
  return r;
}

}  // namespace

String Format(const String& mask, double v) {
  if (!std::isfinite(v)) return FloatToStr(v);
  Section sections[3];
  int count = SplitSections(mask, sections);
  int index = 0;
  if (v == 0 && count >= 3 && !sections[2].Empty())
    index = 2;
  else if (v < 0 && count >= 2 && !sections[1].Empty())
    index = 1;
  const Section& sec = sections[index];
  if (sec.Empty()) return FloatToStr(v);

  const Layout l = ScanSection(sec);
  const int decimals = l.digitCount - l.decimalIndex;
  const Digits dg = Decompose(v, decimals);
  const int nInt = l.decimalIndex;

  auto digitAt = [&dg](int k) -> char { return (k >= 0 && k < dg.n) ? dg.d[k] : '0'; };
  // Decimals printed: up to the last '0' placeholder, and further while significant digits remain.
  int lastDec = l.lastZero - l.decimalIndex;
  int significantDec = dg.n - dg.exp;
  if (significantDec > lastDec) lastDec = significantDec;

  String out;
  // Section 0 of a negative value carries the sign; an explicit negative section and a value that
  // rounds to zero print none.
  if (v < 0 && index == 0 && dg.n > 0) out += '-';

  auto writeInt = [&](int place) {
    out += digitAt(dg.exp - place);
    if (l.thousands && place > 1 && (place - 1) % 3 == 0) out += ThousandSeparator;
  };

  bool decimalWritten = false;
  int idx = 0;
  for (const char* p = sec.begin; p < sec.end; ++p) {
    char c = *p;
    if (c == '#' || c == '0') {
      if (idx < nInt) {
        int place = nInt - idx;
        if (idx == 0)
          for (int extra = dg.exp; extra > nInt; --extra) writeInt(extra);
        if (place <= dg.exp)
          writeInt(place);
        else if (idx >= l.firstZero) {
          out += '0';
          if (l.thousands && place > 1 && (place - 1) % 3 == 0) out += ThousandSeparator;
        }
      } else {
        if (idx == 0)
          for (int extra = dg.exp; extra > 0; --extra) writeInt(extra);
        int j = idx - nInt + 1;
        if (j <= lastDec) {
          if (!decimalWritten) {
            out += DecimalSeparator;
            decimalWritten = true;
          }
          out += digitAt(dg.exp + j - 1);
        }
      }
      ++idx;
      continue;
    }
    if (c == '.' || c == ',') continue;
    if (c == '"' || c == '\'') {
      const char* q = static_cast<const char*>(std::memchr(p + 1, c, static_cast<size_t>(sec.end - p - 1)));
      const char* stop = q ? q : sec.end;
      out.append(p + 1, static_cast<size_t>(stop - p - 1));
      p = q ? q : sec.end - 1;
      continue;
    }
    out += c;
  }
  return out;
}
}  // namespace reference

namespace {

const char* const kMasks[] = {
    "#,##0.00", "0000", "00", "0.00", "000000000", "000000", "#0", "000", "0", "#,##0.0000", "##,###,##0.00",
    "#,##0", "0.0000", "#,###.", "########0.00", "0000000000", "00000", "#0.00", "#0.0#", "#0.##", "#,##0.000",
    "#,##0.", "#,###", "00000000", "0.00000000", ".00", "#0.00000", "#,##0.00000000", "#,##0.000###", "#,##0.##",
    "#,####0.0000", "##,###,##0", " (0.00)", "###,##0.00", "###0.00", "#,###.##", "#,###.00", "#,###.0000",
    "#,##0.###", "#,##0.000000", "#,##0.00;-#,##0.00", "#,##0.00;(#,##0.00);zero", "0.00 \"%\"", "'R$ '#,##0.00"};

std::vector<double> Values() {
  std::vector<double> v = {0.0, -0.0, 0.5, 0.005, -0.005, 0.004, 2.675, -2.675, 1.005, 0.125, 999.995, 0.1 + 0.2,
                           1e15, 123456789012345.67, 1e16, 9.999999999999998, 1e-9, 4.5e15, 999999999999999.0};
  std::mt19937_64 rng(57);
  for (int i = 0; i < 60000; ++i) {
    const int decimals = static_cast<int>(rng() % 9);
    const auto k = static_cast<int64_t>(rng() % 10000000000000000ULL) >> (rng() % 54);
    double x = static_cast<double>(k) / std::pow(10.0, decimals);
    switch (rng() % 4) {
      case 0:  // a half of the last place, and the doubles either side
        x += 0.5 / std::pow(10.0, decimals);
        x = rng() % 2 ? std::nextafter(x, 0.0) : x;
        break;
      case 1:  // sums that miss their decimal
        x = x / 3 * 3 + 0.1;
        break;
      default:
        break;
    }
    v.push_back(rng() % 3 == 0 ? -x : x);
  }
  return v;
}

TEST(FormatFloatReference, SameTextAsBefore) {
  const std::vector<double> values = Values();
  for (const char* mask : kMasks)
    for (double v : values) ASSERT_EQ(FormatFloat(mask, v), reference::Format(mask, v)) << mask << " " << v;
}

// The masks are remembered a few at a time: cycling through more of them than are kept gives the same texts.
TEST(FormatFloatReference, ManyMasksInTurn) {
  for (int round = 0; round < 3; ++round)
    for (const char* mask : kMasks)
      for (double v : {-1234.5, 0.0, 98765.4321}) ASSERT_EQ(FormatFloat(mask, v), reference::Format(mask, v)) << mask;
}

}  // namespace
