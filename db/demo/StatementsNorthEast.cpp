// The demo rows of the RN, CE, PE, PB and AP monthly statements for March 2026, beside what the assessment books'
// part wrote for Natal (1/12), Fortaleza (1/13), Recife (1/14, 1/15), João Pessoa (1/11) and Macapá (1/16): the
// items only the statements print and the office's figures of them.
#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

// Fortaleza's tax-substitution list: a heading, the ST withheld on its sales with the document it came from, and
// the ST paid on entries.
void EscreverCE(TnDMConexao& conn, Inserter& op) {
  op.Add({26100, "ICMS devido por substituição tributária", 0, "T"});
  op.Add({26101, "ICMS retido nas saídas", 0, Null});
  op.Add({26102, "ICMS ST recolhido nas entradas", 0, Null});
  TotaisICMS ce(conn, "CE", 1, 13, 2026);
  ce.Add(3, 0, 26100, 0);
  ce.Add(3, 0, 26101, 18450);
  ce.Add(3, 1, 26101, 18450, "Retido na NF-e 4512 - Distribuidora Cariri");
  ce.Add(3, 0, 26102, 7320);
}

}  // namespace

void StatementsNorthEast(TnDMConexao& conn, int scale) {
  (void)scale;
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  EscreverCE(conn, op);
}

}  // namespace fisdb::demo
