// FormatFloat: Delphi's mask algorithm with the pt-BR separators. It formats every amount the reports
// print, so it works on stack buffers: one snprintf for the digits and one output string.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/rtl/SysUtils.h"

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

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The usual amount holds no more decimals than its mask: |v| = k / 10^decimals exactly as a double, with k
// under 10^15. The shortest form of v is then k's digits (no other number of that many decimals lies within
// one step of v, as the step is under 10^-decimals), and nothing rounds. False sends v the long way.
bool DecomposeExact(double a, int decimals, Digits& r) {
  if (decimals < 0 || decimals > 15) return false;
  const double scaled = a * kPow10[decimals];
  if (!(scaled < 1e15)) return false;
  const double k = std::nearbyint(scaled);
  if (k < 1 || k / kPow10[decimals] != a) return false;
  auto m = static_cast<uint64_t>(k);
  char buf[20];
  int len = 0;
  while (m > 0) {
    buf[len++] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  r.exp = len - decimals;
  r.n = 0;
  for (int i = len - 1; i >= 0; --i) r.d[r.n++] = buf[i];
  while (r.n > 0 && r.d[r.n - 1] == '0') --r.n;
  return true;
}

Digits Decompose(double v, int decimals) {
  Digits r;
  if (v == 0) return r;
  if (DecomposeExact(std::fabs(v), decimals, r)) return r;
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

// The output, in a stack buffer: an amount is written one character at a time.
class Out {
 public:
  void Put(char c) {
    if (FLen == sizeof FBuf) Spill();
    FBuf[FLen++] = c;
  }
  void Append(const char* p, size_t n) {
    if (FLen + n > sizeof FBuf) Spill();
    if (n > sizeof FBuf) {
      FSpilt.append(p, n);
      return;
    }
    std::memcpy(FBuf + FLen, p, n);
    FLen += n;
  }
  String Take() {
    if (FSpilt.empty()) return String(FBuf, FLen);
    Spill();
    return std::move(FSpilt);
  }

 private:
  void Spill() {
    FSpilt.append(FBuf, FLen);
    FLen = 0;
  }
  char FBuf[64];
  size_t FLen = 0;
  String FSpilt;
};

// The sections of the last masks seen and their scans: reports format column after column with the same
// few masks.
struct ParsedMask {
  String Mask;
  int Count = 0;
  size_t Begin[3] = {0, 0, 0}, End[3] = {0, 0, 0};
  Layout Scan[3];
};

const ParsedMask& Parse(const String& mask) {
  constexpr int kSlots = 4;
  thread_local ParsedMask cache[kSlots];
  thread_local int next = 0;
  thread_local bool used[kSlots] = {};
  for (int i = 0; i < kSlots; ++i)
    if (used[i] && cache[i].Mask == mask) return cache[i];
  ParsedMask& m = cache[next];
  used[next] = true;
  next = (next + 1) % kSlots;
  m.Mask = mask;
  Section sections[3];
  m.Count = SplitSections(m.Mask, sections);
  for (int i = 0; i < m.Count; ++i) {
    m.Begin[i] = static_cast<size_t>(sections[i].begin - m.Mask.data());
    m.End[i] = static_cast<size_t>(sections[i].end - m.Mask.data());
    m.Scan[i] = ScanSection(sections[i]);
  }
  return m;
}

}  // namespace

String FormatFloat(const String& mask, double v) {
  if (!std::isfinite(v)) return FloatToStr(v);
  const ParsedMask& pm = Parse(mask);
  const int count = pm.Count;
  auto empty = [&pm](int i) { return pm.Begin[i] == pm.End[i]; };
  int index = 0;
  if (v == 0 && count >= 3 && !empty(2))
    index = 2;
  else if (v < 0 && count >= 2 && !empty(1))
    index = 1;
  if (empty(index)) return FloatToStr(v);
  const Section sec{pm.Mask.data() + pm.Begin[index], pm.Mask.data() + pm.End[index]};

  const Layout& l = pm.Scan[index];
  const int decimals = l.digitCount - l.decimalIndex;
  const Digits dg = Decompose(v, decimals);
  const int nInt = l.decimalIndex;

  auto digitAt = [&dg](int k) -> char { return (k >= 0 && k < dg.n) ? dg.d[k] : '0'; };
  // Decimals printed: up to the last '0' placeholder, and further while significant digits remain.
  int lastDec = l.lastZero - l.decimalIndex;
  int significantDec = dg.n - dg.exp;
  if (significantDec > lastDec) lastDec = significantDec;

  Out out;
  // Section 0 of a negative value carries the sign; an explicit negative section and a value that
  // rounds to zero print none.
  if (v < 0 && index == 0 && dg.n > 0) out.Put('-');

  auto writeInt = [&](int place) {
    out.Put(digitAt(dg.exp - place));
    if (l.thousands && place > 1 && (place - 1) % 3 == 0) out.Put(ThousandSeparator);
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
          out.Put('0');
          if (l.thousands && place > 1 && (place - 1) % 3 == 0) out.Put(ThousandSeparator);
        }
      } else {
        if (idx == 0)
          for (int extra = dg.exp; extra > 0; --extra) writeInt(extra);
        int j = idx - nInt + 1;
        if (j <= lastDec) {
          if (!decimalWritten) {
            out.Put(DecimalSeparator);
            decimalWritten = true;
          }
          out.Put(digitAt(dg.exp + j - 1));
        }
      }
      ++idx;
      continue;
    }
    if (c == '.' || c == ',') continue;
    if (c == '"' || c == '\'') {
      const char* q = static_cast<const char*>(std::memchr(p + 1, c, static_cast<size_t>(sec.end - p - 1)));
      const char* stop = q ? q : sec.end;
      out.Append(p + 1, static_cast<size_t>(stop - p - 1));
      p = q ? q : sec.end - 1;
      continue;
    }
    out.Put(c);
  }
  return out.Take();
}
