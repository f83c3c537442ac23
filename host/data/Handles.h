// Data sets passed between reports and modules through integer parameters: a registry of small positive
// ids, so that no pointer ever travels as a number and a freed data set can never be reached again.
#pragma once

#include "host/rtl/System.h"
#include "host/rtl/Variant.h"

class TnClientDataSet;

namespace Handles {
// A positive id for ds, never 0; the same data set registered twice keeps its id.
FISHOST_API int Register(TnClientDataSet* ds);
// The data set of id, or nullptr when the id is unknown or its data set was freed.
FISHOST_API TnClientDataSet* Resolve(int id);
// As Resolve, but an unknown id raises "Referência de conjunto de dados inválida: <id>" (for modules).
FISHOST_API TnClientDataSet* ResolveOrRaise(int id);
// The data set an output value designates, the id as decimal text or as an integer: empty or 0 is none
// (nullptr); anything else that names no live data set raises as ResolveOrRaise, quoting the value.
FISHOST_API TnClientDataSet* FromValue(const Variant& value);
}  // namespace Handles
