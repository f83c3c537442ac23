// The main data set of a report, from its layout.
#include "host/report/MainData.h"

#include <cctype>

#include "host/data/Binder.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"

String RangeCondition(const String& column, const String& text, const String& name) {
  if (Trim(text).empty()) return "1=1";
  try {
    // The filter parses the list and builds the condition. Its own error is replaced below by one
    // that names the parameter and echoes the text.
    return Nutilinclusao::FilterInterval(column, text, Nutilinclusao::tiExato, false, ftInteger);
  } catch (const Exception&) {
    throw Exception("Parâmetro " + name + ": lista inválida \"" + EchoText(text) + "\"");
  }
}

namespace {

// The column is copied into the SQL text, so only letters, digits, "_" and "." may pass:
// "E.CODIGO" is accepted, "1A" and "A B" are not.
bool IsColumnName(const String& s) {
  if (s.empty() || !(isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return true;
}

// {range:COLUMN:pName} -> the validated condition; the values never enter the text unchecked.
String ExpandRanges(const String& sql, TnrwReport& rep) {
  String out;
  size_t pos = 0;
  for (;;) {
    size_t open = sql.find("{range:", pos);
    if (open == String::npos) break;
    size_t close = sql.find('}', open);
    if (close == String::npos) throw ELayoutError(rep.Layout().Source + ": unterminated {range:...} in the main SQL");
    // 7 is the length of "{range:". From "{range:E.COD:pCod}" the body is "E.COD:pCod", split at
    // its last colon into column and parameter.
    String body = sql.substr(open + 7, close - open - 7);
    size_t colon = body.rfind(':');
    String column = colon == String::npos ? String() : Trim(body.substr(0, colon));
    String name = colon == String::npos ? String() : Trim(body.substr(colon + 1));
    // A body without a colon leaves the column empty, which IsColumnName refuses, so both mistakes
    // share one error.
    if (!IsColumnName(column) || !rep.GetParams()->ParamUnCheck(name))
      throw ELayoutError(rep.Layout().Source + ": bad {range:" + body + "} in the main SQL");
    out += sql.substr(pos, open - pos) + RangeCondition(column, rep.RepParam(name), name);
    pos = close + 1;
  }
  return out + sql.substr(pos);
}

}  // namespace

std::unique_ptr<TnClientDataSet> OpenMainDataSet(TnrwReport& rep, TnDMConexao* conn) {
  if (Trim(rep.Layout().MainSQL).empty()) return nullptr;
  // Ranges are expanded first, so the scan below sees only the parameters left to bind.
  const String sql = ExpandRanges(rep.Layout().MainSQL, rep);
  std::vector<Variant> values;
  for (const String& name : ScanSqlParams(sql).Names) {
    TnpqParamItem* item = rep.GetParams()->ParamUnCheck(name);
    if (!item) throw ELayoutError(rep.Layout().Source + ": the main SQL names :" + name + ", which is not a parameter");
    String text = Trim(item->GetAsString());
    if (text.empty()) {
      // An empty value still takes its place as Null, because values are matched to the names by
      // position.
      values.push_back(Null);
      continue;
    }
    // Typed as the panel declares them, so that dates and numbers compare as such in SQL.
    switch (item->Kind()) {
      case ParamKind::Integer:
        values.emplace_back(StrToInt64(text));
        break;
      case ParamKind::Date:
        values.emplace_back(item->GetAsDate());
        break;
      default:
        values.emplace_back(text);
        break;
    }
  }
  Variant bound = values.empty() ? Null : VarArrayOf(values);
  // The handler runs after the SQL and values were collected, so parameters it changes do not
  // affect this opening.
  rep.OnBeforeOpenDataSet(&rep);
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, bound, true, true, -1, "", conn));
  ds->First();
  return ds;
}
