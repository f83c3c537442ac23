// The CFOP register listing over a two-company main data set: the short template with its complement marks, the
// complete one with its tax grid, exclusion reasons and complementary operations, the description filter and the
// page per company.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class CfopList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "update CFOP set APURAICMS = 1, APURAIRRFRET = 1, ALIQIRRFRET = 1.5, APURAPISCOFINSCSLLRET = 1, "
        "ALIQPISRET = 0.65, ALIQCOFINSRET = 3, ALIQCSLLRET = 1, EXVALORADICIONAL = '12', "
        "REGRABASEEXVALORADICIONAL = 'VALORCONTABIL - VALORIPI' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and "
        "CODIGOCFOP = 5102");
    Exec(
        "update CFOP set APURAIRRFRET = 0, ALIQIRRFRET = 1.5, EXVALORADICIONAL = '13' where CODIGOEMPRESA = 1 and "
        "CODIGOESTAB = 1 and CODIGOCFOP = 1102");
    Exec("update CFOP set EXVALORADICIONAL = '0' where CODIGOCFOP = 5405");
    for (const auto& [e, s, c, o] :
         {std::tuple{1, 1, 5102, 562}, std::tuple{1, 1, 5102, 560}, std::tuple{2, 1, 1102, 561}})
      Exec("insert into CFOPCOMPL (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOOPERACAOFIS) values (:e, :s, :c, :o)",
           {e, s, c, o});
  }
  std::unique_ptr<ListingRun> Run(Values values, bool continuo = false) {
    return Print("CfopList", values, "", 0, continuo);
  }
};

TEST_P(CfopList, ShortTemplateMarksTheCfopsWithComplementsAndStartsAPagePerCompany) {
  auto r = Run({{"pCompleto", "2"}});
  EXPECT_EQ(r->Paginas(), "P1 8 13 15 9 9 9 14 13 15 9 9 9 | P2 8 13 15 9 9 9");
  EXPECT_EQ(r->Linhas(9, {"lblCodigoCFOP", "pCompl"}),
            (Lista{"1102|Não", "5102|Sim", "5405|Não", "1102|Não", "5102|Não", "5405|Não", "1102|Sim", "5102|Não",
                   "5405|Não"}));
  EXPECT_EQ(r->Values(13, "lblNomeEstab"), (Lista{"LOJA 1.1", "LOJA 1.2", "LOJA 2.1"}));
  EXPECT_EQ(r->Progressos(), 9);
  // Continuous printing still gives the second company a page of its own.
  EXPECT_EQ(Run({{"pCompleto", "2"}}, true)->Paginas(), "P1 8 13 15 9 9 9 14 13 15 9 9 9 | P2 8 13 15 9 9 9");
}

TEST_P(CfopList, CompleteTemplatePrintsTheTaxGridReasonsAndComplements) {
  auto r = Run({{"pCompleto", "1"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(r->Paginas(), "P1 14 13 10 12 12 12 12 11 10 12 12 12 12 11 11 11 10 12 12 12 12");
  EXPECT_EQ(r->Linhas(12, {"pCol1", "pCol2", "pCol3", "pCol4"}),
            (Lista{"ICMS: Não|FunRural: Não|Ret. IRRF: Não|Ret. ISSQN: Não",
                   "ISS: Não|Sub. Tribut.: Não|Ret. IRPJ: Não|Ret. PIS: Não",
                   "IPI: Não|PIS/COFINS/OUTROS: Não|Ret. INSS: Não|Ret. COFINS: Não", "|||Ret. CSLL: Não",
                   "ICMS: Sim|FunRural: Não|Ret. IRRF: Sim (1,50)|Ret. ISSQN: Não",
                   "ISS: Não|Sub. Tribut.: Não|Ret. IRPJ: Não|Ret. PIS: Sim (0,65)",
                   "IPI: Não|PIS/COFINS/OUTROS: Não|Ret. INSS: Não|Ret. COFINS: Sim (3,00)", "|||Ret. CSLL: Sim (1,00)",
                   "ICMS: Não|FunRural: Não|Ret. IRRF: Não|Ret. ISSQN: Não",
                   "ISS: Não|Sub. Tribut.: Não|Ret. IRPJ: Não|Ret. PIS: Não",
                   "IPI: Não|PIS/COFINS/OUTROS: Não|Ret. INSS: Não|Ret. COFINS: Não", "|||Ret. CSLL: Não"}));
  // Code 13 is no reason: printed as it is; code 0 prints nothing.
  EXPECT_EQ(
      r->Values(11, "pRegraBase"),
      (Lista{"Exclusão do Valor Adicional: 13",
             "Exclusão do Valor Adicional: Não considera no quadro \"M\" e nos Anexos",
             "Regra Base Exclusão do Valor Adicional: VALORCONTABIL - VALORIPI", "Complementar: Sim (560, 562)"}));
}

TEST_P(CfopList, OtherModelsPrintTheCompleteTemplateWithoutColumnHeading) {
  auto r = Run({{"pCompleto", "0"}, {"pCodigoEmpresa", "2"}});
  EXPECT_EQ(r->Paginas(), "P1 13 10 12 12 12 12 11 10 12 12 12 12 10 12 12 12 12");
  EXPECT_EQ(r->Values(11, "pRegraBase"), Lista{"Complementar: Sim (561)"});
  EXPECT_THROW(Run({{"pCompleto", "x"}}), Exception);
}

TEST_P(CfopList, TheDescriptionFilterSkipsRowsWithoutHeadingsOrProgress) {
  auto r = Run({{"pCompleto", "2"}, {"pDescrCFOP", "ST (SUBST"}});
  EXPECT_EQ(r->Paginas(), "P1 8 13 15 9 14 13 15 9 | P2 8 13 15 9");
  EXPECT_EQ(r->Values(9, "lblCodigoCFOP"), (Lista{"5405", "5405", "5405"}));
  EXPECT_EQ(r->Progressos(), 3);
  EXPECT_TRUE(Run({{"pCompleto", "2"}, {"pDescrCFOP", "nada disso"}})->rec.Sections().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, CfopList, ::testing::Values("sqlite", "pg"));

}  // namespace
