// The fixed-asset credit check: the assets under appropriation in the period with totals per term and per
// establishment, the assets cleaned off the module's cursor, the order, the branch lines and page per company.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

// Runs the check for February 2026 over assets picked so that several are missing for different
// reasons, and compares the lines, totals and page layout. SetUp stores assets in two
// establishments and two companies with their instalments, and Run prints one establishment unless
// told otherwise. Sections are read by number: 12 is the page header, 8 the asset, 9 the term
// total, 10 the branch or blank line and 11 the establishment total.
class FixedAssetCreditCheck : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    const Bem torno{1, 1, 1, "Torno", "2025-11-10", 4800, 2};
    const Bem prensa{1, 1, 2, "Prensa", "2025-12-05", 2400, 6};
    const Bem galpao{1, 1, 3, "Galpão", "2026-01-15", 6000, 1};
    // The trailing 2 makes Motor a component, which is listed only in the test that stores an
    // option crediting components.
    const Bem motor{1, 1, 4, "Motor", "2026-01-20", 960, 2, 2};
    const Bem esteira{1, 1, 6, "Esteira", "2024-06-01", 1200, 3};
    // Forno is sold on the very last day of the period, the boundary at which a sale still
    // excludes. Balança enters on 02/03/2026, after the period, and Compressor has no instalment
    // later than December.
    const Bem forno{1, 1, 7, "Forno", "2025-12-01", 480, 2, 1, "2026-02-28", 1};
    const Bem compressor{1, 1, 8, "Compressor", "2025-12-01", 480, 2};
    const Bem empilhadeira{1, 2, 9, "Empilhadeira", "2026-01-05", 960, 2};
    const Bem camara{2, 1, 1, "Câmara", "2026-01-05", 960, 2};
    for (const Bem& b : {torno, prensa, galpao, motor, Bem{1, 1, 5, "Balança", "2026-03-02", 480, 2}, esteira, forno,
                         compressor, empilhadeira, camara})
      Inserir(b);
    const char* meses[] = {"2025-11-01", "2025-12-01", "2026-01-01", "2026-02-01"};
    // Instalment numbers start at 1 in the month each asset begins: Torno takes 1 to 4 from
    // November, Prensa 1 to 3 from December, Galpão and Motor 1 and 2 from January.
    for (int i = 0; i < 4; ++i) Parcela(torno, i + 1, meses[i], 1000, 0);
    for (int i = 1; i < 4; ++i) Parcela(prensa, i, meses[i], 2000, 500);
    for (int i = 2; i < 4; ++i) Parcela(galpao, i - 1, meses[i], 1000, 200);
    for (int i = 2; i < 4; ++i) Parcela(motor, i - 1, meses[i], 1000, 200);
    Parcela(esteira, 13, "2026-02-01", 1000, 0);
    for (int i = 1; i < 4; ++i) Parcela(forno, i, meses[i], 1000, 0);
    Parcela(compressor, 1, "2025-12-01", 1000, 0);
    for (int i = 2; i < 4; ++i) Parcela(empilhadeira, i - 1, meses[i], 1000, 0);
    Parcela(camara, 1, "2026-02-01", 1000, 0);
  }
  std::unique_ptr<ListingRun> Run(Values extra = {}, const char* estab = "1") {
    // The end date is deliberately mid-month; the report must widen it to 28/02/2026.
    Values v{
        {"pDataInicial", "01/02/2026"}, {"pDataFinal", "15/02/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", estab}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("FixedAssetCreditCheck", v);
  }
};

TEST_P(FixedAssetCreditCheck, TotalsPerTermAndEstablishment) {
  auto r = Run();
  // Prensa is 2400 over 24 months, 100 a month at factor (2000 - 500) / 2000 = 0,75: three months
  // give 225 credited, 75 not used and 21 x 100 = 2.100 left. Galpão is 100 a month at factor 0,8,
  // so two months give 160 and 40, with 58 instalments left.
  EXPECT_EQ(
      r->Linhas(8, {"pChaveLctoBem", "pDescricao", "pEspecieNF", "pDataEntrada", "pTotalCredito", "pSaldoCreditado",
                    "pCreditosNaoUsados", "pParcelasCreditar", "pSaldoCreditar", "pTotalPeriodo"}),
      (Lista{"2|Prensa|NFE|05/12/2025|2.400,00|225,00|75,00|21|2.100,00|75,00",
             "1|Torno|NFE|10/11/2025|4.800,00|400,00|0,00|44|4.400,00|100,00",
             "3|Galpão|NFE|15/01/2026|6.000,00|160,00|40,00|58|5.800,00|80,00"}));
  EXPECT_EQ(r->Linhas(9, {"lblDescricao9", "lblTotalCredito9", "lblSaldoCreditado9", "lblCreditosNaoUsados9",
                          "lblSaldoCreditar9", "lblTotalPeriodo9"}),
            (Lista{"*** Total da regra para 24 meses |2.400,00|225,00|75,00|2.100,00|75,00",
                   "*** Total da regra para 48 meses |4.800,00|400,00|0,00|4.400,00|100,00",
                   "*** Total da regra para 60 meses |6.000,00|160,00|40,00|5.800,00|80,00"}));
  EXPECT_EQ(r->Linhas(11, {"lblDescricao11", "lblTotalCredito11", "lblSaldoCreditado11", "lblCreditosNaoUsados11",
                           "lblSaldoCreditar11", "lblTotalPeriodo11"}),
            (Lista{"*** Total do estabelecimento |13.200,00|785,00|115,00|12.300,00|255,00"}));
  // After the header come three groups of asset, term total and blank line, then the establishment
  // total and its blank line.
  EXPECT_EQ(r->Paginas(), "P1 12 8 9 10 8 9 10 8 9 10 11 10");
  EXPECT_EQ(r->Values(1, "lblDataFinal"), Lista{"28/02/2026"});
}

// The instalment printed as credited is the one the period starts at: the last taken before it, plus one.
TEST_P(FixedAssetCreditCheck, ParcelasCreditadasShowsTheNextInstalmentNumber) {
  auto r = Run();
  // Before 01/02/2026 Prensa has taken two instalments, Torno three and Galpão one.
  EXPECT_EQ(r->Values(8, "pParcelasCreditadas"), (Lista{"3", "4", "2"}));
}

TEST_P(FixedAssetCreditCheck, CleanedOffAndOrdered) {
  // Components come in when the establishment credits them; the order by description keeps the terms.
  OpcaoCiap(1, 1, "2025-01-01", true, true);
  // Within the 48-month term Motor now comes before Torno, yet Galpão stays last because 60 months
  // sorts after 48.
  auto r = Run({{"pOrdenar", "3"}});
  EXPECT_EQ(r->Values(8, "pDescricao"), (Lista{"Prensa", "Motor", "Torno", "Galpão"}));
  // Order 2 sorts by entry date inside the term, so Torno of November precedes Motor of January.
  // The key filter is given as a range here.
  r = Run({{"pOrdenar", "2"}, {"pChaveBem", "1-4"}});
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"2", "1", "4", "3"}));
  // Any day of the month gives the month.
  r = Run({{"pDataFinal", "28/02/2026"}});
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"2", "1", "4", "3"}));
  try {
    // The end date stays 15/02/2026, widened to 28/02/2026, so a start of 01/03/2026 is one day
    // too late.
    Run({{"pDataInicial", "01/03/2026"}});
    ADD_FAILURE() << "printed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "A data inicial deve ser inferior a data final.");
  }
}

TEST_P(FixedAssetCreditCheck, BranchLinesAndAPagePerCompany) {
  // No company or establishment is passed, which selects them all and turns on the branch
  // headings.
  auto r = Print("FixedAssetCreditCheck", {{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
  // Each branch prints its name and a blank line, then one blank per term total and one for the
  // establishment total: three terms in the first branch make five blanks, a single term makes
  // three.
  EXPECT_EQ(r->Values(10, "lblDescricao10"),
            (Lista{"Filial: L1", "", "", "", "", "", "Filial: L2", "", "", "", "Filial: L1", "", "", ""}));
  EXPECT_EQ(r->Values(8, "pDescricao"), (Lista{"Prensa", "Torno", "Galpão", "Empilhadeira", "Câmara"}));
  const String paginas = r->Paginas();
  // Only the text from the first page break on is compared. It holds one further page, for company
  // 2, so the two branches of company 1 share the first page.
  EXPECT_EQ(paginas.substr(paginas.find('|')), "| P2 12 10 10 8 9 10 11 10");
}

INSTANTIATE_TEST_SUITE_P(Backends, FixedAssetCreditCheck, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
