// Opening a report's main data set: the layout's main SQL with its named parameters bound from the
// values of the report's panel. The runner and the sub-reports share it.
#pragma once

#include <memory>

#include "host/report/Report.h"

class TnDMConexao;

// nullptr when the layout has no main SQL. A parameter the panel lacks raises ELayoutError; SQL errors pass.
FISHOST_API std::unique_ptr<TnClientDataSet> OpenMainDataSet(TnrwReport& rep, TnDMConexao* conn = nullptr);
