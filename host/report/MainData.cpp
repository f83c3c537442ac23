// The main data set of a report, from its layout.
#include "host/report/MainData.h"

#include "host/data/Binder.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

std::unique_ptr<TnClientDataSet> OpenMainDataSet(TnrwReport& rep, TnDMConexao* conn) {
  const String& sql = rep.Layout().MainSQL;
  if (Trim(sql).empty()) return nullptr;
  std::vector<Variant> values;
  for (const String& name : ScanSqlParams(sql).Names) {
    TnpqParamItem* item = rep.GetParams()->ParamUnCheck(name);
    if (!item)
      throw ELayoutError(rep.Layout().Source + ": the main SQL names :" + name + ", which is not a parameter");
    String text = Trim(item->GetAsString());
    if (text.empty()) {
      values.push_back(Null);
      continue;
    }
    // Typed as the panel declares them, so that dates and numbers compare as such in SQL.
    switch (item->Kind()) {
      case ParamKind::Integer: values.emplace_back(StrToInt64(text)); break;
      case ParamKind::Date: values.emplace_back(item->GetAsDate()); break;
      default: values.emplace_back(text); break;
    }
  }
  Variant bound = values.empty() ? Null : VarArrayOf(values);
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, bound, true, true, -1, "", conn));
  ds->First();
  return ds;
}
