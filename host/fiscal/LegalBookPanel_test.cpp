// The panel rules of the terms parameters: which controls a change enables and disables.
#include "host/fiscal/LegalBookPanel.h"

#include <gtest/gtest.h>

#include "host/report/Params.h"

namespace {

const char* const kControles[] = {"pAssinCont", "pAssinSocio", "pDataEncExercSocial", "pCodigoCont"};

struct Caso {
  const char* Nome;
  const char* Alterado;   // the item the user changed
  const char* Termos;     // "pImprimirTermos" text
  const char* AssinCont;  // "pAssinCont" text
  // Expected enabled state of pAssinCont, pAssinSocio, pDataEncExercSocial, pCodigoCont, starting from a panel
  // whose controls are all disabled except where the change touches them.
  bool Esperado[4];
};

const Caso kCasos[] = {
    {"TermsOnAccountantSigns", "pImprimirTermos", "1", "1", {true, true, true, true}},
    {"TermsOnNoAccountant", "pImprimirTermos", "1", "0", {true, true, true, false}},
    {"TermsOff", "pImprimirTermos", "0", "1", {false, false, false, false}},
    {"TermsBlankOne", "pImprimirTermos", " 1", "1", {false, false, false, false}},
    {"TermsZeroOne", "pImprimirTermos", "01", "1", {false, false, false, false}},
    {"NameInCapitals", "PIMPRIMIRTERMOS", "1", "1", {true, true, true, true}},
    // The accountant's code follows his signature even with the terms off.
    {"AccountantSignsTermsOff", "pAssinCont", "0", "1", {false, false, false, true}},
    {"AccountantStops", "pAssinCont", "1", "0", {false, false, false, false}},
    {"AccountantInCapitals", "PASSINCONT", "0", "1", {false, false, false, true}},
    {"OtherParameter", "pDataInicial", "1", "1", {false, false, false, false}},
};

class LegalBookPanelTest : public ::testing::TestWithParam<Caso> {};

TEST_P(LegalBookPanelTest, EnablesExactlyWhatTheRuleSays) {
  const Caso& c = GetParam();
  TnpqPowerParam params;
  for (const char* n :
       {"pImprimirTermos", "pAssinCont", "pAssinSocio", "pDataEncExercSocial", "pCodigoCont", "pDataInicial"})
    params.Declare(n, ParamKind::Text);
  for (const char* n : kControles) params.EdEnabledField(n, false);
  params.SetValues("pImprimirTermos", c.Termos);
  params.SetValues("pAssinCont", c.AssinCont);
  params.SetValues("pCodigoCont", "7");
  TnpqParamItem changed(c.Alterado);
  LegalBookPanel::DoParamChange(&params, &changed);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(params.Param(kControles[i])->Enabled(), c.Esperado[i]) << c.Nome << " " << kControles[i];
  // Only the enabled state changes.
  EXPECT_EQ(params.GetValues("pCodigoCont"), "7");
  EXPECT_EQ(params.GetValues("pAssinCont"), c.AssinCont);
}

INSTANTIATE_TEST_SUITE_P(Casos, LegalBookPanelTest, ::testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& i) { return String(i.param.Nome); });

TEST(LegalBookPanel, NoParametersOrItemIsHarmless) {
  TnpqPowerParam params;
  TnpqParamItem item("pImprimirTermos");
  LegalBookPanel::DoParamChange(nullptr, &item);
  LegalBookPanel::DoParamChange(&params, nullptr);
  LegalBookPanel::DoParamChange(&params, &item);  // a panel without the controls
  EXPECT_EQ(params.Count(), 0);
}

}  // namespace
