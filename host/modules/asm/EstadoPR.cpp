// "TnFisDPGerarICMSPR": the ICMS of PR over a range of competences as its statement reads it: one row per item of
// TOTALICMSPR (SEQ 0) with its code, the code again as the printed number and its text, and one column per month.
// Nothing follows the month columns: the range statement would print a later column as one more month. The closing
// map ("pMapa" given) reads the same rows with a column per assessed period of the month instead (up to three
// decendial periods), the payment of each period in its own column.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor Dados(bool mapa) {
  Cursor c{.Nome = "cdsDados",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{1633, 1680}, {1690, 1699}, {1700, 1701}},
           .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Seq", ftString, 10, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 200, "O.DESCROPERACAOFIS"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"};
  if (mapa) {
    c.PorPeriodoApurado = 1;
    c.ComValor = "pMapa";
  } else {
    c.PorMes = true;
    c.SemValor = "pMapa";
  }
  return c;
}

const Modulo& PR() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSPR",
                        .Estado = "PR",
                        .Datas = Periodo::Competencia,
                        .Cursores = {Dados(false), Dados(true)},
                        .Parametros = {{"pDetalhar", "0"}, {"pMapa", ""}}};
  return m;
}

QUADRO_REGISTRAR(PR);

}  // namespace
