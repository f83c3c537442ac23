// Which ICMS option table an establishment's state reads: the states with a table of their own, the others
// OPCAOICMSOUTROS. The suffix is always one of these constants, so no outside text reaches a table name.
#pragma once

#include "host/rtl/System.h"

namespace IcmsOptionTable {

// "SC", "RS", ... for the states with a table of their own (any case given), "OUTROS" for the others.
FISHOST_API String Suffix(const String& uf);
// True when the state has a table of its own.
FISHOST_API bool HasOwnTable(const String& uf);

}  // namespace IcmsOptionTable
