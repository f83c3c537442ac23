// The distinct-name parameter binder and the conversion of values for the drivers.
#include "host/data/Binder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "host/rtl/DateUtils.h"

SqlParamScan ScanSqlParams(const std::vector<SqlToken>& tokens) {
  SqlParamScan scan;
  scan.Slot.assign(tokens.size(), -1);
  std::map<String, int> index;  // folded name -> distinct index
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].Kind != SqlTokenKind::Param) continue;
    auto [it, fresh] = index.emplace(FoldCase(tokens[i].Text), static_cast<int>(scan.Names.size()));
    if (fresh) scan.Names.push_back(tokens[i].Text);
    scan.Slot[i] = it->second;
  }
  return scan;
}

SqlParamScan ScanSqlParams(const String& sql) { return ScanSqlParams(TokenizeSql(sql)); }

void CheckSqlParamCount(const String& sql, size_t values, size_t names) {
  if (values == names) return;
  throw EDatabaseError("Quantidade de parâmetros incompatível (" + std::to_string(values) + " valores para " +
                       std::to_string(names) + " nomes)\nSQL: " + sql);
}

String FloatToSqlText(double v) {
  if (!std::isfinite(v)) throw EDatabaseError("Valor numérico inválido para SQL");
  if (v == 0) return "0";
  // Shortest round-trip digits in plain notation, which both engines read. Fixed notation would spell out every
  // binary digit of a large whole number (1e70 -> 10000000000000000725...), so those are laid out from the
  // scientific form: its digits, then zeros.
  if (std::fabs(v) >= 1e17) {
    char sci[40];
    auto r = std::to_chars(sci, sci + sizeof sci - 1, v, std::chars_format::scientific);
    if (r.ec != std::errc()) throw EDatabaseError("Valor numérico inválido para SQL");
    *r.ptr = '\0';
    String out;
    const char* p = sci;
    for (; p < r.ptr && *p != 'e'; ++p)
      if (*p != '.') out += *p;
    int exp10 = std::atoi(p + 1);
    size_t digits = out.size() - (v < 0 ? 1 : 0);
    out.append(static_cast<size_t>(exp10) + 1 - digits, '0');
    return out;
  }
  // The widest below that is the smallest subnormal: "-0.", 323 zeros and its digit.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) throw EDatabaseError("Valor numérico inválido para SQL");
  return String(buf, r.ptr);
}

SqlBindValue ToBindValue(const Variant& v) {
  SqlBindValue b;
  switch (v.VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull:
      break;
    case TVarType::varBoolean:
      b.Kind = SqlBindKind::Integer;
      b.Int = v.AsBoolean() ? 1 : 0;
      break;
    case TVarType::varInteger:
    case TVarType::varInt64:
      b.Kind = SqlBindKind::Integer;
      b.Int = v.AsInt64();
      break;
    case TVarType::varDouble:
      b.Kind = SqlBindKind::Float;
      b.Float = v.AsFloat();
      b.Text = FloatToSqlText(b.Float);
      break;
    case TVarType::varCurrency: {
      Currency c = v.AsCurrency();
      b.Kind = SqlBindKind::Currency;
      b.Float = c.ToDouble();
      // The magnitude is unsigned: the most negative amount has no positive twin in 64 bits.
      uint64_t a = c.Scaled < 0 ? 0 - static_cast<uint64_t>(c.Scaled) : static_cast<uint64_t>(c.Scaled);
      char frac[8];
      std::snprintf(frac, sizeof frac, "%04llu", static_cast<unsigned long long>(a % 10000));
      b.Text = String(c.Scaled < 0 ? "-" : "") + std::to_string(a / 10000) + "." + frac;
      break;
    }
    case TVarType::varDate: {
      TDateTime d = v.AsDateTime();
      if (Frac(d) == 0) {
        b.Kind = SqlBindKind::Date;
        b.Text = DateToISO(d);
      } else {
        b.Kind = SqlBindKind::DateTime;
        b.Text = DateTimeToISO(d);
      }
      break;
    }
    case TVarType::varString:
      b.Kind = SqlBindKind::Text;
      b.Text = v.AsString();
      break;
    case TVarType::varObject:
    case TVarType::varArray:
      throw EDatabaseError("Tipo de valor não suportado como parâmetro SQL");
  }
  return b;
}
