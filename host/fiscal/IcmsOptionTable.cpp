// The states whose ICMS option has a table of its own.
#include "host/fiscal/IcmsOptionTable.h"

#include "host/rtl/SysUtils.h"

namespace {
const char* const kStates[] = {"SC", "RS", "PR", "AL", "PE", "SP", "RN", "CE", "MG", "MA",
                               "RO", "MT", "BA", "RJ", "GO", "DF", "ES", "MS", "SE"};
}  // namespace

namespace IcmsOptionTable {

String Suffix(const String& uf) {
  const String u = UpperCase(Trim(uf));
  for (const char* s : kStates)
    if (u == s) return s;
  return "OUTROS";
}

bool HasOwnTable(const String& uf) { return Suffix(uf) != "OUTROS"; }

}  // namespace IcmsOptionTable
