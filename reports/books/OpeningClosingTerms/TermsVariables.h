// The two layout variables of the terms: the term text ("gemVTextoTermo") and the company's registration data
// ("gemVDadosTermo", items separated by "/-#%*&-/"), evaluated with text arguments as the layouts name them.
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"

namespace OpeningClosingTerms {

inline constexpr const char* kSeparadorDados = "/-#%*&-/";

class TLayoutVariables {
 public:
  // -1 when the layout defines no such variable.
  int IndexOf(const String& name) const;
  // "" for an unknown index.
  String Evaluate(int index, const void* context, const std::vector<String>& args) const;
};

// gemVTextoTermo (numeroLivro, numeroFolha, codigoEmpresa, dataInicial, dataFinal, termo "1"/"2").
String TextoTermoPadrao(const std::vector<String>& args);
// gemVDadosTermo (codigoEmpresa, codigoEstab, data, dataReferencia): 15 items; legend and value pairs from
// item 0, the municipality in item 7, the state in item 13, the term's date in item 14.
String DadosTermoPadrao(const std::vector<String>& args);

}  // namespace OpeningClosingTerms
