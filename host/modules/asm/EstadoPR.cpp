// "TnFisDPGerarICMSPR": the ICMS of PR over a range of competences as its statement reads it: one row per item of
// TOTALICMSPR (SEQ 0) with its code, the code again as the printed number and its text, and one column per month.
// Nothing follows the month columns: the range statement would print a later column as one more month.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

const Modulo& PR() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSPR",
      .Estado = "PR",
      .Datas = Periodo::Competencia,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{1633, 1680}, {1690, 1699}, {1700, 1701}},
                    .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"Seq", ftString, 10, "T.CODIGOOPERACAOFIS"},
                                {"Descricao", ftString, 200, "O.DESCROPERACAOFIS"}},
                    .Filtro = "T.SEQ = 0",
                    .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
                    .PorMes = true}},
      .Parametros = {{"pDetalhar", "0"}}};
  return m;
}

QUADRO_REGISTRAR(PR);

}  // namespace
