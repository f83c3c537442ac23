// The tax totals' demo rows: financial surcharges on about one in eleven NF-e exits of every establishment (1.5 % of
// the document's value) and on one cancelled exit, which the surcharge listing leaves out. Only the surcharge column
// of those exits is written: nothing else prints it for NF-e exits.
#include "db/Database.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

void Totals(TnDMConexao& conn, int /*scale*/) {
  conn.ExecSQL(
      "update LCTOFISSAI set ACRESCIMOFINANCEIRO = round(cast(VALORCONTABIL * 0.015 as numeric), 2) where CDMODELO "
      "= '55' and CANCELADA = '0' and VALORCONTABIL > 0 and ACRESCIMOFINANCEIRO is null and CHAVELCTOFISSAI % 11 = 0");
  conn.ExecSQL(
      "update LCTOFISSAI set ACRESCIMOFINANCEIRO = 12.5 where CODIGOEMPRESA = 1 and CHAVELCTOFISSAI = (select "
      "min(CHAVELCTOFISSAI) from LCTOFISSAI where CODIGOEMPRESA = 1 and CDMODELO = '55' and CANCELADA = '1')");
}

}  // namespace fisdb::demo
