// "TnFisDPGerarISSQN": the ISSQN assessment statement of an establishment as the quadro engine reads it from the
// stored totals (TOTALISSQN, one row per period and item, SEQ 0): the items of the periods assessed for ISSQN
// (PERIODOAPURADOFIS tax kind 2) within pCompetenciaIni..pCompetenciaFim, one value column per period, under the
// titles of their groups. Items 440 to 446 are the period's other operations, 447 to 459 the assessment of the
// services rendered (458 the ISSQN due, or the estimate under the estimate regime), 460 to 475 the ISSQN withheld
// from the services taken. Descriptions are OPERACAOFIS's; what each item holds is whatever the assessment stored.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

const Modulo& GerarISSQN() {
  static const Modulo m{
      .Classe = "TnFisDPGerarISSQN",
      .Estado = "",
      .Datas = Periodo::Competencia,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::TotalISSQN,
                    .Codigos = {{440, 475}},
                    // SEQ: the line's number in its group; a title has none.
                    .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"SEQ", ftString, 3,
                                 "case when T.CODIGOOPERACAOFIS <= 446 then T.CODIGOOPERACAOFIS - 439 when "
                                 "T.CODIGOOPERACAOFIS <= 459 then T.CODIGOOPERACAOFIS - 446 else T.CODIGOOPERACAOFIS "
                                 "- 459 end"},
                                {"DESCRICAO", ftString, 100, "O.DESCROPERACAOFIS"},
                                {"TIPO", ftInteger, 0, "0"}},
                    .Filtro = "T.SEQ = 0",
                    .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
                    .Fixas = {{{Null, Null, "OUTRAS OPERAÇÕES", 1}, {{440, 446}}},
                              {{Null, Null, "APURAÇÃO DO ISSQN", 1}, {{447, 459}}},
                              {{Null, Null, "ISSQN RETIDO DOS PRESTADORES", 1}, {{460, 475}}}},
                    .PorPeriodoApurado = 2}},
      // Kept for the callers that pass it: the totals hold no detail rows to show.
      .Parametros = {{"pDetalhar", "0"}},
      .TipoImposto = 2};
  return m;
}

QUADRO_REGISTRAR(GerarISSQN);

}  // namespace
