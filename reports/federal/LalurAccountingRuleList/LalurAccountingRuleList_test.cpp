// The LALUR accounting rule list: the panel's column choices by ficha; operations without a rule with the left
// join, a column asked for keeping only its rules; the form version by year; two companies each with their ficha
// headings; the order number on two digits.
#include "host/report/PluginLoader.h"
#include "host/report/Layout.h"
#include "host/report/Params.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class LalurAccountingRuleList : public declaracaotest::DeclarationTest {
 protected:
  LalurAccountingRuleList() : DeclarationTest("LalurAccountingRuleList") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (3000, 'Estoques iniciais', 'F04A CUSTOS'), (3001, 'Compras', 'F04A CUSTOS'),
  (3150, 'Receita bruta', 'F06A RESULTADO'), (3151, 'Devoluções', 'F06A RESULTADO'), (2999, 'Fora', 'F04A X');
insert into OPERACAOFISORDEM (CODIGOOPERACAOFIS, VERSAOVALIDADOR, COMPETENCIA, ORDEM) values
  (3000, 'DIPJ2009v2.0', '2009-01-01', 7), (3001, 'DIPJ2009v2.0', '2009-01-01', 12),
  (3150, 'DIPJ2009v2.0', '2009-01-01', 20), (3151, 'DIPJ2009v2.0', '2009-01-01', 21),
  (2999, 'DIPJ2009v2.0', '2009-01-01', 1),
  (3000, 'DIPJ2008v1.1', '2008-01-01', 1), (3150, 'DIPJ2008v1.1', '2008-01-01', 2);
insert into LALURREGRACTB (CODIGOEMPRESA, CODIGOOPERACAOFIS, TIPO, REGRAOPERACAOFIS) values
  (1, 3000, 1, 'SALDO(1.1.4)'), (1, 3000, 2, 'SALDO(1.1.4.9)'), (1, 3150, 3, 'CREDITOS(3.1)'),
  (2, 3000, 1, 'SALDO(1.1.5)');
)");
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* empresas, const char* ano, const char* ficha,
                                                           const char* tipo, const char* ocultar) {
    return Print({{"pCodigoEmpresa", empresas},
                  {"pAnoCalendarioLA", ano},
                  {"pFicha", ficha},
                  {"pTipo", tipo},
                  {"pOcultar", ocultar}});
  }
};

TEST_P(LalurAccountingRuleList, RulesColumnsAndVersions) {
  // Every operation of the range, with or without a rule, in the 2009 order; "07" on two digits.
  auto r = Imprimir("1", "01/01/2026", "1", "2", "0");
  EXPECT_EQ(r->Values(9, "R1_9"),
            (Lista{"Ficha 04A - CUSTO DOS BENS E SERVIÇOS VENDIDOS", "Ficha 06A - DEMONSTRAÇÃO DO RESULTADO"}));
  EXPECT_EQ(r->Linhas(10, {"R1", "R2", "R3", "R4"}),
            (Lista{"07|Estoques iniciais|Total|SALDO(1.1.4)",
                   "07|Estoques iniciais|Parcela não Dedutível|SALDO(1.1.4.9)", "12|Compras||",
                   "20|Receita bruta|Atividades em Geral|CREDITOS(3.1)", "21|Devoluções||"}));
  // Column 2 asked for, without hiding: only the rules of column 2 (the condition of the inner join).
  EXPECT_EQ(Imprimir("1", "01/01/2026", "4", "2", "0")->Linhas(10, {"R1", "R3"}),
            (Lista{"07|Parcela não Dedutível"}));
  // Both columns: no column condition; hiding the operations without rule.
  EXPECT_EQ(Imprimir("1", "01/01/2026", "4", "10", "1")->Values(10, "R3"),
            (Lista{"Total", "Parcela não Dedutível"}));
  // 2007: the 2008 version.
  EXPECT_EQ(Imprimir("1", "01/06/2007", "1", "", "0")->Values(10, "R2"),
            (Lista{"Estoques iniciais", "Estoques iniciais", "Receita bruta"}));
}

// Two companies whose lists both start with ficha 04A: each its heading.
TEST_P(LalurAccountingRuleList, HeadingsPerCompany) {
  auto r = Imprimir("1,2", "01/01/2026", "4", "10", "1");
  EXPECT_EQ(r->Values(9, "R1_9"), (Lista{"Ficha 04A - CUSTO DOS BENS E SERVIÇOS VENDIDOS",
                                         "Ficha 04A - CUSTO DOS BENS E SERVIÇOS VENDIDOS"}));
  EXPECT_EQ(r->Values(10, "R4"), (Lista{"SALDO(1.1.4)", "SALDO(1.1.4.9)", "SALDO(1.1.5)"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, LalurAccountingRuleList, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

TEST(LalurAccountingRuleListPanel, FichaRewritesTheColumnChoices) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto plugin = PluginLoader::Load("LalurAccountingRuleList");
  ASSERT_EQ(plugin->ClassDll()->Versao(), "[versao: 1.1.37.0]");
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
  panel->DepoisConfigurar(nullptr);
  TnpqPowerParam* p = rep.GetParams();
  struct Caso {
    const char* Ficha;
    const char* Escolhas;
    bool Habilitado;
  };
  for (const Caso& c : {Caso{"4", "10 1 2", true}, Caso{"5", "10 1 2", true}, Caso{"6", "10 3 4", true},
                        Caso{"9", "10 3 4", true}, Caso{"17", "10 3 4", true}, Caso{"11", "5", true},
                        Caso{"12", "5", true}, Caso{"16", "5", true}, Caso{"", "5", true}, Caso{"1", "5", false}}) {
    p->Param("pFicha")->SetValue(c.Ficha);
    panel->DoParamChange(&rep, p->Param("pFicha"));
    String escolhas;
    for (const ParamChoice& e : p->Param("pTipo")->Choices()) escolhas += (escolhas.empty() ? "" : " ") + e.Value;
    EXPECT_EQ(escolhas, c.Escolhas) << c.Ficha;
    EXPECT_EQ(p->Param("pTipo")->Enabled(), c.Habilitado) << c.Ficha;
    EXPECT_EQ(p->Param("pTipo")->Required(), c.Habilitado) << c.Ficha;
  }
  EXPECT_EQ(p->Param("pFicha")->Choices().size(), 9u);  // another parameter's change touches nothing
}

}  // namespace
