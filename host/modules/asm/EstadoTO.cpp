// "TnFisDPGerarICMSTO": the ICMS assessment of TO as its book reads it, over the competence range "pCompetenciaIni"
// to "pCompetenciaFim": the range group, one row per item of TOTALICMSTO (SEQ 0) with one column per month of the
// range, which the range statements read too; the book picks its three quadros from it by lists of codes (170001 to
// 170020). The office stores the assessment once per assessed period, dated on its first day, so the column of the
// period's first month holds the whole period. The state statements add their own groups of cursors to this
// declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

const Modulo& TO() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSTO", .Estado = "TO", .Datas = Periodo::Qualquer, .Cursores = GrupoFaixa()};
  return m;
}

QUADRO_REGISTRAR(TO);

}  // namespace
