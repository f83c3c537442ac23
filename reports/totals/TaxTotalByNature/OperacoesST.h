// The ICMS-ST operations of the states of the chosen establishments: the condition the operation picker of the
// totals by nature narrows its list with. Kept apart from the report so that the panel and its tests share it.
#pragma once

#include <functional>
#include <vector>

#include "host/rtl/SysUtils.h"

namespace natureza {

// The state's ST operation codes, each followed by ", "; "00" the default list; another state "".
String ListaOperacoesST(const String& uf);

// The condition " CODIGOOPERACAOFIS in ( ... ) " for the establishments of the company and establishment texts
// (lists "1,3,5-9", validated before they reach SQL), cached for the same texts.
class FiltroOperacoesST {
 public:
  // Runs the states' query; tests count it.
  using Consulta = std::function<std::vector<String>(const String& sql)>;
  explicit FiltroOperacoesST(Consulta consulta = {});
  String Condicao(const String& empresa, const String& estab);

 private:
  Consulta FConsulta;
  bool FMontado = false;
  String FFiltroOperacao, FOldFiltroEmpresa, FOldFiltroEstab;
};

}  // namespace natureza
