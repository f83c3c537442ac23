// Opening a report's main data set: the layout's main SQL with its named parameters bound from the
// values of the report's panel. The runner and the sub-reports share it.
#pragma once

#include <memory>

#include "host/report/Report.h"

class TnDMConexao;

// The SQL condition for column over a list of integer codes and ranges ("1,3,5-9", ";" also separates),
// rendered by the host's list filter; "1=1" when empty. A malformed list raises
// Exception "Parâmetro <name>: lista inválida \"<text>\"", naming the panel parameter.
FISHOST_API String RangeCondition(const String& column, const String& text, const String& name);

// The main SQL may hold {range:COLUMN:pName}: the condition above for the panel value of pName.
// nullptr when the layout has no main SQL. A parameter the panel lacks raises ELayoutError; SQL errors pass.
FISHOST_API std::unique_ptr<TnClientDataSet> OpenMainDataSet(TnrwReport& rep, TnDMConexao* conn = nullptr);
