// Literal renderers, rounding and the unattended flag.
#include "host/data/Nutil.h"

#include <cctype>
#include <cmath>

#include "host/data/Binder.h"
#include "host/rtl/DateUtils.h"

namespace {

// Renders values as literal text for SQL and for cursor filters, and adds rounding, text and date
// helpers. The ValorParaSQL and ValorParaFiltro overloads share one path: Render pads what Literal
// returns, and Literal chooses the form by column type, or by the value's own type when the column
// type has no case. Two variables keep state between calls: this flag and the pinned instant
// gAgora.
bool gUnattended = false;

// Doubles each quote inside the text: it's becomes 'it''s'.
String Quoted(const String& s) {
  if (s.find('\0') != String::npos) throw EConvertError("Texto com caractere nulo não pode ir para SQL");
  String out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// A time of exactly midnight is written as a date alone, even with keepTime.
String DateLiteral(TDateTime d, bool keepTime) {
  return "'" + (keepTime && Frac(d) != 0 ? DateTimeToISO(d) : DateToISO(d)) + "'";
}

String IntegerLiteral(const Variant& v) {
  if (v.VarType() == TVarType::varString) {
    // Text given for an integer column must be an integer, nothing else.
    String s = Trim(v.AsString());
    int64_t n = 0;
    // Stops forms such as 12.5 or 1e3 here. A misplaced sign, as in 1-2, passes this check and is
    // left to StrToInt64.
    if (s.empty() || s.find_first_not_of("+-0123456789") != String::npos) {
      throw EConvertError("'" + EchoText(v.AsString()) + "' não é um número inteiro válido");
    }
    n = StrToInt64(s);
    return IntToStr(n);
  }
  // Drops the fraction without rounding: 12.9 gives 12 and -12.9 gives -12.
  if (v.VarType() == TVarType::varDouble) return IntToStr(Trunc(v.AsFloat()));
  return IntToStr(v.AsInt64());
}

String Literal(const Variant& v, int type) {
  // Comes before the type switch, so a null renders as NULL whatever the column type.
  if (v.IsNull() || v.IsEmpty()) return "NULL";
  switch (type) {
    case ftString:
      return Quoted(v.VarType() == TVarType::varDouble ? FloatToSqlText(v.AsFloat()) : v.AsString());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
      return IntegerLiteral(v);
    case ftBoolean:
      return v.AsBoolean() ? "1" : "0";
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return FloatToSqlText(v.AsFloat());
    case ftDate:
      return DateLiteral(v.AsDateTime(), false);
    case ftDateTime:
    case ftTime:
      return DateLiteral(v.AsDateTime(), true);
    default:
      break;
  }
  // Typed by the value.
  switch (v.VarType()) {
    case TVarType::varBoolean:
      return v.AsBoolean() ? "1" : "0";
    case TVarType::varInteger:
    case TVarType::varInt64:
      return IntToStr(v.AsInt64());
    case TVarType::varDouble:
    case TVarType::varCurrency:
      return FloatToSqlText(v.AsFloat());
    case TVarType::varDate:
      return DateLiteral(v.AsDateTime(), true);
    case TVarType::varString:
      return Quoted(v.AsString());
    default:
      throw EConvertError("Valor sem representação em SQL");
  }
}

// The blanks on both sides let callers join the literal to an operator or a following word.
String Render(const Variant& v, int type) { return " " + Literal(v, type) + " "; }

// An integer field Id holding 3 with op = gives "Id = 3 ". Without the name, op is ignored and
// only the padded literal returns.
String FieldForm(const TField* field, const String& op, bool withName) {
  if (!field) throw EDatabaseError("Campo nulo");
  String lit = Render(field->IsNull() ? Null : field->AsVariant(), field->DataType());
  if (!withName) return lit;
  return field->FieldName() + " " + Trim(op) + lit;
}

// Snaps r to the nearest integer or half when it is within binary noise of it, so that decimal
// amounts (2.675 stored as 2.67499999...) round and truncate as written.
double Snap(double r) {
  double tol = std::max(1.0, std::fabs(r)) * 1e-13;
  // Doubling turns halves into whole numbers, so one rounding finds the nearest integer or half.
  double twice = std::round(r * 2);
  if (std::fabs(r * 2 - twice) <= tol * 2) return twice / 2;
  return r;
}

}  // namespace

namespace Nutil {

String ValorParaSQL(const Variant& value, TFieldType fieldType) { return Render(value, fieldType); }
String ValorParaSQL(const Variant& value, int fieldType) { return Render(value, fieldType); }
String ValorParaSQL(const Variant& value) { return Render(value, ftUnknown); }
String ValorParaSQL(const TField* field, const String& op, bool withName) { return FieldForm(field, op, withName); }
String ValorParaFiltro(const Variant& value, TFieldType fieldType) { return Render(value, fieldType); }
String ValorParaFiltro(const Variant& value, int fieldType) { return Render(value, fieldType); }
String ValorParaFiltro(const Variant& value) { return Render(value, ftUnknown); }
String ValorParaFiltro(const TField* field, const String& op, bool withName) { return FieldForm(field, op, withName); }

double RoundValor(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  double p = std::pow(10.0, decimals);
  double r = Snap(x * p);
  double rounded = std::trunc(r);
  if (std::fabs(r - rounded) >= 0.5) rounded += r < 0 ? -1 : 1;
  return rounded / p;
}

double TruncDecimal(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  double p = std::pow(10.0, decimals);
  double r = x * p;
  double near = std::round(r);
  // Without this, 0.29 at two decimals scales to 28.999999999999996 and would truncate to 0.28.
  if (std::fabs(r - near) <= std::max(1.0, std::fabs(r)) * 1e-13) r = near;
  return std::trunc(r) / p;
}

// Keeps empty pieces: "a;;b;" split on ";" gives a, empty, b, empty. An empty text gives no pieces
// at all.
std::vector<String> StrToStrArray(const String& text, const String& separator) {
  std::vector<String> out;
  if (text.empty()) return out;
  // Searching for an empty separator would match at the same place forever.
  if (separator.empty()) return {text};
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != String::npos; start = at + separator.size())
    out.push_back(text.substr(start, at - start));
  out.push_back(text.substr(start));
  return out;
}

// Signs and decimal marks are dropped too: "-1.5" gives "15".
String LimparStrToInteger(const String& text, const String& padrao) {
  String digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? padrao : digits;
}

TDateTime RetornaDataValidaCotacao(int quoteType, TDateTime date) {
  if (quoteType == 2) return StartOfTheMonth(date);
  if (quoteType == 3) return StartOfTheYear(date);
  return DateOf(date);
}

// A null field gives an empty list, never a null pointer.
std::unique_ptr<TStringList> PegarDefinicao(const TField* field) {
  auto list = std::make_unique<TStringList>();
  if (field) list->SetText(field->Definicao());
  return list;
}

double Dividir(double a, double b) { return b == 0 ? 0.0 : a / b; }

bool InIntArray(int value, const std::vector<int>& list) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

// Lowers the whole text, then raises the first letter of each word: "PAO D'AGUA 2A" gives "Pao
// D'agua 2a".
String Capitalize(const String& text) {
  const String lower = AnsiLowerCase(text);
  String out;
  bool inicio = true;
  for (size_t i = 0; i < lower.size();) {
    const unsigned char c = static_cast<unsigned char>(lower[i]);
    // One character: its UTF-8 sequence whole.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    const String ch = lower.substr(i, n);
    const bool letra = n > 1 || std::isalnum(c);
    out += inicio && letra ? AnsiUpperCase(ch) : ch;
    // An apostrophe does not start a new word, and digits count as letters.
    inicio = !letra && ch != "'";
    i += n;
  }
  return out;
}

namespace {
TDateTime gAgora;
}  // namespace

// A default TDateTime means no pinned instant, so passing one to FixarAgora returns to the real
// clock.
TDateTime Now() { return gAgora == TDateTime() ? ::Now() : gAgora; }
void FixarAgora(TDateTime instant) { gAgora = instant; }

String PadCharLeft(const String& text, int width, char fill) { return PreencherEsquerda(text, width, fill); }

double RoundValorBcd(double x, int decimals) { return RoundValor(x, decimals); }

String PreencherEsquerda(const String& text, int width, char fill) {
  // Width in characters: the bytes that continue a UTF-8 character do not count.
  int chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  // Text already at or over the width is returned whole, never cut.
  return chars >= width ? text : String(static_cast<size_t>(width - chars), fill) + text;
}

bool EhCloud() { return gUnattended; }
bool EhHttpExe() { return gUnattended; }
void SetUnattended(bool unattended) { gUnattended = unattended; }

}  // namespace Nutil
