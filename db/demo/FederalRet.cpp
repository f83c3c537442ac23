// The demo office's part for the real-estate special-regime statement: the register 1800 rows of company 1's head
// office for January to March 2026, one a month for each of its developments under the RET ("Residencial Bela
// Vista" and a second one from February), with the revenue received, the financial revenue, the base and the
// unified payment at 4% under code 4095. It adds rows only, from a random stream of its own.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

void FederalRet(TnDMConexao& conn, int /*scale*/) {
  Rng rng(4402);
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL("select max(CHAVEEFDINCORPIMOB) from EFDINCORPIMOBRET where CODIGOEMPRESA = 1", Variant(),
                           true, true, -1, "", &conn));
  int chave = (ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsInteger()) + 1;
  Inserter ret(
      conn, "EFDINCORPIMOBRET",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEEFDINCORPIMOB", "DATALCTOFIS", "DESCRINCORPIMOB", "RECRECEBRET",
       "FORMAFATURAMENTO", "CNPJINCIMOB", "INCIMOB", "RECFINRET", "BCRET", "ALIQRET", "VLRECUNI", "CODIGOIMPOSTO"});
  const struct {
    const char* Nome;
    int Desde;
  } obras[] = {{"Residencial Bela Vista", 1}, {"Edifício Jardim das Acácias", 2}};
  const String cnpjs[] = {Cnpj(Digits(rng, 8), 1), Cnpj(Digits(rng, 8), 1)};
  for (int m = 1; m <= 3; ++m)
    for (int o = 0; o < 2; ++o) {
      if (m < obras[o].Desde) continue;
      const Cents recebido = rng.Int(180000, 620000) * 100, financeiro = rng.Int(800, 6500) * 100 + rng.Int(0, 99);
      const Cents base = recebido + financeiro;
      ret.Add({1, 1, chave++, Day(kDemoYear, m, DaysInMonth(kDemoYear, m)), obras[o].Nome, Money(recebido), "501",
               cnpjs[o], obras[o].Nome, Money(financeiro), Money(base), 4.0, Money(PercentOf(base, 4)), 4095});
    }
}

}  // namespace fisdb::demo
