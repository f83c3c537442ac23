// Parsing and rendering of list and range parameters.
#include "host/data/Nutilinclusao.h"

#include <cmath>
#include <cstdlib>

#include "host/data/Binder.h"
#include "host/data/Field.h"
#include "host/data/Nutil.h"

namespace {

struct Item {
  String Low, High;  // High empty for a single value
  bool Range() const { return !High.empty(); }
};

// Integers (digits only) or decimals with one "." or "," separator.
bool IsNumber(const String& s, bool integerOnly) {
  if (s.empty()) return false;
  int seps = 0, digits = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if ((c == '.' || c == ',') && !integerOnly)
      ++seps;
    else
      return false;
  }
  if (digits == 0 || seps > 1) return false;
  if (integerOnly) return digits <= 18;
  // Past the largest double a run of digits is no amount any column holds.
  return std::isfinite(std::strtod(StringReplace(s, ",", ".", rfReplaceAll).c_str(), nullptr));
}

// Significant digits of a number text: leading zeros never count, nor trailing zeros after the separator.
int SignificantDigits(const String& s) {
  size_t first = s.find_first_not_of("0.,");
  if (first == String::npos) return 0;
  size_t last = s.size();
  if (s.find_first_of(".,") != String::npos)
    while (last > first && (s[last - 1] == '0' || s[last - 1] == '.' || s[last - 1] == ',')) --last;
  int n = 0;
  for (size_t i = first; i < last; ++i) n += s[i] >= '0' && s[i] <= '9';
  return n;
}

// A number a double holds digit for digit; a longer run of digits (an invoice access key) is a code, not an
// amount, and must stay text.
bool IsExactNumber(const String& s) { return IsNumber(s, false) && SignificantDigits(s) <= 15; }

bool IsIntegerType(int t) { return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint; }
bool IsFloatType(int t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }

[[noreturn]] void Invalid(const String& column, const String& text) {
  throw Exception("Lista ou intervalo inválido para " + column + ": '" + EchoText(text) + "'");
}

// Splits at ',' or ';'; an item is "v" or "low-high". Blanks around items and bounds are ignored, empty
// items (a trailing separator of a check list) are skipped.
std::vector<Item> Parse(const String& text, const String& column) {
  std::vector<Item> items;
  String cur;
  auto flush = [&]() {
    String t = Trim(cur);
    cur.clear();
    if (t.empty()) return;
    for (unsigned char c : t)
      if (c < 0x20 || c == '\'' || c == '"' || c == '%' || c == '_' || c == '\\') Invalid(column, text);
    Item it;
    auto dash = t.find('-');
    if (dash == String::npos) {
      it.Low = t;
    } else {
      it.Low = Trim(t.substr(0, dash));
      it.High = Trim(t.substr(dash + 1));
      if (it.Low.empty() || it.High.empty() || it.High.find('-') != String::npos) Invalid(column, text);
    }
    for (const String* b : {&it.Low, &it.High})
      if (b->find(' ') != String::npos) Invalid(column, text);  // "1 or 1=1" is not one code
    items.push_back(it);
  };
  for (char c : text) {
    if (c == ',' || c == ';')
      flush();
    else
      cur += c;
  }
  flush();
  return items;
}

// Resolves types 0/-1 and validates every bound; returns the effective type (integer, float or string).
int Validate(const std::vector<Item>& items, int fieldType, const String& column, const String& text) {
  bool allInt = true, allNum = true, allExact = true;
  for (const Item& it : items)
    for (const String* b : {&it.Low, &it.High}) {
      if (b->empty()) continue;
      allInt = allInt && IsNumber(*b, true);
      allNum = allNum && IsNumber(*b, false);
      allExact = allExact && IsExactNumber(*b);
    }
  if (IsIntegerType(fieldType)) {
    if (!allInt) Invalid(column, text);
    return ftLargeint;
  }
  if (IsFloatType(fieldType)) {
    if (!allNum) Invalid(column, text);
    return ftFloat;
  }
  if (fieldType == ftString) return ftString;
  if (fieldType == 0 || fieldType == -1) return allInt ? ftLargeint : allExact ? ftFloat : ftString;
  throw Exception("Tipo de campo não suportado em lista ou intervalo para " + column + ": " +
                  std::to_string(fieldType));
}

Variant ItemValue(const String& s, int type) {
  if (type == ftLargeint) return StrToInt64(s);
  if (type == ftFloat) return std::strtod(StringReplace(s, ",", ".", rfReplaceAll).c_str(), nullptr);
  return s;
}

String Lit(const String& s, int type) { return Trim(Nutil::ValorParaSQL(ItemValue(s, type), type)); }

int KindFor(const std::vector<int>& kinds, size_t i) {
  if (kinds.empty()) return Nutilinclusao::tiExato;
  return kinds[std::min(i, kinds.size() - 1)];
}

// The parts [from, to) joined by "or"; a long list in halves, each in parentheses: a chain of a thousand "or" is
// deeper than SQLite parses.
String AnyOf(const std::vector<String>& parts, size_t from, size_t to) {
  if (to - from <= 64) {
    String s;
    for (size_t i = from; i < to; ++i) s += (i > from ? " or " : "") + parts[i];
    return s;
  }
  const size_t mid = from + (to - from) / 2;
  return "(" + AnyOf(parts, from, mid) + ") or (" + AnyOf(parts, mid, to) + ")";
}

String ColumnCondition(const String& col, const std::vector<Item>& items, int type, int kind) {
  std::vector<String> parts;
  std::vector<String> values;
  bool prefix = kind == Nutilinclusao::tiPrefixo;
  for (const Item& it : items) {
    if (it.Range()) {
      if (prefix) {
        int n = std::max(Length(it.Low), Length(it.High));
        parts.push_back("substr(" + col + ", 1, " + std::to_string(n) + ") between " + Lit(it.Low, ftString) + " and " +
                        Lit(it.High, ftString));
      } else {
        parts.push_back(col + " between " + Lit(it.Low, type) + " and " + Lit(it.High, type));
      }
    } else if (prefix) {
      parts.push_back(col + " like " + Lit(it.Low + "%", ftString));
    } else {
      values.push_back(Lit(it.Low, type));
    }
  }
  if (!values.empty()) {
    String in = col + " in (";
    for (size_t i = 0; i < values.size(); ++i) in += (i ? ", " : "") + values[i];
    parts.insert(parts.begin(), in + ")");
  }
  return AnyOf(parts, 0, parts.size());
}

}  // namespace

namespace Nutilinclusao {

String FilterInterval(const std::vector<String>& columns, const String& text, const std::vector<int>& kinds,
                      bool leadingConj, int fieldType, int) {
  if (Trim(text).empty()) return "";
  if (columns.empty()) throw Exception("Lista ou intervalo sem coluna: '" + EchoText(text) + "'");
  for (const String& c : columns) {
    // Column names come from the report's code; still, nothing but a (qualified) name is accepted.
    bool ok = !c.empty();
    for (unsigned char ch : c) ok = ok && (std::isalnum(ch) || ch == '_' || ch == '.' || ch >= 0x80);
    if (!ok) throw Exception("Nome de coluna inválido: '" + c + "'");
  }
  std::vector<Item> items = Parse(text, columns[0]);
  if (items.empty()) Invalid(columns[0], text);
  int type = Validate(items, fieldType, columns[0], text);
  String s;
  for (size_t i = 0; i < columns.size(); ++i)
    s += (i ? " or " : "") + ColumnCondition(columns[i], items, type, KindFor(kinds, i));
  return (leadingConj ? " and (" : "(") + s + ")";
}

String FilterInterval(const String& column, const String& text, int kind, bool leadingConj, int fieldType, int extra) {
  return FilterInterval(std::vector<String>{column}, text, std::vector<int>{kind}, leadingConj, fieldType, extra);
}

bool CheckInInclusion(const Variant& value, const String& text, const std::vector<int>& kinds) {
  if (Trim(text).empty()) return false;
  std::vector<Item> items = Parse(text, "valor");
  if (items.empty()) Invalid("valor", text);
  int type = Validate(items, -1, "valor", text);
  bool prefix = KindFor(kinds, 0) == tiPrefixo;
  if (value.IsNull() || value.IsEmpty()) return false;
  String vs = value.VarType() == TVarType::varDouble ? FloatToSqlText(value.AsFloat()) : value.AsString();
  bool numeric = !prefix && type != ftString && (value.IsNumeric() || IsExactNumber(Trim(vs)));
  double vn = 0;
  if (numeric) vn = value.IsNumeric() ? value.AsFloat() : ItemValue(Trim(vs), ftFloat).AsFloat();
  // Whole numbers compare whole: past 15 digits a double no longer tells neighbours apart.
  int64_t vi = 0;
  bool whole = numeric && type == ftLargeint &&
               (value.VarType() == TVarType::varInteger || value.VarType() == TVarType::varInt64
                    ? (vi = value.AsInt64(), true)
                    : TryStrToInt64(Trim(vs), vi));
  for (const Item& it : items) {
    if (whole) {
      int64_t lo = StrToInt64(it.Low), hi = it.Range() ? StrToInt64(it.High) : lo;
      if (vi >= lo && vi <= hi) return true;
    } else if (numeric) {
      double lo = ItemValue(it.Low, ftFloat).AsFloat();
      double hi = it.Range() ? ItemValue(it.High, ftFloat).AsFloat() : lo;
      if (vn >= lo && vn <= hi) return true;
    } else if (prefix) {
      if (!it.Range()) {
        if (vs.compare(0, it.Low.size(), it.Low) == 0) return true;
      } else {
        size_t n = std::max(it.Low.size(), it.High.size());
        String head = vs.substr(0, n);
        if (head >= it.Low && head <= it.High) return true;
      }
    } else {
      if (it.Range() ? (vs >= it.Low && vs <= it.High) : vs == it.Low) return true;
    }
  }
  return false;
}

bool CheckInInclusion(const Variant& value, const String& text, int kind) {
  return CheckInInclusion(value, text, std::vector<int>{kind});
}

}  // namespace Nutilinclusao
