// The product totals' panel hooks and routines, over a report object whose parameters a test declares.
#include "reports/totals/common/PainelProduto.h"

#include <gtest/gtest.h>

#include "host/report/PanelControls.h"
#include "host/report/Params.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

namespace {

using namespace produto;

// Drives the panel the way a user would, by ticking items or picking a model and then clicking,
// and reads back which parameters are enabled and what values they hold. A test of installed hooks
// declares its parameters first, then builds PainelProduto over the fixture's dll and runs
// DepoisConfigurar, because the hooks go onto the controls of declared parameters. The fixture is
// built anew for every test, so no ticks or values carry over. The tests under ProdutoRotinas call
// the shared routines directly and need no report.
struct Dll : TnrwBaseDll {
  using TnrwBaseDll::TnrwBaseDll;
};

// Member order matters: dll and p are both initialised from rep, so rep must stay declared first.
struct Painel : ::testing::Test {
  TnrwReport rep;
  Dll dll{&rep};
  TnpqPowerParam* p = rep.GetParams();

  // Starts with both movement types ticked, model "1", no grouping and both totalizations ticked.
  // The flags leave a parameter out, or add pGerarDados, to imitate layouts that differ.
  void Declarar(bool credito = true, bool agrupar = true, bool gerarDados = false) {
    p->Declare("pTipoMovimento", ParamKind::List, "", "1;2", {{"1", "Entradas"}, {"2", "Saídas"}}, false, true);
    if (credito) p->Declare("pTipoCredito", ParamKind::Text)->SetLookup("TABELASPED", "CODIGOTABSPED");
    p->Declare("pTipoDebito", ParamKind::Text)->SetLookup("TABELASPED", "CODIGOTABSPED");
    p->Declare("pModelo", ParamKind::List, "", "1", {{"1", "Analítico"}, {"2", "Sintético"}, {"3", "NCM"}});
    if (agrupar) p->Declare("pAgrupar", ParamKind::List, "", "", {{"1", "CST"}, {"2", "CFOP"}}, false, true);
    p->Declare("pGerarTotalizacao", ParamKind::List, "", "1;2", {{"1", "CST"}, {"2", "CFOP"}}, false, true);
    if (gerarDados) p->Declare("pGerarDados", ParamKind::List, "", "", {{"1", "A"}}, false, true);
  }
  // The cast is unchecked, so the name must be one of the lists declared with a final true;
  // pModelo, declared without it, is reached through Combo instead.
  TnCheckListBox* Lista(const char* n) {
    return static_cast<TnFraCtrlNDCheckListBox*>(p->EdFindControl(n))->CheckListBox();
  }
  TnComboBox* Combo() { return static_cast<TnFraCtrlNDComboBox*>(p->EdFindControl("pModelo"))->ComboBox(); }
  TnFraCtrlNDLink* Link(const char* n) { return dynamic_cast<TnFraCtrlNDLink*>(p->EdFindControl(n)); }
  bool Hab(const char* n) { return p->Param(n)->Enabled(); }
  // Takes the item's position, not the model's code: Modelo(2) picks the third item, code "3", and
  // Modelo(0) returns to code "1".
  void Modelo(int i) {
    Combo()->SetItemIndex(i);
    Combo()->Click();
  }
};

TEST_F(Painel, MovementTypesEnableAndResetTheirTypeControls) {
  Declarar();
  PainelProduto painel(&dll, {});
  painel.DepoisConfigurar();
  EXPECT_TRUE(Hab("pTipoCredito"));
  EXPECT_TRUE(Hab("pTipoDebito"));
  EXPECT_EQ(Link("pTipoCredito")->InicialWidth(), 190);
  p->SetValues("pTipoDebito", "4.3.05.01");
  // Position 1 is option "2", the exits. Unticking it must disable and empty the debit type while
  // the entries keep the credit type enabled.
  Lista("pTipoMovimento")->SetChecked(1, false);
  Lista("pTipoMovimento")->Click();
  EXPECT_FALSE(Hab("pTipoDebito"));
  EXPECT_EQ(p->GetValues("pTipoDebito"), "");
  EXPECT_TRUE(Hab("pTipoCredito"));
  Lista("pTipoMovimento")->SetChecked(1, true);
  Lista("pTipoMovimento")->Click();
  EXPECT_TRUE(Hab("pTipoDebito"));
  EXPECT_EQ(p->GetValues("pTipoDebito"), "");
}

TEST_F(Painel, ModelAndGroupingDriveTheTotalizations) {
  Declarar(true, true, true);
  PainelProduto painel(&dll, {true, PrefixosDebitoPisCofins()});
  painel.DepoisConfigurar();
  EXPECT_FALSE(Hab("pAgrupar"));  // model 1 from the default
  EXPECT_TRUE(Hab("pGerarTotalizacao"));
  Modelo(2);
  EXPECT_TRUE(Hab("pAgrupar"));
  EXPECT_FALSE(Hab("pGerarDados"));
  EXPECT_FALSE(Hab("pGerarTotalizacao"));  // no grouping yet
  EXPECT_EQ(p->GetValues("pGerarTotalizacao"), "");
  Lista("pAgrupar")->SetChecked(1, true);
  Lista("pAgrupar")->Click();
  EXPECT_TRUE(Hab("pGerarTotalizacao"));
  EXPECT_EQ(p->GetValues("pGerarTotalizacao"), "");  // enabled, its items stay unchecked
  // Back in model code "1" the grouping is emptied, yet the totalizations are enabled, since only
  // the other models make them wait for a grouping.
  Modelo(0);
  EXPECT_FALSE(Hab("pAgrupar"));
  EXPECT_EQ(p->GetValues("pAgrupar"), "");
  EXPECT_TRUE(Hab("pGerarTotalizacao"));
  EXPECT_TRUE(Hab("pGerarDados"));
}

TEST_F(Painel, InstallsOnlyWhatTheLayoutHas) {
  // The movement list and the model are still declared here; the absence of pTipoCredito and
  // pAgrupar alone keeps their click hooks from being installed.
  Declarar(/*credito=*/false, /*agrupar=*/false);
  PainelProduto painel(&dll, {});
  painel.DepoisConfigurar();
  EXPECT_FALSE(Lista("pTipoMovimento")->OnClick);
  EXPECT_FALSE(Combo()->OnClick);
  ASSERT_NE(Link("pTipoDebito"), nullptr);
  EXPECT_TRUE(Link("pTipoDebito")->OnFiltro);  // the debit lookup is still narrowed
  Lista("pTipoMovimento")->SetChecked(1, false);
  Lista("pTipoMovimento")->Click();  // no hook: nothing changes
  EXPECT_TRUE(Hab("pTipoDebito"));
}

TEST_F(Painel, LookupConditions) {
  Declarar();
  PainelProduto todos(&dll, {});
  todos.DepoisConfigurar();
  EXPECT_EQ(Link("pTipoCredito")->Filtro(), " CODIGOTABSPED like '4.3.07%'");
  EXPECT_EQ(Link("pTipoDebito")->Filtro(), " CODIGOTABSPED like '4.3.05%'");
  // A filter already present is kept and joined with "and"; the double space in the result comes
  // from the condition's own leading blank.
  String f = "ATIVO = 1";
  todos.FiltrarTipoCredito(nullptr, f);
  EXPECT_EQ(f, "ATIVO = 1 and  CODIGOTABSPED like '4.3.07%'");
  PainelProduto pis(&dll, {true, PrefixosDebitoPisCofins()});
  String d;
  pis.FiltrarTipoDebito(nullptr, d);
  // Nine terms, each the prefix as a filter literal, or-ed in one parenthesis.
  EXPECT_EQ(d.substr(0, 22), "( (CODIGOTABSPED like ");
  EXPECT_EQ(d.back(), ')');
  size_t termos = 0;
  // Counts the separators, so nine terms give eight.
  for (size_t i = d.find(" or "); i != String::npos; i = d.find(" or ", i + 1)) ++termos;
  EXPECT_EQ(termos, 8u);
  for (const char* prefixo : {"'4.3.05%'", "'4.3.10%'", "'4.3.17%'"}) EXPECT_NE(d.find(prefixo), String::npos);
}

// With several establishments the left is 30 + 18 * level. With one, levels 2 and 3 move a step in
// (48 and 66) but level 1 stays at 48, so levels 1 and 2 share a position.
TEST(ProdutoRotinas, RetornaTabulacao) {
  const struct {
    int Nivel;
    bool Multipla;
    int Left;
  } casos[] = {{0, true, 30}, {1, true, 48}, {2, true, 66}, {3, true, 84},
               {0, false, 30}, {1, false, 48}, {2, false, 48}, {3, false, 66}};
  for (const auto& c : casos) EXPECT_EQ(RetornaTabulacao(c.Nivel, c.Multipla), c.Left) << c.Nivel << c.Multipla;
}

TEST(ProdutoRotinas, RetornaCst) {
  EXPECT_EQ(RetornaCst("01").substr(0, 5), "01 - ");
  EXPECT_EQ(RetornaCst("49").substr(0, 2), "49");
  // An unlisted code and an empty code both give "", so an empty code must not match the first
  // entry.
  EXPECT_EQ(RetornaCst("48"), "");
  EXPECT_EQ(RetornaCst(""), "");
  EXPECT_EQ(RetornaCstIpi("50").substr(0, 2), "50");
  EXPECT_EQ(RetornaCstIss("02"), "02 - Isenta");
  // The 2013 origins only from a period that starts in 2013.
  EXPECT_EQ(RetornaCstIcms("600", EncodeDate(2012, 12, 31)), "");
  EXPECT_EQ(RetornaCstIcms("600", EncodeDate(2013, 1, 1)).substr(0, 3), "600");
  EXPECT_EQ(RetornaCstIcms("010", EncodeDate(2012, 12, 31)).substr(0, 3), "010");
  EXPECT_EQ(RetornaCstIcms2013("899").substr(0, 3), "");
  EXPECT_EQ(RetornaCstIcms2013("890").substr(0, 3), "890");
}

TEST(ProdutoRotinas, VerificarOpcaoAndCfopSql) {
  EXPECT_TRUE(VerificarOpcao("2", "1;2"));
  EXPECT_TRUE(VerificarOpcao("a", "A;b"));
  EXPECT_FALSE(VerificarOpcao("1", ""));
  // Options are compared whole: "1" is not found inside "11" or "21".
  EXPECT_FALSE(VerificarOpcao("1", "11;21"));
  // A blank list adds no establishment condition, so the company's CFOPs of every establishment
  // are selected.
  EXPECT_EQ(PegarSQLCFOP(" "),
            "select CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP from CFOP where CODIGOEMPRESA = :pCodigoEmpresa "
            " order by CODIGOESTAB, CODIGOCFOP");
  EXPECT_NE(PegarSQLCFOP("1,3").find("CODIGOESTAB"), String::npos);
  EXPECT_THROW(PegarSQLCFOP("1'; drop"), Exception);
}

}  // namespace
