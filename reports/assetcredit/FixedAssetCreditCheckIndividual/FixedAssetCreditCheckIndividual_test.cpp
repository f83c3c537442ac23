// The fixed-asset credit check per asset: the credit and instalments of the report month, the monthly credit in the
// index currency and its variation between the quotations of two months, the sold assets and components listed on
// request, and the months refused.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

// Prints January 2026 against March 2026 for assets that differ in currency, sale date and kind,
// and compares lines and totals. SetUp stores a currency with two quotations and one asset valued
// in it, then a sold asset on each side of the month end and a component. Run supplies dates in
// the middle of the months, so the expected figures also depend on the report moving to the first
// day of each.
class FixedAssetCreditCheckIndividual : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    Exec("insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, TIPOCOTACAO) values (2, 'UFIR', 2)");
    // The quotations sit on the first day of each month, the dates the report asks for.
    Exec(
        "insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, '2026-01-01', 3.0), "
        "(2, '2026-03-01', 3.5)");
    // Written out in SQL to set the currency, the index value and the invoice number. The stored
    // credit of 4500 differs on purpose from 1600 x 3,00 = 4800, so the listing shows which one
    // was used.
    Exec(
        "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, VALORCREDITOICMS, "
        "VALORCREDITOICMSIND, CODIGOMOEDA, REGRACALCULO, IDENTIFICACAOMERCADORIA, NUMERONF, ESPECIENF) values "
        "(1, 11, 1, 'Forno a gás', '2025-12-10', 4500, 1600, 2, 2, 1, 1234, 'NFE')");
    // Not inserted again: it only identifies the asset for Parcela and carries the converted
    // credit of 4800.
    const Bem forno{1, 1, 11, "Forno a gás", "2025-12-10", 4800, 2};
    Parcela(forno, 1, "2025-12-01", 1000, 0);
    Parcela(forno, 2, "2026-01-01", 1000, 0);
    // Sold within the report month, so it is listed by default, while the next one, sold in
    // February, appears only when sold assets are asked for.
    const Bem vendido{1, 1, 12, "Vendido em janeiro", "2025-12-10", 480, 2, 1, "2026-01-20", 1};
    const Bem depois{1, 1, 13, "Vendido em fevereiro", "2025-12-10", 480, 2, 1, "2026-02-10", 1};
    const Bem componente{1, 1, 14, "Componente", "2025-12-10", 480, 2, 2};
    for (const Bem& b : {vendido, depois, componente}) Inserir(b);
  }
  std::unique_ptr<ListingRun> Run(Values extra = {}) {
    Values v{
        {"pDataAnterior", "15/01/2026"}, {"pDataAtual", "10/03/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("FixedAssetCreditCheckIndividual", v);
  }
};

TEST_P(FixedAssetCreditCheckIndividual, VariationBetweenTheQuotationsOfTwoMonths) {
  OpcaoCiap(1, 1, "2025-01-01", true, false);
  auto r = Run();
  // 1600 at 3,00 is 4800: 100 a month, 33,33 in the currency, 46 instalments left at 0,50 more.
  EXPECT_EQ(r->Linhas(8, {"pChaveLctoBem", "pNumeroNF", "pTotalCredito", "pParcelasCreditadas", "pSaldoCreditado",
                          "pParcelasCreditar", "pSaldoCreditar", "pCreditoMensal", "pValorVariacao"}),
            (Lista{"11|001234|4.800,00|2|200,00|46|4.600,00|33,33|766,67", "12||480,00|0|0,00|0|0,00|0,00|0,00"}));
  EXPECT_EQ(r->Linhas(9, {"lblDescricao9", "lblTotalCredito9", "lblCreditoMensal9", "lblValorVariacao9"}),
            (Lista{"*** Total|5.280,00|33,33|766,67"}));
  // Sold after the month: listed on request; components when the option credits them.
  r = Run({{"pConsiderarBaixados", "1"}});
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"11", "12", "13"}));
  r = Run({{"pChaveBem", "11"}});
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"11"}));
}

TEST_P(FixedAssetCreditCheckIndividual, ComponentsAndDatesRefused) {
  auto r = Run();
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"11", "12"}));
  // Not optant but crediting components: asset 14 appears, since this report ignores the optant
  // flag.
  OpcaoCiap(1, 1, "2025-01-01", false, true);
  r = Run();
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"11", "12", "14"}));
  for (const auto& [nome, mensagem] :
       {std::pair{"pDataAnterior", "Data inicial inválida."}, std::pair{"pDataAtual", "Data final inválida."}}) {
    // Blank text, an impossible day and a bare zero all end up as the zero date, which the report
    // refuses.
    for (const char* valor : {"", "31/02/2026", "0"}) {
      try {
        // Only one date is replaced; the other keeps its valid default, so the message shows which
        // one was refused.
        Run({{nome, valor}});
        ADD_FAILURE() << nome << "=" << valor;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), mensagem);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, FixedAssetCreditCheckIndividual, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
