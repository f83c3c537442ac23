// The automatic-code statement: the range run with the module and the title of each establishment's state.
#include "reports/statements/IcmsAutoCodeStatement/IcmsAutoCodeStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/asm/QuadroEngine.h"

// The code is checked against ESTADO before it becomes part of a class name; a state without a module raises when
// the module is created, never falling back on another state's.
String TIcmsAutoCodeStatement::ClasseProvedor() {
  const String uf = quadro::ValidarEstado(Trim(Main()->FieldByName("SiglaEstado")->AsString()));
  RepParam("pTitulo", "Demonstrativo ICMS/" + uf);
  return "TnFisDPGerarICMS" + uf;
}

FISREP_REPORT_CLASS(TIcmsAutoCodeStatement)
