// The shared party lookup: a party found by its code, then its columns read by name.
#pragma once

#include <map>

#include "host/rtl/Variant.h"

class FISHOST_API TnUtilPessoa {
 public:
  // Reads the party's PESSOA row; false (and no row) when there is none.
  bool EncontrarPessoaPorCodigo(int codigo);
  // A column of the party found last; Null when none was found.
  Variant GetValorCampo(const String& coluna) const;

 private:
  std::map<String, Variant> FPessoa;  // the row found, by upper-case column name; empty when none
};

namespace Nutilpessoa_u {

// The shared instance.
FISHOST_API TnUtilPessoa& ControlePessoa();

}  // namespace Nutilpessoa_u
