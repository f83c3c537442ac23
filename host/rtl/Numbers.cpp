// Number parsing and the plain number-to-text conversions, locale-free with the pt-BR decimal comma.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/rtl/SysUtils.h"

namespace {

// Converts text to integers and doubles and back. The StrTo and TryStrTo functions are thin
// wrappers over ParseInt64, ParseInt32 or ParseFloat, which return false on bad text and leave the
// output untouched; the wrapper then throws, returns the default or passes the false on. Blanks
// here are all bytes up to the space, compared unsigned so that UTF-8 bytes above 0x7F are not
// taken for blanks. Printing and rounding work directly on the value and share no state.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Trimmed, optional sign, decimal digits, or a $/0x hexadecimal number as Delphi's Val reads it.
bool ParseInt64(const String& s, int64_t& out) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  if (b == e) return false;
  bool neg = false;
  if (s[b] == '+' || s[b] == '-') {
    neg = s[b] == '-';
    ++b;
  }
  int base = 10;
  if (b < e && s[b] == '$') {
    base = 16;
    ++b;
  } else if (e - b > 2 && s[b] == '0' && (s[b + 1] == 'x' || s[b + 1] == 'X')) {
    // Reached only with something after the prefix; a bare 0x stays decimal, where parsing stops
    // at the x and fails.
    base = 16;
    b += 2;
  }
  if (b == e) return false;
  // The magnitude is parsed unsigned so that the one of the smallest int64, 9223372036854775808,
  // fits. from_chars takes no sign for an unsigned type, so a second sign as in --1 fails here.
  uint64_t mag = 0;
  auto [p, ec] = std::from_chars(s.data() + b, s.data() + e, mag, base);
  if (ec != std::errc() || p != s.data() + e) return false;
  if (base == 16 && !neg) {  // hexadecimal reads the bit pattern, as $FFFFFFFF does in Delphi
    out = static_cast<int64_t>(mag);
    return true;
  }
  if (neg) {
    if (mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return false;
    // Unsigned negation wraps, so a magnitude of 2^63 gives the smallest int64 without signed
    // overflow.
    out = static_cast<int64_t>(0 - mag);
  } else {
    if (mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(mag);
  }
  return true;
}

bool ParseInt32(const String& s, int& out) {
  int64_t v = 0;
  if (!ParseInt64(s, v)) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    // $FFFFFFFF style texts name a 32-bit pattern.
    if (v > 0 && v <= 0xFFFFFFFFLL && Trim(s).find_first_of("$xX") != String::npos) {
      // $FFFFFFFF arrives as 4294967295 and becomes -1; the same value written in decimal has no
      // prefix and is refused.
      out = static_cast<int>(static_cast<uint32_t>(v));
      return true;
    }
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// Trimmed, optional sign, digits with an optional decimal comma, optional exponent.
bool ParseFloat(const String& s, double& out) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  if (b == e) return false;
  char buf[128];
  size_t n = 0;
  // Each input character adds at most one byte to buf, so this bound keeps the writes below inside
  // it; trimmed texts of 127 bytes or more are refused.
  if (e - b >= sizeof(buf) - 1) return false;
  size_t k = b;
  if (s[k] == '+' || s[k] == '-') {
    // from_chars accepts a leading minus but no plus, so the plus is dropped.
    if (s[k] == '-') buf[n++] = '-';
    ++k;
  }
  int digits = 0;
  while (k < e && s[k] >= '0' && s[k] <= '9') buf[n++] = s[k++], ++digits;
  if (k < e && s[k] == DecimalSeparator) {
    buf[n++] = '.';
    ++k;
    while (k < e && s[k] >= '0' && s[k] <= '9') buf[n++] = s[k++], ++digits;
  }
  // A digit on either side of the comma is enough: ,5 and 5, pass, while a lone comma or sign
  // fails. inf and nan stop here too.
  if (digits == 0) return false;
  if (k < e && (s[k] == 'e' || s[k] == 'E')) {
    buf[n++] = 'e';
    ++k;
    if (k < e && (s[k] == '+' || s[k] == '-')) buf[n++] = s[k++];
    int expDigits = 0;
    while (k < e && s[k] >= '0' && s[k] <= '9') buf[n++] = s[k++], ++expDigits;
    if (expDigits == 0) return false;
  }
  if (k != e) return false;
  double v = 0;
  auto [p, ec] = std::from_chars(buf, buf + n, v);
  if (ec != std::errc() || p != buf + n || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

String IntToStr(int64_t v) { return std::to_string(v); }

// digits is a minimum width: 0xABCDEF with 8 gives 00ABCDEF, and a longer number is not cut.
String IntToHex(uint64_t v, int digits) {
  char buf[24];
  int n = std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
  String out;
  if (digits > n) out.assign(static_cast<size_t>(digits - n), '0');
  out.append(buf, static_cast<size_t>(n));
  return out;
}

int StrToInt(const String& s) {
  int v = 0;
  if (!ParseInt32(s, v)) throw EConvertError("'" + EchoText(s) + "' is not a valid integer value");
  return v;
}

int64_t StrToInt64(const String& s) {
  int64_t v = 0;
  if (!ParseInt64(s, v)) throw EConvertError("'" + EchoText(s) + "' is not a valid integer value");
  return v;
}

int StrToIntDef(const String& s, int def) {
  int v = 0;
  return ParseInt32(s, v) ? v : def;
}

int64_t StrToInt64Def(const String& s, int64_t def) {
  int64_t v = 0;
  return ParseInt64(s, v) ? v : def;
}

bool TryStrToInt(const String& s, int& out) { return ParseInt32(s, out); }
bool TryStrToInt64(const String& s, int64_t& out) { return ParseInt64(s, out); }

double StrToFloat(const String& s) {
  double v = 0;
  if (!ParseFloat(s, v)) throw EConvertError("'" + EchoText(s) + "' is not a valid floating point value");
  return v;
}

double StrToFloatDef(const String& s, double def) {
  double v = 0;
  return ParseFloat(s, v) ? v : def;
}

bool TryStrToFloat(const String& s, double& out) { return ParseFloat(s, out); }

String FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Also catches negative zero, which would otherwise print as -0.
  if (v == 0) return "0";
  // Shortest digits that read back to the same double, laid out in plain notation unless the
  // exponent is extreme (as Delphi's general format does).
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  String sci(buf, p);
  size_t epos = sci.find('e');
  int exp10 = std::atoi(sci.c_str() + epos + 1);
  String digits;
  bool neg = false;
  for (size_t k = 0; k < epos; ++k) {
    if (sci[k] == '-')
      neg = true;
    else if (sci[k] >= '0' && sci[k] <= '9')
      digits += sci[k];
  }
  String out = neg ? "-" : "";
  int nd = static_cast<int>(digits.size());
  if (exp10 >= 15 || exp10 < -5) {
    out += digits[0];
    if (nd > 1) {
      out += DecimalSeparator;
      out.append(digits, 1, String::npos);
    }
    out += 'E';
    out += std::to_string(exp10);
    return out;
  }
  if (exp10 < 0) {
    out += '0';
    out += DecimalSeparator;
    // For 0.0001 the exponent is -4, so three zeros go between the comma and the digit 1.
    out.append(static_cast<size_t>(-exp10 - 1), '0');
    out += digits;
    return out;
  }
  // 12.5 has digits 125 and exponent 1, so two integer digits, giving 12,5; 1e14 has one digit and
  // needs 14 zeros appended.
  int intDigits = exp10 + 1;
  if (nd <= intDigits) {
    out += digits;
    out.append(static_cast<size_t>(intDigits - nd), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(intDigits));
    out += DecimalSeparator;
    out.append(digits, static_cast<size_t>(intDigits), String::npos);
  }
  return out;
}

String CurrToStr(Currency v) {
  // Scaled holds ten-thousandths. Negating after the cast to unsigned keeps the smallest value
  // from overflowing.
  uint64_t mag = v.Scaled < 0 ? 0 - static_cast<uint64_t>(v.Scaled) : static_cast<uint64_t>(v.Scaled);
  String out = v.Scaled < 0 ? "-" : "";
  out += std::to_string(mag / 10000);
  unsigned frac = static_cast<unsigned>(mag % 10000);
  if (frac != 0) {
    char buf[8];
    // The zero padding keeps the place value: 5 ten-thousandths become 0005, while 5000 is trimmed
    // to 5.
    std::snprintf(buf, sizeof buf, "%04u", frac);
    String f(buf);
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += DecimalSeparator;
    out += f;
  }
  return out;
}

// Cuts towards zero, so -2.9 gives -2. The range test is negated so that NaN, which fails both
// comparisons, throws too.
int64_t Trunc(double v) {
  if (!(v > -9.3e18 && v < 9.3e18)) throw Exception("Invalid floating point operation");
  return static_cast<int64_t>(v);
}

int64_t Round(double v) {
  if (!(v > -9.3e18 && v < 9.3e18)) throw Exception("Invalid floating point operation");
  double f = std::floor(v);
  double diff = v - f;
  // Ties go to the even neighbour: 2.5 has floor 2 and stays, 3.5 has floor 3 and moves to 4, and
  // -2.5 has floor -3 and moves to -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return static_cast<int64_t>(f);
}

// The fraction keeps the sign of v: -2.75 gives -0.75.
double Frac(double v) { return v - std::trunc(v); }
double Int(double v) { return std::trunc(v); }
