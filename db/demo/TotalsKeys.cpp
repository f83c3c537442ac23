// The demo rows of the tax totals by municipality and by fiscal history: the federal and secondary codes of the
// demo towns, and a fiscal history on about two documents in three of each side (the others without one). Only
// columns nothing printed before reads are written.
#include "db/Database.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

void TotalsKeys(TnDMConexao& conn, int /*scale*/) {
  conn.ExecSQL(
      "update MUNICIPIO set CODIGOFEDERAL = cast(CODIGOMUNIC % 10000 + 1000 as varchar(10)), CODIGOSECUND = "
      "SIGLAESTADO || cast(CODIGOMUNIC % 1000 as varchar(10)) where CODIGOFEDERAL is null");
  for (const char* lado : {"ENT", "SAI"})
    conn.ExecSQL(String("update LCTOFIS") + lado + " set CODIGOHISTFIS = 1 + CHAVELCTOFIS" + lado +
                 " % 12 where CODIGOHISTFIS is null and CHAVELCTOFIS" + lado +
                 " % 3 <> 0 and exists (select H.CODIGOEMPRESA from HISTORICOFIS H where H.CODIGOEMPRESA = LCTOFIS" +
                 lado + ".CODIGOEMPRESA)");
}

}  // namespace fisdb::demo
