// The asset entry check: the register of a month by sale state and identification, the establishment's line and
// totals, the order, and the lists and dates refused.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

// Five assets of one establishment, seen from March 2026, differ in sale date and identification,
// so that each filter picks a different set.
class AssetEntryCheck : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    // Prensa is sold within the month asked and is still listed; Balança was sold in February,
    // before it, and appears in none of the results. Torno gives no identification and is selected
    // as 1.
    for (const Bem& b :
         {Bem{1, 1, 1, "Torno", "2025-12-10", 4800, 2},
          Bem{1, 1, 2, "Prensa", "2025-12-10", 2400, 6, 1, "2026-03-15", 1},
          Bem{1, 1, 3, "Motor", "2026-01-20", 960, 2, 2}, Bem{1, 1, 4, "Esteira", "2026-03-01", 1200, 3, 3},
          Bem{1, 1, 5, "Balança", "2025-12-10", 480, 2, 1, "2026-02-10", 2}})
      Inserir(b);
  }
  // The date falls in the middle of the month on purpose: the report has to widen it to all of
  // March.
  std::unique_ptr<ListingRun> Run(Values extra = {}) {
    Values v{{"pDataFinal", "10/03/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("AssetEntryCheck", v);
  }
};

TEST_P(AssetEntryCheck, SaleStateAndIdentificationFilters) {
  const struct {
    const char *Situacao, *Identificacao;
    // An empty sale state works as 0, and the order of the codes in the list does not matter.
    // State 2 with identification 2 finds nothing, as the one sold asset listed has identification
    // 1.
    Lista Bens;
  } casos[] = {{"0", "", {"1", "2", "3", "4"}}, {"1", "", {"1", "3", "4"}}, {"2", "", {"2"}},
               {"0", "1;2", {"1", "2", "3"}},   {"1", " 2 ", {"3"}},        {"2", "2", {}},
               {"", "3;1", {"1", "2", "4"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(String(c.Situacao) + " " + c.Identificacao);
    auto r = Run({{"pTipoSituacao", c.Situacao}, {"pIdentifMercadoria", c.Identificacao}});
    EXPECT_EQ(r->Values(8, "RChaveLctoFis"), c.Bens);
    // With no asset selected the establishment's line must be missing too.
    EXPECT_EQ(r->Sections(13).size(), c.Bens.empty() ? 0u : 1u);
  }
}

TEST_P(AssetEntryCheck, LinesTotalsAndOrder) {
  // Order 2 sorts by description, which for these four assets is the reverse of their keys, so
  // sorting by key could not pass by accident.
  auto r = Run({{"pOrdem", "2"}});
  EXPECT_EQ(
      r->Linhas(8, {"RChaveLctoFis", "RDescrBem", "RDataLctoFis", "RDataVenda", "RValorCreditoICMS", "pTotalCredito"}),
      (Lista{"4|Esteira|01/03/2026||1.200,00|1.200,00", "3|Motor|20/01/2026||960,00|960,00",
             "2|Prensa|10/12/2025|15/03/2026|2.400,00|0,00", "1|Torno|10/12/2025||4.800,00|4.800,00"}));
  EXPECT_EQ(r->Values(13, "pDescrQuebra"), Lista{"Filial: 0001  LOJA 1.1 - L1"});
  // The full credits add up to 1200 + 960 + 2400 + 4800 = 9.360,00. Prensa, sold in the month, has
  // nothing left to appropriate, so the other total is 2400 lower, 6.960,00.
  EXPECT_EQ(r->Linhas(14, {"pTotalDescr", "pTotalValorCredito", "pTotalValor"}),
            Lista{"Total Filial: 0001  L1|9.360,00|6.960,00"});
  EXPECT_EQ(r->Linhas(12, {"lblDataInicial", "lblDataFinal"}), Lista{"01/03/2026|31/03/2026"});
  EXPECT_EQ(r->Paginas(), "P1 11 12 13 8 8 8 8 10 14 9");
}

TEST_P(AssetEntryCheck, MalformedListsAndDatesRefused) {
  // The lists fail on a letter, on other text and on an empty piece. The date with month 13 cannot
  // be read, falls back to zero and is refused as such.
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pIdentifMercadoria", "1;x"}}, "Parâmetro pIdentifMercadoria: lista inválida \"1;x\""},
      {{{"pIdentifMercadoria", "1) or (1=1"}}, "Parâmetro pIdentifMercadoria: lista inválida \"1) or (1=1\""},
      {{{"pIdentifMercadoria", "1;;2"}}, "Parâmetro pIdentifMercadoria: lista inválida \"1;;2\""},
      {{{"pDataFinal", "31/13/2026"}}, "Data final inválida."},
      {{{"pChaveLctoBem", "x"}}, "Parâmetro pChaveLctoBem: lista inválida \"x\""},
  };
  for (const auto& c : casos) {
    try {
      Run(c.Valores);
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
  }
}

// Every test runs once per database, so the expected rows have to be the same on both.
INSTANTIATE_TEST_SUITE_P(Backends, AssetEntryCheck, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
