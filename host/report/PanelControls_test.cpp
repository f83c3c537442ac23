/*
 * Exercises the panel controls through a parameter set rather than building them by hand. The
 * fixture declares a multi-choice list, a single-choice list, a text with a lookup and a date;
 * each test fetches a control by parameter name, changes it or the parameter, and checks the other
 * side. That two-way check is the point: controls hold no value of their own, so both views must
 * agree after each write.
 */
#include "host/report/PanelControls.h"

#include <gtest/gtest.h>

#include "host/report/Params.h"

namespace {

struct PainelTeste : ::testing::Test {
  TnpqPowerParam p;
  void SetUp() override {
    p.Declare("pTipoMovimento", ParamKind::List, "Movimento", "1;2", {{"1", "Entradas"}, {"2", "Saídas"}}, false, true);
    p.Declare("pModelo", ParamKind::List, "Modelo", "1", {{"1", "Analítico"}, {"2", "Sintético"}, {"3", "NCM"}});
    p.Declare("pTipoCredito", ParamKind::Text, "Crédito")->SetLookup("TABELASPED", "CODIGOTABSPED");
    p.Declare("pDataInicial", ParamKind::Date, "Data", "01/02/2026");
  }
};

TEST_F(PainelTeste, EachKindGetsItsControl) {
  EXPECT_NE(dynamic_cast<TnFraCtrlNDCheckListBox*>(p.EdFindControl("pTipoMovimento")), nullptr);
  EXPECT_NE(dynamic_cast<TnFraCtrlNDComboBox*>(p.EdFindControl("pModelo")), nullptr);
  EXPECT_NE(dynamic_cast<TnFraCtrlNDLinkEdit*>(p.EdFindControl("pTipoCredito")), nullptr);
  TnFraCtrlND* data = p.EdFindControl("pDataInicial");
  ASSERT_NE(data, nullptr);
  // The text "01/02/2026" is read day first, giving 1 February.
  EXPECT_EQ(data->GetAsDate(), EncodeDate(2026, 2, 1));
  EXPECT_EQ(p.EdFindControl("pNaoDeclarado"), nullptr);
  p.SetValues("pSoValor", "x");  // a value a report wrote is no panel parameter
  EXPECT_EQ(p.EdFindControl("pSoValor"), nullptr);
  EXPECT_EQ(p.EdFindControl("pModelo"), p.EdFindControl("PMODELO"));  // one control per parameter
}

TEST_F(PainelTeste, CheckListReadsAndWritesTheValueInListOrder) {
  auto* lista = static_cast<TnFraCtrlNDCheckListBox*>(p.EdFindControl("pTipoMovimento"))->CheckListBox();
  ASSERT_EQ(lista->Count(), 2);
  EXPECT_TRUE(lista->GetChecked(0));
  EXPECT_TRUE(lista->GetChecked(1));
  lista->SetChecked(0, false);
  EXPECT_EQ(p.GetValues("pTipoMovimento"), "2");
  lista->SetChecked(0, true);
  EXPECT_EQ(p.GetValues("pTipoMovimento"), "1;2");
  // Written out of order, with a comma and a blank, the value must still be recognised as holding
  // both choices.
  p.SetValues("pTipoMovimento", "2, 1");
  EXPECT_TRUE(lista->GetChecked(0));
  lista->SetChecked(1, false);
  lista->SetChecked(0, false);
  EXPECT_EQ(p.GetValues("pTipoMovimento"), "");
  // Two choices make 0 and 1 the valid indexes, so 2 is the first one refused.
  EXPECT_THROW(lista->SetChecked(2, true), EListError);
  int cliques = 0;
  lista->Click();  // no handler: nothing happens
  // Counts a click only when the sender passed is the inner list itself, not the control around
  // it.
  lista->OnClick = [&](TObject* s) { cliques += s == lista; };
  lista->Click();
  EXPECT_EQ(cliques, 1);
}

TEST_F(PainelTeste, ComboIndexFollowsTheValue) {
  auto* combo = static_cast<TnFraCtrlNDComboBox*>(p.EdFindControl("pModelo"))->ComboBox();
  EXPECT_EQ(combo->ItemIndex(), 0);
  p.SetValues("pModelo", "3");
  EXPECT_EQ(combo->ItemIndex(), 2);
  // "9" is none of the declared choices, so the index falls back to -1 while the parameter keeps
  // its text.
  p.SetValues("pModelo", "9");
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(1);
  EXPECT_EQ(p.GetValues("pModelo"), "2");
  EXPECT_THROW(combo->SetItemIndex(3), EListError);
}

TEST_F(PainelTeste, LinkAppliesTheHandlersConditionToItsOwnTable) {
  auto* link = static_cast<TnFraCtrlNDLinkEdit*>(p.EdFindControl("pTipoCredito"));
  EXPECT_EQ(link->SQLConsulta(), "select CODIGOTABSPED from TABELASPED order by CODIGOTABSPED");
  // The condition starts with a blank on purpose: the expected SQL has a single blank after
  // "where", which proves the trimming.
  link->OnFiltro = [](TObject*, String& f) { f += " CODIGOTABSPED like '4.3.07%'"; };
  EXPECT_EQ(link->SQLConsulta(),
            "select CODIGOTABSPED from TABELASPED where CODIGOTABSPED like '4.3.07%' order by CODIGOTABSPED");
  link->SetAsString("4.3.07.01");
  EXPECT_EQ(link->GetTexto(), "4.3.07.01");
  link->SetInicialWidth(190);
  EXPECT_EQ(link->InicialWidth(), 190);
  link->Reset("");
  EXPECT_EQ(link->GetTexto(), "");
  // The link copied its table name when it was built, so the control is fetched again after the
  // lookup changes. The semicolon and blanks make the name no plain identifier, and building the
  // SQL must raise.
  p.Param("pTipoCredito")->SetLookup("TABELASPED; drop table X", "CODIGOTABSPED");
  EXPECT_THROW(static_cast<TnFraCtrlNDLink*>(p.EdFindControl("pTipoCredito"))->SQLConsulta(), Exception);
}

}  // namespace
