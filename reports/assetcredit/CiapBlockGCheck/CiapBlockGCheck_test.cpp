// The block G credit check: each month's block with the month's exits and factor and that month's figures per
// asset, the month totals, a page per month numbered from 1, the assets left out, and the dates refused.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

// Prints the block G check for January and February 2026 over a small set of assets and compares
// the printed sections with expected text. SetUp stores the assets and their monthly instalments,
// Run hands the parameters to Print, and the tests read the listing by section number: 9 is the
// establishment header, 10 the month heading, 8 the asset, 11 its figures and 12 the month totals.
// Some tests add an establishment or an option on top of this data, so changing an asset in SetUp
// moves the figures expected in several places.
class CiapBlockGCheck : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this test the
    // inserts below would still run.
    if (IsSkipped()) return;
    const Bem torno{1, 1, 1, "Torno", "2025-12-10", 4800, 2};
    const Bem prensa{1, 1, 2, "Prensa", "2026-01-05", 2400, 6};
    const Bem motor{1, 1, 3, "Motor", "2026-01-20", 960, 2, 2};
    // Forno was sold in December and yet has a January instalment, so its absence from January
    // tests the sale date and not a lack of data. Balança was sold in February: it must appear in
    // January and be gone in February.
    const Bem forno{1, 1, 4, "Forno", "2025-06-01", 480, 2, 1, "2025-12-20", 1};
    const Bem balanca{1, 1, 5, "Balança", "2025-12-01", 480, 2, 1, "2026-02-10", 2};
    for (const Bem& b : {torno, prensa, motor, forno, balanca}) Inserir(b);
    Parcela(torno, 1, "2025-12-01", 1000, 0);
    // The last two numbers are the month's total and exempt exits, which give the factor: (2000 -
    // 500) / 2000 = 0,75 in January, and 1 in the months without exempt exits.
    Parcela(torno, 2, "2026-01-01", 2000, 500);
    Parcela(torno, 3, "2026-02-01", 1000, 0);
    Parcela(prensa, 1, "2026-01-01", 2000, 500);
    Parcela(prensa, 2, "2026-02-01", 1000, 0);
    Parcela(motor, 1, "2026-01-01", 2000, 500);
    Parcela(motor, 2, "2026-02-01", 1000, 0);
    Parcela(forno, 7, "2026-01-01", 2000, 500);
    Parcela(balanca, 1, "2026-01-01", 2000, 500);
  }
  std::unique_ptr<ListingRun> Run(Values extra = {}) {
    Values v{{"pDataInicialPer", "01/01/2026"},
             {"pDataFinalPer", "28/02/2026"},
             {"pCodigoEmpresa", "1"},
             {"pCodigoEstab", "1"}};
    // Extras go after the defaults, and tests that repeat a name, such as pDataFinalPer, count on
    // the later value winning.
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("CiapBlockGCheck", v);
  }
};

TEST_P(CiapBlockGCheck, EachMonthWithItsOwnFiguresAndTotalsOnPagesOfItsOwn) {
  auto r = Run();
  EXPECT_EQ(r->Linhas(10, {"pPeriodo", "pTotalVendasFaturadas", "pTotalVendasIsentas", "pFatorCredito"}),
            (Lista{"Período: 01/01/2026 a 31/01/2026|Total Vendas Faturadas: R$ 2.000,00|Total Vendas Isentas: R$ "
                   "500,00|Fator do Crédito: 0,75000000",
                   "Período: 01/02/2026 a 28/02/2026|Total Vendas Faturadas: R$ 1.000,00|Total Vendas Isentas: R$ "
                   "0,00|Fator do Crédito: 1,00000000"}));
  EXPECT_EQ(r->Linhas(8, {"pChaveLctoBem", "pDescrChaveLctoBem"}),
            (Lista{"1|Torno", "2|Prensa", "3|Motor", "5|Balança", "1|Torno", "2|Prensa", "3|Motor"}));
  // Torno is 4800 over 48 months, 100 a month. January appropriates 75 and leaves 25; its opening
  // balance of 175 is December's 100 plus January's 75, and 48 - 2 = 46 instalments leave
  // 4.600,00. February adds 100, giving 275.
  EXPECT_EQ(r->Linhas(11, {"pParcela", "pSaldoInicial", "pValCredMen", "pValCredMenApr", "pValCredMenNaoApr",
                           "pParcApr", "pSaldoApr"}),
            (Lista{"2|175,00|100,00|75,00|25,00|46|4.600,00", "1|75,00|100,00|75,00|25,00|23|2.300,00",
                   "1|15,00|20,00|15,00|5,00|47|940,00", "1|7,50|10,00|7,50|2,50|47|470,00",
                   "3|275,00|100,00|100,00|0,00|45|4.500,00", "2|175,00|100,00|100,00|0,00|22|2.200,00",
                   "2|35,00|20,00|20,00|0,00|46|920,00"}));
  EXPECT_EQ(r->Linhas(12, {"pSomaSaldoInicial", "pSomaValCredMen", "pSomaValCredMenApr", "pSomaValCredMenNaoApr",
                           "pSomaSaldoApr"}),
            (Lista{"272,50|230,00|172,50|57,50|8.310,00", "485,00|220,00|220,00|0,00|7.620,00"}));
  // The page number restarts at P1 with the second month instead of going on to P2.
  EXPECT_EQ(r->Paginas(), "P1 9 10 8 11 8 11 8 11 8 11 12 | P1 9 10 8 11 8 11 8 11 12");
}

// Each establishment's first month under its own header and month heading, on a page of its own numbered from 1.
TEST_P(CiapBlockGCheck, EachEstablishmentUnderItsOwnHeader) {
  const Bem esteira{1, 2, 11, "Esteira", "2026-01-15", 960, 2};
  Inserir(esteira);
  Parcela(esteira, 1, "2026-01-01", 3000, 300);
  Parcela(esteira, 2, "2026-02-01", 4000, 0);
  auto r = Run({{"pCodigoEstab", ""}});
  EXPECT_EQ(r->Paginas(),
            "P1 9 10 8 11 8 11 8 11 8 11 12 | P1 9 10 8 11 8 11 8 11 12 | P1 9 10 8 11 12 | "
            "P1 9 10 8 11 12");
  EXPECT_EQ(r->Values(10, "pPeriodo"), (Lista{"Período: 01/01/2026 a 31/01/2026", "Período: 01/02/2026 a 28/02/2026",
                                              "Período: 01/01/2026 a 31/01/2026", "Período: 01/02/2026 a 28/02/2026"}));
  // Index 2 is the second establishment's January; 3.000,00 against the first one's 2.000,00 shows
  // that the exits are not carried over.
  EXPECT_EQ(r->Values(10, "pTotalVendasFaturadas")[2], "Total Vendas Faturadas: R$ 3.000,00");
  const Lista estabs = r->Values(9, "CabEstab");
  // ASSERT, because the lines below index up to estabs[3].
  ASSERT_EQ(estabs.size(), 4u);
  EXPECT_EQ(estabs[1], estabs[0]);
  EXPECT_NE(estabs[2], estabs[1]);
  EXPECT_EQ(estabs[3], estabs[2]);
}

TEST_P(CiapBlockGCheck, ComponentsLeftOutWhenTheOptionDoesNotCreditThem) {
  // Optant, but without credit for components: Motor, the only component, drops out.
  OpcaoCiap(1, 1, "2025-01-01", true, false);
  auto r = Run({{"pDataFinalPer", "31/01/2026"}});
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"1", "2", "5"}));
  // Not optant: the option does not apply and components are listed.
  Exec("update OPCAOCIAP set APURACIAP = '0'");
  r = Run({{"pDataFinalPer", "31/01/2026"}});
  EXPECT_EQ(r->Values(8, "pChaveLctoBem"), (Lista{"1", "2", "3", "5"}));
}

TEST_P(CiapBlockGCheck, DatesRefused) {
  const struct {
    const char *Inicio, *Fim, *Mensagem;
  } casos[] = {{"", "28/02/2026", "Data inicial inválida."},
               {"01/01/2026", "xx", "Data final inválida."},
               {"01/03/2026", "28/02/2026", "Data inicial não pode ser maior que data final."}};
  for (const auto& c : casos) {
    try {
      Run({{"pDataInicialPer", c.Inicio}, {"pDataFinalPer", c.Fim}});
      // Reached only when the run accepts the dates; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CiapBlockGCheck, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
