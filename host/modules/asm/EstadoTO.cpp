// "TnFisDPGerarICMSTO": the ICMS assessment of TO as its book reads it, over the competence range "pCompetenciaIni"
// to "pCompetenciaFim": one row per item of TOTALICMSTO (SEQ 0) with one column per month of the range. The office
// stores the assessment once per assessed period, dated on its first day, so the column of the period's first
// month holds the whole period. The state statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group: items 170001 to 170020 (the book picks its three quadros by lists of codes).
std::vector<Cursor> Livro() {
  return {
      {.Nome = "cdsDados",
       .Origem = Fonte::TotalICMS,
       .Codigos = {{170001, 170020}},
       .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"}, {"DESCRICAO", ftString, 100, "O.DESCROPERACAOFIS"}},
       .Filtro = "T.SEQ = 0",
       .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
       .PorMes = true}};
}

const Modulo& TO() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSTO", .Estado = "TO", .Datas = Periodo::Competencia, .Cursores = Livro()};
  return m;
}

QUADRO_REGISTRAR(TO);

}  // namespace
