// The CFOP tax rules by regime: each layout's marker picks its rule table, sections and texts; the three
// groupings; the employer contribution's revenue-type filter and its search in the operation description.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class CfopTaxSummary : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [c, d] : {std::pair{8109, "PIS - Faturamento"}, std::pair{2172, "COFINS - Faturamento"},
                               std::pair{6106, "Simples - DAS"}, std::pair{2985, "Contribuição patronal"}})
      Exec("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (:c, 1, :d)", {c, d});
    Regra("CFOPIMPOSTO", 5102, 8109, 560, "VALORCONTABIL", "REGRARECEITA", "VALORCONTABIL * 0,08");
    Regra("CFOPIMPOSTO", 5102, 2172, 561, "VALORCONTABIL", "REGRARECEITA", "VALORCONTABIL");
    Regra("CFOPIMPOSTO", 1102, 8109, 562, "VALORIMPOSTO", "REGRARECEITA", "");
    Regra("CFOPIMPOSTO", 5102, 6106, 1400, "VALORCONTABIL", "REGRARECEITA", "RECEITA BRUTA");
    Regra("CFOPIMPOSTOLR", 5102, 8109, 560, "VALORCONTABIL", "TIPO", 1);
    Regra("CFOPIMPOSTOLR", 5405, 8109, 561, "VALORCONTABIL", "TIPO", 4);
    Regra("CFOPIMPOSTOLR", 1102, 8109, 562, "VALORIMPOSTO", "TIPO", 2);
    Regra("CFOPIMPOSTOSSIMPLES", 5102, 6106, 1400, "VALORCONTABIL", "TIPO", 1);
    Regra("CFOPIMPOSTOSSIMPLES", 5405, 6106, 1400, "VALORSUBTRIBUT", "TIPO", 0);
    for (const auto& [cfop, op, tipo] : {std::tuple{5102, 560, 1}, std::tuple{5405, 561, 2}, std::tuple{1102, 562, 3}})
      Exec(
          "insert into CFOPIMPOSTOCONTPATRONAL (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOIMPOSTO, "
          "VARIACAOIMPOSTO, CODIGOOPERACAOFIS, REGRABASECALCULO, REGRARECEITA, TIPO) values (1, 1, :c, 2985, 1, :o, "
          "'VALORCONTABIL', 'VALORCONTABIL', :t)",
          {cfop, op, tipo});
    for (const auto& [cfop, op, tipo, operacao] :
         {std::tuple{5102, 560, 1, 1}, std::tuple{5405, 561, 2, 0}, std::tuple{5102, 562, 9, 7}})
      Exec(
          "insert into CFOPIMPOSTOLA (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOOPERACAOFIS, TIPO, OPERACAO, "
          "REGRABASECALCULO) values (1, 1, :c, :o, :t, :op, 'VALORCONTABIL')",
          {cfop, op, tipo, operacao});
  }
  void Regra(const char* tabela, int cfop, int imposto, int operacao, const char* base, const char* coluna,
             const Variant& valor) {
    Exec(String("insert into ") + tabela +
             " (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOIMPOSTO, VARIACAOIMPOSTO, CODIGOOPERACAOFIS, "
             "REGRABASECALCULO, " +
             coluna + ") values (1, 1, :c, :i, 1, :o, :b, :v)",
         {cfop, imposto, operacao, base, valor});
  }
  std::unique_ptr<ListingRun> Run(const String& modelo, Values values = {}) {
    values.push_back({"pCodigoEmpresa", "1"});
    return Print("CfopTaxSummary", values, modelo.empty() ? "" : "CfopTaxSummary" + modelo + ".json");
  }
};

TEST_P(CfopTaxSummary, EachTemplateReadsItsTableWithItsSectionsAndTexts) {
  const struct {
    const char* Modelo;
    int Cabecalho, Detalhe;
    Lista Grupos, Linhas;
  } casos[] = {
      {"",
       12,
       13,
       {"1.102  Compra para comercialização", "5.102  Venda de mercadoria adquirida de terceiros"},
       {"8109/1  PIS - Faturamento|562  Imposto por CFOP|VALORIMPOSTO|||",
        "2172/1  COFINS - Faturamento|561  Base de cálculo por CFOP|VALORCONTABIL|VALORCONTABIL||",
        "8109/1  PIS - Faturamento|560  Valor contábil por CFOP|VALORCONTABIL|VALORCONTABIL * 0,08||"}},
      {"Simples",
       12,
       13,
       {"5.102  Venda de mercadoria adquirida de terceiros"},
       {"6106/1  Simples - DAS|1400  Receita bruta - 100% da venda|VALORCONTABIL|||"}},
      {"LucroReal",
       8,
       10,
       {"1.102  Compra para comercialização", "5.102  Venda de mercadoria adquirida de terceiros",
        "5.405  Venda de mercadoria com ST (substituído)"},
       {"8109/1  PIS - Faturamento|562  Imposto por CFOP|VALORIMPOSTO||Base de Cálculo|",
        "8109/1  PIS - Faturamento|560  Valor contábil por CFOP|VALORCONTABIL||Receita|",
        "8109/1  PIS - Faturamento|561  Base de cálculo por CFOP|VALORCONTABIL||Automático|"}},
      {"SimplesNacional",
       8,
       10,
       {"5.102  Venda de mercadoria adquirida de terceiros", "5.405  Venda de mercadoria com ST (substituído)"},
       {"6106/1  Simples - DAS|1400  Receita bruta - 100% da venda|VALORCONTABIL||Receita|",
        "6106/1  Simples - DAS|1400  Receita bruta - 100% da venda|VALORSUBTRIBUT||Dedução|"}},
      {"ContribPatronal",
       8,
       10,
       {"1.102  Compra para comercialização", "5.102  Venda de mercadoria adquirida de terceiros",
        "5.405  Venda de mercadoria com ST (substituído)"},
       // Type 3 is neither revenue kind: the text stays what the line before left.
       {"2985/1  Contribuição patronal|562  Imposto por CFOP|VALORCONTABIL|VALORCONTABIL||",
        "2985/1  Contribuição patronal|560  Valor contábil por CFOP|VALORCONTABIL|VALORCONTABIL||Receita Tributada",
        "2985/1  Contribuição patronal|561  Base de cálculo por CFOP|VALORCONTABIL|VALORCONTABIL||Outras Atividades"}},
  };
  for (const auto& c : casos) {
    auto r = Run(c.Modelo);
    SCOPED_TRACE(c.Modelo);
    EXPECT_EQ(r->Sections(c.Cabecalho).size(), 1u);
    EXPECT_EQ(r->Values(9, "RTexto"), c.Grupos);
    EXPECT_EQ(r->Linhas(c.Detalhe, {"RImposto", "ROperacao", "RRegra", "RRegraReceita", "RTipo", "RTipoReceita"}),
              c.Linhas);
    EXPECT_EQ(r->Values(c.Cabecalho, "pTipoOpev1"), Lista{"Naturezas"});
  }
}

TEST_P(CfopTaxSummary, LalurPrintsItsKindsAndOperationsByCfopOrByOperation) {
  auto r = Run("Lalur");
  EXPECT_EQ(r->Values(9, "RTexto"), (Lista{"5.102  Venda de mercadoria adquirida de terceiros",
                                           "5.405  Venda de mercadoria com ST (substituído)"}));
  // Kind 9 and operation 7 are not listed: the texts of the line before stay.
  EXPECT_EQ(r->Linhas(10, {"pImpostoouOperacao", "pTipo", "pOperacao"}),
            (Lista{"560  Valor contábil por CFOP|Total|Somar", "562  Imposto por CFOP|Total|Somar",
                   "561  Base de cálculo por CFOP|Parcela não Dedutível|Diminuir"}));
  auto porOperacao = Run("Lalur", {{"pQuebra", "3"}});
  EXPECT_EQ(porOperacao->Values(9, "RTexto"),
            (Lista{"560  Valor contábil por CFOP", "561  Base de cálculo por CFOP", "562  Imposto por CFOP"}));
  EXPECT_EQ(
      porOperacao->Values(10, "pImpostoouOperacao"),
      (Lista{"5.102  Venda de mercadoria adquirida de terceiros", "5.405  Venda de mercadoria com ST (substituído)",
             "5.102  Venda de mercadoria adquirida de terceiros"}));
  EXPECT_EQ(porOperacao->Values(8, "pTipoOpev1"), Lista{"Operações"});
}

TEST_P(CfopTaxSummary, GroupedByTaxTheLinesNameTheCfops) {
  auto r = Run("", {{"pQuebra", "2"}});
  EXPECT_EQ(r->Values(9, "RTexto"), (Lista{"2172/1  COFINS - Faturamento", "8109/1  PIS - Faturamento"}));
  EXPECT_EQ(r->Linhas(13, {"RImposto", "ROperacao"}),
            (Lista{"5.102  Venda de mercadoria adquirida de terceiros|561  Base de cálculo por CFOP",
                   "5.102  Venda de mercadoria adquirida de terceiros|560  Valor contábil por CFOP",
                   "1.102  Compra para comercialização|562  Imposto por CFOP"}));
  EXPECT_EQ(r->Values(12, "pTipoOpev1"), Lista{""});
  EXPECT_EQ(r->Paginas(), "P1 12 9 13 11 9 13 13");
}

TEST_P(CfopTaxSummary, RevenueTypesFilterOnlyTheEmployerContribution) {
  EXPECT_EQ(Run("ContribPatronal", {{"pTipoReceita", "1-2"}})->Values(10, "RTipoReceita"),
            (Lista{"Receita Tributada", "Outras Atividades"}));
  EXPECT_EQ(Run("", {{"pTipoReceita", "1"}})->Sections(13).size(), 3u);
}

TEST_P(CfopTaxSummary, TheEmployerContributionSearchesTheOperationWhenNotGroupedByCfop) {
  EXPECT_EQ(Run("ContribPatronal", {{"pDescricao", "imposto"}})->Sections(10).size(), 0u);
  EXPECT_EQ(Run("ContribPatronal", {{"pDescricao", "imposto"}, {"pQuebra", "2"}})->Values(10, "ROperacao"),
            Lista{"562  Imposto por CFOP"});
  EXPECT_EQ(Run("", {{"pDescricao", "VENDA"}, {"pQuebra", "2"}})->Sections(13).size(), 2u);
}

TEST_P(CfopTaxSummary, AnUnknownGroupingPrintsNoLines) {
  auto r = Run("", {{"pQuebra", "4"}});
  EXPECT_TRUE(r->Sections(9).empty());
  EXPECT_TRUE(r->Sections(13).empty());
  EXPECT_EQ(Run("", {{"pQuebra", "x"}})->Sections(9).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, CfopTaxSummary, ::testing::Values("sqlite", "pg"));

}  // namespace
