// Delphi's Format over Variant arguments: %[index:][-][width][.precision]type with the types
// d u x s f n g e m p and %%; widths count characters. A malformed or unmatched specifier raises.
#include <cmath>
#include <cstdio>

#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

namespace {

// Expands a format string by copying literal runs and turning each specifier into text, with one
// cursor over the arguments shared by explicit indexes, '*' sizes and ordinary values. The vector
// overload of Format does the parsing, and the other forwards to it. Fixed and money styles go
// through FormatFloat masks, the scientific and general ones through snprintf with the decimal
// point swapped. Mismatches end in BadFormat, which throws, so the caller gets no partial text.
[[noreturn]] void BadFormat(const String& fmt) {
  throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
}

// Fixed notation with the decimal comma; grouped inserts the thousands separator.
String FixedText(double v, int prec, bool grouped) {
  // A negative precision means none was given and yields two decimals. With prec 2 and grouping
  // the mask is "#,##0.00", so 1234.5 gives "1.234,50".
  if (prec < 0) prec = 2;
  if (prec > 18) prec = 18;
  String mask = grouped ? "#,##0" : "0";
  if (prec > 0) mask += "." + String(static_cast<size_t>(prec), '0');
  return FormatFloat(mask, v);
}

String ScientificText(double v, int prec) {
  if (prec < 0 || prec > 18) prec = 15;
  // Precision counts significant digits, one of them before the point, so %E gets prec - 1 and
  // zero must be raised first. 12345 with precision 5 gives "1,2345E+004".
  if (prec == 0) prec = 1;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", prec - 1, v);
  // Delphi writes at least three exponent digits: 1,2345E+003.
  String s(buf);
  size_t e = s.find('E');
  String mant = s.substr(0, e);
  for (char& c : mant)
    if (c == '.') c = DecimalSeparator;
  char sign = s[e + 1];
  String expDigits = s.substr(e + 2);
  while (expDigits.size() < 3) expDigits.insert(expDigits.begin(), '0');
  return mant + "E" + sign + expDigits;
}

String GeneralText(double v, int prec) {
  if (prec < 0 || prec > 18) prec = 15;
  if (prec == 0) prec = 1;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", prec, v);
  String s(buf);
  for (char& c : s)
    if (c == '.') c = DecimalSeparator;
  return s;
}

bool IsIntegerKind(const Variant& v) {
  auto t = v.VarType();
  return t == TVarType::varInteger || t == TVarType::varInt64 || t == TVarType::varBoolean;
}

}  // namespace

String Format(const String& fmt, std::initializer_list<Variant> args) {
  return Format(fmt, std::vector<Variant>(args));
}

String Format(const String& fmt, const std::vector<Variant>& args) {
  String out;
  out.reserve(fmt.size() + 16);
  size_t i = 0;
  int next = 0;
  const size_t n = fmt.size();
  // Reads a size from digits or, for '*', from the next integer argument, which is then used up.
  // Returns false, consuming nothing, when neither stands at i.
  auto readNumber = [&](int& value) -> bool {
    if (i < n && fmt[i] == '*') {
      ++i;
      if (next >= static_cast<int>(args.size()) || !IsIntegerKind(args[static_cast<size_t>(next)])) BadFormat(fmt);
      value = args[static_cast<size_t>(next++)].AsInteger();
      return true;
    }
    if (i >= n || fmt[i] < '0' || fmt[i] > '9') return false;
    value = 0;
    while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
      value = value * 10 + (fmt[i] - '0');
      // Checked after each digit, so the next multiplication cannot overflow int.
      if (value > 100000) BadFormat(fmt);
      ++i;
    }
    return true;
  };

  while (i < n) {
    size_t pct = fmt.find('%', i);
    if (pct == String::npos) {
      out.append(fmt, i, String::npos);
      break;
    }
    out.append(fmt, i, pct - i);
    i = pct + 1;
    if (i >= n) BadFormat(fmt);
    if (fmt[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    int number = 0;
    bool left = false;
    int width = -1, prec = -1;
    size_t digitsEnd = i;
    while (digitsEnd < n && fmt[digitsEnd] >= '0' && fmt[digitsEnd] <= '9') ++digitsEnd;
    // Digits are an argument index only when ':' follows, otherwise a width, hence the look ahead.
    // The index is read straight into next, so later specifiers go on from there: "%1:s %s" prints
    // arguments 1 and 2.
    if (digitsEnd > i && digitsEnd < n && fmt[digitsEnd] == ':') {
      readNumber(next);
      ++i;
    }
    if (i < n && fmt[i] == '-') {
      left = true;
      ++i;
    }
    if (readNumber(number)) width = number;
    if (i < n && fmt[i] == '.') {
      ++i;
      if (!readNumber(number)) BadFormat(fmt);
      prec = number;
    }
    if (i >= n) BadFormat(fmt);
    char type = fmt[i++];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type + 32);
    if (next < 0 || next >= static_cast<int>(args.size())) BadFormat(fmt);
    const Variant& arg = args[static_cast<size_t>(next++)];

    String text;
    switch (type) {
      case 'd':
      case 'u': {
        if (!IsIntegerKind(arg)) BadFormat(fmt);
        int64_t v = arg.AsInt64();
        if (type == 'u' && v < 0) v = static_cast<int64_t>(static_cast<uint32_t>(v));
        // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude does not
        // fit the signed type.
        String digits = std::to_string(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
        // Here precision is a minimum digit count, and the sign is added afterwards: -42 with %.5d
        // gives "-00042".
        if (prec > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
        text = (v < 0 ? "-" : "") + digits;
        break;
      }
      case 'x': {
        if (!IsIntegerKind(arg)) BadFormat(fmt);
        int64_t v = arg.AsInt64();
        // A negative that fits 32 bits keeps only its low 32, so -1 becomes FFFFFFFF rather than
        // sixteen Fs.
        uint64_t bits = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        text = IntToHex(bits, prec < 0 ? 0 : prec);
        break;
      }
      case 's':
        text = VarToStr(arg);
        if (prec >= 0 && Length(text) > prec) text = Copy(text, 1, prec);
        break;
      case 'f':
      case 'n':
      case 'm':
      case 'e':
      case 'g': {
        if (!arg.IsNumeric() && arg.VarType() != TVarType::varDate) BadFormat(fmt);
        double v = arg.AsFloat();
        // For 'm' the sign goes before the currency symbol, so only the magnitude is formatted:
        // -1234.5 gives "-R$ 1.234,50".
        if (type == 'f')
          text = FixedText(v, prec, false);
        else if (type == 'n')
          text = FixedText(v, prec, true);
        else if (type == 'm')
          text = (v < 0 ? "-R$ " : "R$ ") + FixedText(std::fabs(v), prec, true);
        else if (type == 'e')
          text = ScientificText(v, prec);
        else
          text = GeneralText(v, prec);
        break;
      }
      case 'p': {
        if (arg.VarType() != TVarType::varObject) BadFormat(fmt);
        text = IntToHex(reinterpret_cast<uintptr_t>(arg.AsObject()), 16);
        break;
      }
      default:
        BadFormat(fmt);
    }
    int len = Length(text);
    // Width is a minimum: longer text passes uncut, and the default -1 pads nothing.
    if (width > len) {
      String pad(static_cast<size_t>(width - len), ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}
