// The competence parameters of the declarations: moved within their month or year, refused naming the parameter.
#include "reports/declarations/common/Declaracao.h"

#include <gtest/gtest.h>

#include "host/rtl/DateUtils.h"

namespace {

using declaracao::Ajuste;

TEST(Declaracao, CompetenceMovedOrRefused) {
  TnrwReport rep;
  // The report reads its parameters from rep, so values set through rep.GetParams() below reach
  // LerCompetencia, LerData and LerInteiro.
  TnrwBaseDll report(&rep);
  struct Caso {
    const char* texto;
    Ajuste ajuste;
    const char* esperado;  // nullptr: refused
  };
  // The cases cover a leap-year month end, padded text, a year alone and a day that does not exist
  // in its month.
  const Caso casos[] = {
      {"15/02/2026", Ajuste::Nenhum, "15/02/2026"},
      {"15/02/2026", Ajuste::InicioMes, "01/02/2026"},
      {"15/02/2024", Ajuste::FimMes, "29/02/2024"},
      {"15/02/2026", Ajuste::InicioAno, "01/01/2026"},
      {"15/02/2026", Ajuste::FimAno, "31/12/2026"},
      {" 01/03/2026 ", Ajuste::FimMes, "31/03/2026"},
      {"", Ajuste::Nenhum, nullptr},
      {"2026", Ajuste::FimAno, nullptr},
      {"31/02/2026", Ajuste::Nenhum, nullptr},
      {"abc", Ajuste::InicioMes, nullptr},
  };
  for (const Caso& c : casos) {
    rep.GetParams()->SetValues("pMesAno", c.texto);
    if (c.esperado) {
      EXPECT_EQ(DateToStr(declaracao::LerCompetencia(&report, "pMesAno", c.ajuste)), c.esperado) << c.texto;
      continue;
    }
    // Refused texts must read as zero from LerData even with an adjustment, since parsing fails
    // before any date is moved.
    EXPECT_EQ(declaracao::LerData(&report, "pMesAno", c.ajuste), TDateTime()) << c.texto;
    try {
      declaracao::LerCompetencia(&report, "pMesAno", c.ajuste);
      // Reached only when nothing was thrown; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.texto;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Competência Inválida! (pMesAno)");
    }
  }
  rep.GetParams()->SetValues("pOrdenacao", "x");
  // A default of 7 shows that the fallback is the caller's value and not the built-in 0.
  EXPECT_EQ(declaracao::LerInteiro(&report, "pOrdenacao", 7), 7);
  rep.GetParams()->SetValues("pOrdenacao", " 1 ");
  EXPECT_EQ(declaracao::LerInteiro(&report, "pOrdenacao"), 1);
}

}  // namespace
