// Opening a report's main data set: the layout's main SQL with its named parameters bound from the
// values of the report's panel. The runner and the sub-reports share it.
#pragma once

#include <memory>

#include "host/report/Report.h"

class TnDMConexao;

// A list of codes and ranges ("1,3,5-9", ";" also separates) as validated integer pairs; empty = none.
// Raises Exception "Parâmetro <name>: lista inválida \"<text>\"" on anything else.
FISHOST_API std::vector<std::pair<int64_t, int64_t>> ParseCodeRanges(const String& text, const String& name);
// The SQL condition for column over such a list: "(C IN (1,3) OR C BETWEEN 5 AND 9)"; "1=1" when empty.
FISHOST_API String RangeCondition(const String& column, const String& text, const String& name);

// The main SQL may hold {range:COLUMN:pName}: the condition above for the panel value of pName.
// nullptr when the layout has no main SQL. A parameter the panel lacks raises ELayoutError; SQL errors pass.
FISHOST_API std::unique_ptr<TnClientDataSet> OpenMainDataSet(TnrwReport& rep, TnDMConexao* conn = nullptr);
