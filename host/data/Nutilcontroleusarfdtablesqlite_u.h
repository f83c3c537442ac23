// The host's controller of SQLite work tables, released before a report that copies work files starts.
#pragma once

#include "host/rtl/SysUtils.h"

namespace Nutilcontroleusarfdtablesqlite_u {

// Releases the controller: the work tables keep no shared state between runs here (each module owns its work
// file and the runner empties the work directory), so there is nothing to release; safe to call at any time.
FISHOST_API void ControleUsarFDTableSQLiteDestroy();

}  // namespace Nutilcontroleusarfdtablesqlite_u
