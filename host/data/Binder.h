// The parameter binder: one value per distinct ":name" (case-insensitive, in order of first appearance),
// every occurrence of a name taking that value, and a strict count check.
#pragma once

#include <vector>

#include "host/data/SqlTokenizer.h"
#include "host/rtl/Variant.h"

struct SqlParamScan {
  std::vector<String> Names;  // distinct names, spelled as first written
  std::vector<int> Slot;      // per token: the 0-based distinct index of a Param token, -1 for other tokens
};

FISHOST_API SqlParamScan ScanSqlParams(const std::vector<SqlToken>& tokens);
FISHOST_API SqlParamScan ScanSqlParams(const String& sql);
// EDatabaseError "Quantidade de parâmetros incompatível (n valores para m nomes) em: <sql>".
FISHOST_API void CheckSqlParamCount(const String& sql, size_t values, size_t names);

// A value as the drivers bind it.
enum class SqlBindKind { Null, Integer, Float, Currency, Text, Date, DateTime };
struct SqlBindValue {
  SqlBindKind Kind = SqlBindKind::Null;
  int64_t Int = 0;   // Integer (Boolean as 1/0)
  double Float = 0;  // Float, Currency
  String Text;       // Text; Date 'YYYY-MM-DD'; DateTime 'YYYY-MM-DD HH:MM:SS.zzz'; Currency '123.4500'
};
// Raises EDatabaseError for values that cannot be bound (objects, arrays).
FISHOST_API SqlBindValue ToBindValue(const Variant& v);
// Shortest text of a double in plain notation with "." decimals (17 significant digits at most): 30050 ->
// "30050", 17.5 -> "17.5", 1e70 -> "1" and 70 zeros. EDatabaseError for infinities and NaN.
FISHOST_API String FloatToSqlText(double v);
