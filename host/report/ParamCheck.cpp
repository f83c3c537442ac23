// The runner's checks of a report's parameters, by the kinds and bounds of its panel.
#include "host/report/ParamCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "host/report/MainData.h"
#include "host/rtl/DateUtils.h"

namespace {

// The array's size doubles as the default item limit of a state list: 28 entries, so at most 28
// items. The comparison in IsState is exact, which is why its caller passes capitals.
const char* const kStates[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                               "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};

bool IsState(const String& s) {
  return std::any_of(std::begin(kStates), std::end(kStates), [&](const char* uf) { return s == uf; });
}

// The items of a list, split at ";" or ",", trimmed; blank items (a check list's trailing ";") left out.
std::vector<String> Items(const String& value) {
  std::vector<String> out;
  size_t start = 0;
  // The loop runs one step past the last character so that the end of the text closes the final
  // item. For "1;2", i = 1 yields "1" and i = 3 yields "2".
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] != ';' && value[i] != ',') continue;
    String item = Trim(value.substr(start, i - start));
    if (!item.empty()) out.push_back(item);
    start = i + 1;
  }
  return out;
}

bool HasControl(const String& s) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // below 0x20, so accented text would be refused.
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// What a code may hold: digits, and letters or dots where the panel allows them.
struct CodeRule {
  bool Letters = false, Dots = false;
  int Length = paramlimits::kCodeLength;  // characters, dots left out
};

bool IsCode(const String& s, const CodeRule& rule) {
  // A dot at either end is refused even where dots are allowed. Inner dots pass without counting:
  // "4.3.07" has length 4.
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  int length = 0;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '.' && rule.Dots) continue;
    if (!std::isdigit(u) && !(rule.Letters && std::isalpha(u))) return false;
    ++length;
  }
  return length <= rule.Length;
}

// "a" or "a-b" of codes.
bool IsCodeOrRange(const String& item, const CodeRule& rule, bool ranges) {
  // The split is at the first dash. "5-9" gives the codes "5" and "9", while "1-2-3" leaves "2-3"
  // as the second code and fails on its dash. Where ranges are not allowed, the whole item goes to
  // IsCode, which refuses any dash. The order of the two ends is not compared here.
  const size_t dash = item.find('-');
  if (dash == String::npos || !ranges) return IsCode(item, rule);
  return IsCode(Trim(item.substr(0, dash)), rule) && IsCode(Trim(item.substr(dash + 1)), rule);
}

String Number(double v, bool whole) { return FormatFloat(whole ? "0" : "#,##0.00", v); }

String Quoted(const String& value) { return "\"" + EchoText(value) + "\""; }

String Months(int n) { return IntToStr(n) + (n == 1 ? " month" : " months"); }

// Counts the calendar months touched, both ends included, and ignores the days. From 31/01/2026 to
// 01/02/2026 is 2 months; from 15/11/2025 to 10/02/2026 is 12 + (2 - 11) + 1 = 4.
int MonthsSpanned(TDateTime start, TDateTime end) {
  int y1, m1, d1, y2, m2, d2;
  DecodeDate(start, y1, m1, d1);
  DecodeDate(end, y2, m2, d2);
  return (y2 - y1) * 12 + (m2 - m1) + 1;
}

// The fault of a value of one of the number kinds against its bounds.
String BoundsFault(const ParamDef& def, double v, double min, double max, bool maxExclusive, const char* what) {
  // Integers are shown without decimals, the other kinds with two, so the message matches how the
  // bound is meant to be typed.
  const bool whole = def.Kind == ParamKind::Integer;
  if (v >= min && (maxExclusive ? v < max : v <= max)) return "";
  const String top = maxExclusive ? "below " + Number(max, whole) : Number(max, whole);
  return String("is not ") + what + " from " + Number(min, whole) + " to " + top;
}

// Returns only the tail of the sentence, such as "is not an integer", or "" when the value suits;
// ParamValueFault puts the name and the quoted value in front. The general tests come first and
// the kinds after them, so an empty value passes for each kind, Output included.
String Fault(const ParamDef& def, const String& value) {
  const String v = Trim(value);
  if (v.empty()) return "";
  if (def.Kind == ParamKind::Output) return "is printed by the report: it takes no value";
  // The value is tested as given, not the trimmed copy, so a line break at either end counts too.
  if (HasControl(value)) return "holds control characters";
  // A list of choices or of states names each at most once.
  const int maxItems = def.MaxItems > 0                ? def.MaxItems
                       : def.Kind == ParamKind::List  ? std::max<int>(1, static_cast<int>(def.Choices.size()))
                       : def.Kind == ParamKind::State ? static_cast<int>(std::size(kStates))
                                                      : paramlimits::kListItems;
  const CodeRule rule{def.Letters, def.Dots, def.MaxLength > 0 ? def.MaxLength : paramlimits::kCodeLength};
  const int length = rule.Length;
  // Gives "" while the count is within the limit, so callers return its text only when it is not
  // empty.
  auto tooMany = [&](size_t n) -> String {
    return static_cast<int>(n) > maxItems
               ? "has " + IntToStr(static_cast<int64_t>(n)) + " items, more than " + IntToStr(maxItems)
               : String();
  };
  // A range list of a kind other than Code is settled here and never reaches the switch, so that
  // kind's own rules do not apply to it. Only digits are accepted, whatever letters or dots the
  // parameter declares.
  if (def.Range && def.Kind != ParamKind::Code) {
    const std::vector<String> items = Items(v);
    if (String f = tooMany(items.size()); !f.empty()) return f;
    for (const String& item : items)
      if (!IsCodeOrRange(item, CodeRule{false, false, length}, true))
        return "is not a list of codes and ranges (1,3,5-9; up to " + IntToStr(length) + " digits a code)";
    try {
      // Called only to see whether it raises; the condition it builds is dropped. It is a second
      // test after the item check, so a list it cannot handle is reported now rather than while
      // the report runs.
      RangeCondition(def.Name, v, def.Name);
    } catch (const Exception&) {
      return "is not a list of codes and ranges (1,3,5-9)";
    }
    return "";
  }
  switch (def.Kind) {
    case ParamKind::Integer: {
      int64_t n = 0;
      if (!TryStrToInt64(v, n)) return "is not an integer";
      // Parsing in 64 bits first lets a number such as 3000000000 be reported as out of range
      // instead of as no integer. The later bounds test then works on values that fit an int.
      if (n < INT32_MIN || n > INT32_MAX) return "is out of the integer range";
      return BoundsFault(def, static_cast<double>(n), def.Min.value_or(INT32_MIN), def.Max.value_or(INT32_MAX), false,
                         "a whole number");
    }
    case ParamKind::Amount:
    case ParamKind::Rate: {
      const bool rate = def.Kind == ParamKind::Rate;
      // A list of rates is split before any number is parsed, while a single rate falls through to
      // the parsing below and may use a decimal comma.
      if (rate && def.Multi) {
        // A list of rates splits at "," too: a rate in it takes a decimal point ("7.5;12").
        const std::vector<String> items = Items(v);
        if (String f = tooMany(items.size()); !f.empty()) return f;
        for (const String& item : items) {
          double x = 0;
          // Only digits and points are let through, so signs and exponents are refused before
          // parsing. The point is then turned into the comma the parser takes: "7.5" is parsed as
          // "7,5".
          const bool number = item.find_first_not_of("0123456789.") == String::npos &&
                              TryStrToFloat(StringReplace(item, ".", ",", rfReplaceAll), x);
          if (!number || x < def.Min.value_or(0) || x > def.Max.value_or(100))
            return "is not a list of rates from 0 to 100 (7.5;12)";
        }
        return "";
      }
      double x = 0;
      // Infinity and NaN are stopped here, before the bounds are compared and printed.
      if (!TryStrToFloat(v, x) || !std::isfinite(x))
        return rate ? "is not a rate (a percentage such as 12 or 12,5)" : "is not an amount (such as 1234,56)";
      if (rate) return BoundsFault(def, x, def.Min.value_or(0), def.Max.value_or(100), false, "a rate");
      // A declared maximum is itself allowed. Without one, the limit is paramlimits::kAmount and
      // is exclusive, hence the !def.Max argument.
      return BoundsFault(def, x, def.Min.value_or(0), def.Max.value_or(paramlimits::kAmount), !def.Max, "an amount");
    }
    case ParamKind::Date: {
      TDateTime d;
      if (!TryStrToDate(v, d)) return "is not a date (dd/mm/yyyy)";
      // Both limit years are accepted, the first day of 1900 and the last of 2100 included.
      const int year = YearOf(d);
      if (year < paramlimits::kFirstYear || year > paramlimits::kLastYear)
        return "is outside the years " + IntToStr(paramlimits::kFirstYear) + " to " + IntToStr(paramlimits::kLastYear);
      return "";
    }
    case ParamKind::Flag:
      return v == "0" || v == "1" ? "" : "is not a flag (0 or 1)";
    case ParamKind::List: {
      const std::vector<String> items = Items(v);
      if (String f = tooMany(items.size()); !f.empty()) return f;
      // The separator test catches values the item count misses: "1;" splits into one item but is
      // still compared whole with the choices. "1;2" gets "takes one choice" unless a choice is
      // literally "1;2".
      if (!def.Multi && (items.size() != 1 || v.find_first_of(";,") != String::npos)) {
        // A single choice may itself hold a separator only as one of the choices.
        const bool whole = std::any_of(def.Choices.begin(), def.Choices.end(),
                                       [&](const ParamChoice& c) { return SameText(c.Value, v); });
        return whole ? String() : items.size() > 1 ? "takes one choice" : "is not one of its choices";
      }
      // The first item without a matching choice is quoted in the message, but only when there are
      // several; with one item the caller's quote already shows it.
      for (const String& item : items)
        if (!std::any_of(def.Choices.begin(), def.Choices.end(),
                         [&](const ParamChoice& c) { return SameText(c.Value, item); }))
          return items.size() > 1 ? "holds " + Quoted(item) + ", which is not one of its choices"
                                  : "is not one of its choices";
      return "";
    }
    case ParamKind::Code: {
      // Without Multi the whole text is one item, so a ";" or "," in it fails the code rule
      // instead of splitting it.
      const std::vector<String> items = def.Multi ? Items(v) : std::vector<String>{v};
      if (String f = tooMany(items.size()); !f.empty()) return f;
      for (const String& item : items)
        if (!IsCodeOrRange(item, rule, def.Range))
          return String("is not ") + (def.Multi ? "a list of codes" : "a code") + " (" +
                 (def.Letters ? "letters and digits" : "digits") + (def.Dots ? " and dots" : "") + ", up to " +
                 IntToStr(length) + (def.Multi ? " a code" : "") + (def.Range ? "; ranges as 5-9" : "") + ")";
      return "";
    }
    case ParamKind::State: {
      const std::vector<String> items = def.Multi ? Items(v) : std::vector<String>{v};
      if (String f = tooMany(items.size()); !f.empty()) return f;
      // Lower case is accepted here because Normalized turns the value into capitals before the
      // report gets it.
      for (const String& item : items)
        if (!IsState(UpperCase(item)))
          return String("is not ") + (def.Multi ? "a list of states (SP;MG)" : "a state (SP, MG...)");
      return "";
    }
    case ParamKind::Text: {
      const int max = def.MaxLength > 0 ? def.MaxLength : paramlimits::kTextLength;
      if (Length(v) > max) return "is longer than " + IntToStr(max) + " characters";
      return "";
    }
    // Output values were already answered at the top; the case is here so that the switch names
    // the kind.
    case ParamKind::Output:
      break;
  }
  return "";
}

// The names of a start and of its end differ in one word.
const std::pair<const char*, const char*> kPairWords[] = {
    {"Inicial", "Final"}, {"Ini", "Fin"}, {"Ini", "Fim"}, {"Anterior", "Atual"}};

// What the report reads: a state in capitals; the items of a list joined by ";", as the panel's check list writes
// them (the reports split at ";" only).
String Normalized(const ParamDef& def, const String& value) {
  // Range lists are left out and pass on unchanged, since commas and dashes are part of their
  // syntax. Otherwise "2, 1" becomes "2;1", and a state list "sp, mg" becomes "SP;MG". A value
  // that is no list and no state also passes unchanged, outer blanks included.
  const bool list = def.Multi && !def.Range &&
                    (def.Kind == ParamKind::List || def.Kind == ParamKind::Code || def.Kind == ParamKind::State);
  if (!list) return def.Kind == ParamKind::State ? UpperCase(Trim(value)) : value;
  String out;
  for (const String& item : Items(value)) out += (out.empty() ? "" : ";") + item;
  return def.Kind == ParamKind::State ? UpperCase(out) : out;
}

// The numbers of a start and of its end, when both are given and comparable.
bool Comparable(const ParamDef& def, const String& a, const String& b, double& x, double& y) {
  // x and y are set only when both texts parse; on false the caller must not use them.
  if (def.Kind == ParamKind::Date) {
    TDateTime d1, d2;
    if (!TryStrToDate(a, d1) || !TryStrToDate(b, d2)) return false;
    x = d1.Value;
    y = d2.Value;
    return true;
  }
  // Codes with letters or dots, and lists of codes, have no single number to compare, so their
  // pairs are not ordered. The same goes for kinds not handled here, such as amounts and rates.
  if (def.Kind == ParamKind::Integer || (def.Kind == ParamKind::Code && !def.Letters && !def.Dots && !def.Multi)) {
    int64_t i = 0, j = 0;
    if (!TryStrToInt64(a, i) || !TryStrToInt64(b, j)) return false;
    x = static_cast<double>(i);
    y = static_cast<double>(j);
    return true;
  }
  return false;
}

}  // namespace

// Finds pairs by name alone: in each parameter's name the first occurrence of a start word is
// swapped for its end word, and the result is looked up. "pLctoIni" leads to "pLctoFin". The pairs
// hold pointers into the layout, which must outlive them and keep its parameter list unchanged.
std::vector<ParamPair> ParamPairs(const ReportLayout& layout) {
  std::vector<ParamPair> out;
  for (const ParamDef& start : layout.Params) {
    for (const auto& [first, last] : kPairWords) {
      const size_t at = start.Name.find(first);
      if (at == String::npos) continue;
      String name = start.Name;
      // For "pDataInicial" the first word pair gives "pDataFinal", while "Ini" to "Fin" gives
      // "pDataFincial", which normally matches no parameter.
      name.replace(at, std::char_traits<char>::length(first), last);
      const ParamDef* end = layout.FindParam(name);
      // Parameters of different kinds are no pair even when their names fit, since their values
      // could not be compared.
      if (!end || end == &start || end->Kind != start.Kind) continue;
      // "Inicial" holds "Ini": one pair whichever word found it.
      if (std::none_of(out.begin(), out.end(), [&](const ParamPair& p) { return p.End == end; }))
        out.push_back({&start, end});
    }
  }
  return out;
}

// The message quotes the value as given, not trimmed, passed through Quoted so that it can be
// shown on one line.
String ParamValueFault(const ParamDef& def, const String& value) {
  const String fault = Fault(def, value);
  return fault.empty() ? fault : "parameter " + def.Name + ": " + Quoted(value) + " " + fault;
}

// Collects short phrases and joins them with ", ". The defaults shown for amounts, rates and code
// lengths repeat those Fault applies, so a change to one needs the same change in the other.
String ParamBounds(const ReportLayout& layout, const ParamDef& def) {
  std::vector<String> parts;
  const auto number = [&](double v) { return Number(v, def.Kind == ParamKind::Integer); };
  switch (def.Kind) {
    case ParamKind::Integer:
      if (def.Min && def.Max) parts.push_back(number(*def.Min) + " to " + number(*def.Max));
      else if (def.Min) parts.push_back("from " + number(*def.Min));
      else if (def.Max) parts.push_back("up to " + number(*def.Max));
      break;
    case ParamKind::Amount:
      parts.push_back(number(def.Min.value_or(0)) + " to " +
                      (def.Max ? number(*def.Max) : "below " + number(paramlimits::kAmount)));
      break;
    case ParamKind::Rate:
      parts.push_back(number(def.Min.value_or(0)) + " to " + number(def.Max.value_or(100)) + "%");
      break;
    case ParamKind::Code:
      parts.push_back(String(def.Letters ? "letters and digits" : "digits") + (def.Dots ? " and dots" : "") +
                      ", up to " + IntToStr(def.MaxLength > 0 ? def.MaxLength : paramlimits::kCodeLength) +
                      (def.Multi ? " a code" : "") + (def.Range ? ", ranges as 5-9" : ""));
      break;
    case ParamKind::Text:
      if (def.Range)
        parts.push_back("up to " + IntToStr(def.MaxLength > 0 ? def.MaxLength : paramlimits::kCodeLength) +
                        " digits a code");
      else if (def.MaxLength > 0)
        parts.push_back("up to " + IntToStr(def.MaxLength) + " characters");
      break;
    case ParamKind::Output:
      parts.push_back("printed by the report");
      break;
    default:
      break;
  }
  if (def.MaxItems > 0) parts.push_back("up to " + IntToStr(def.MaxItems) + " items");
  for (const ParamPair& pair : ParamPairs(layout)) {
    // Pair notes go only to the end parameter. The match is by address, so def must be the
    // layout's own element; a copy would get no notes.
    if (pair.End != &def) continue;
    // Only a limit the panel declares is listed; the general one, paramlimits::kMonths, is still
    // enforced by CheckRunParams.
    if (def.MaxMonths > 0)
      parts.push_back("at most " + Months(def.MaxMonths) + " from " + pair.Start->Name);
    if (def.ReportChecksOrder) parts.push_back("the report checks it follows " + pair.Start->Name);
  }
  String out;
  for (const String& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// Works in two passes: each text is split, looked up, checked and normalised in the order given,
// then the start/end pairs are compared. The pairs must wait, since either half may come later in
// the arguments or from a default. The result points into the layout and lists only the parameters
// given.
std::vector<GivenParam> CheckRunParams(const ReportLayout& layout, const std::vector<String>& given) {
  std::vector<GivenParam> out;
  for (const String& p : given) {
    // The split is at the first "=", so "pX=a=b" gives the value "a=b". "pX=" is accepted with an
    // empty value, while "=a" has no name and is refused.
    const size_t eq = p.find('=');
    if (eq == String::npos || eq == 0) throw EParamError("-p needs NAME=VALUE, got " + Quoted(p));
    const String name = p.substr(0, eq), value = p.substr(eq + 1);
    const ParamDef* def = layout.FindParam(name);
    if (!def) throw EParamError("unknown parameter " + EchoText(name) + " for report " + layout.Name);
    if (const String fault = ParamValueFault(*def, value); !fault.empty()) throw EParamError(fault);
    // A repeated name is not an error: each occurrence is checked and kept in order.
    out.push_back({def, Normalized(*def, value)});
  }
  // The pairs over what the report will read: the value given last, else the panel's default.
  auto valueOf = [&](const ParamDef* def) {
    // Searching from the back finds the last occurrence. One given as empty also counts, so it
    // hides the default and its pair is then skipped.
    for (auto it = out.rbegin(); it != out.rend(); ++it)
      if (it->Def == def) return Trim(it->Value);
    return Trim(def->Default);
  };
  for (const ParamPair& pair : ParamPairs(layout)) {
    const String a = valueOf(pair.Start), b = valueOf(pair.End);
    double x = 0, y = 0;
    if (a.empty() || b.empty() || !Comparable(*pair.Start, a, b, x, y)) continue;
    // Equal values pass, so a period of a single day is valid.
    if (y < x) {
      // Leaves the pair to the report's own message and skips the span test as well, which means
      // nothing for a reversed pair.
      if (pair.End->ReportChecksOrder) continue;
      throw EParamError("parameter " + pair.End->Name + ": " + Quoted(b) + " is before " + pair.Start->Name + " " +
                        Quoted(a));
    }
    if (pair.Start->Kind != ParamKind::Date) continue;
    TDateTime d1, d2;
    // The results can be ignored because Comparable has just parsed these same two texts.
    TryStrToDate(a, d1);
    TryStrToDate(b, d2);
    const int most = pair.End->MaxMonths > 0 ? pair.End->MaxMonths : paramlimits::kMonths;
    // With a limit of 12, 01/01/2026 to 31/12/2026 spans 12 months and passes; an end of
    // 01/01/2027 makes it 13 and is refused.
    if (MonthsSpanned(d1, d2) > most)
      throw EParamError("parameter " + pair.End->Name + ": " + Quoted(b) + " is more than " + Months(most) + " from " +
                        pair.Start->Name + " " + Quoted(a) + ", more than the report prints at once");
  }
  return out;
}
