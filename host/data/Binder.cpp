// The distinct-name parameter binder and the conversion of values for the drivers.
#include "host/data/Binder.h"

#include <charconv>
#include <cmath>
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
                       std::to_string(names) + " nomes) em: " + sql);
}

String FloatToSqlText(double v) {
  if (!std::isfinite(v)) throw EDatabaseError("Valor numérico inválido para SQL");
  if (v == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  // Shortest round-trip form; fixed notation keeps very small and very large amounts readable by both engines.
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
      int64_t a = c.Scaled < 0 ? -c.Scaled : c.Scaled;
      char frac[8];
      std::snprintf(frac, sizeof frac, "%04lld", static_cast<long long>(a % 10000));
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
