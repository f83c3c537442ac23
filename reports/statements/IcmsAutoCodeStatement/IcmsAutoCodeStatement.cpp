// The automatic-code statement: the range run with the module and the title of each establishment's state.
#include "reports/statements/IcmsAutoCodeStatement/IcmsAutoCodeStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

// The code is checked against ESTADO before it becomes part of a class name; a state without a module is refused by
// its name, never falling back on another state's module.
String TIcmsAutoCodeStatement::ClasseProvedor() {
  const String uf = quadro::ValidarEstado(Trim(Main()->FieldByName("SiglaEstado")->AsString()));
  RepParam("pTitulo", "Demonstrativo ICMS/" + uf);
  const String classe = "TnFisDPGerarICMS" + uf;
  if (!Nutilform::ModuleRegistered(classe))
    throw Exception("Não há demonstrativo do ICMS para o estado " + uf +
                    ": o sistema não guarda apuração do ICMS própria desse estado.");
  return classe;
}

FISREP_REPORT_CLASS(TIcmsAutoCodeStatement)
