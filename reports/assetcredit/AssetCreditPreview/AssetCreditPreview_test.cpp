// The asset credit preview: the module's month summaries and assets per establishment, branch lines over several
// establishments, the company total of the summaries, components on the option's word, and the dates refused.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

// Each test starts from two companies with assets, exits booked in company 1 alone, and a
// two-month period. So company 1 shows factors above zero while company 2 shows the case of a
// month without exits.
class AssetCreditPreview : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    // A skip raised in the base SetUp only ends that method, so this one has to stop by itself
    // before it inserts anything.
    if (IsSkipped()) return;
    // The amounts give round monthly instalments: Torno 4800 / 48 = 100,00, Motor 960 / 48 = 20,00
    // and Câmara 2400 / 24 = 100,00. Motor carries identification 2, a component, and shows up
    // only once the option admits components.
    for (const Bem& b : {Bem{1, 1, 1, "Torno", "2025-12-10", 4800, 2}, Bem{1, 1, 2, "Motor", "2026-01-05", 960, 2, 2},
                         Bem{2, 1, 1, "Câmara", "2026-01-05", 2400, 6}})
      Inserir(b);
    int chave = 0;
    // January adds up to 1000 with 200 exempt, February to 500 with nothing exempt. The expected
    // factors are therefore (1000 - 200) / 1000 = 0,8 and 500 / 500 = 1.
    for (const auto& [data, valor, isentas] :
         {std::tuple{"2026-01-10", 800, 0}, std::tuple{"2026-01-20", 200, 200}, std::tuple{"2026-02-03", 500, 0}})
      Exec(
          "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
          "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
          "VALOREXVALORADICIONAL) values (1, :k, 5102, 1, 18, 1, :d, :v, 0, 0, :i, 0, 0)",
          {++chave, data, valor, isentas});
  }
  // The extra values go in after the defaults, and DatesRefused repeats names already in the list,
  // so it counts on the later entry winning.
  std::unique_ptr<ListingRun> Run(Values extra = {}) {
    Values v{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pPeriodoApuracao", "3"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("AssetCreditPreview", v);
  }
};

TEST_P(AssetCreditPreview, SummariesAssetsAndCompanyTotals) {
  auto r = Run();
  EXPECT_EQ(r->Values(12, "lblFilial"), (Lista{"Filial: 0001 LOJA 1.1 - L1", "Filial: 0001 LOJA 2.1 - L1"}));
  // In January 100,00 x 0,8 gives 80,00 credited and 20,00 not. The last two rows belong to
  // company 2, whose missing exits give factor 0 and leave the whole 100,00 uncredited.
  EXPECT_EQ(r->Linhas(13, {"lblDataInicial13", "lblDataFinal13", "lblValorTotalVendas13", "lblValorTotalIsentas13",
                           "lblFixo13", "lblFatorCalculo13", "lblValorCredito13", "lblValorNCredito13"}),
            (Lista{"01/01/2026|31/01/2026|1.000,00|200,00|100,00|0,80000000|80,00|20,00",
                   "01/02/2026|28/02/2026|500,00|0,00|100,00|1,00000000|100,00|0,00",
                   "01/01/2026|31/01/2026|0,00|0,00|100,00|0,00000000|0,00|100,00",
                   "01/02/2026|28/02/2026|0,00|0,00|100,00|0,00000000|0,00|100,00"}));
  // The asset rows carry the instalment fraction as their factor, 1/48 = 0,02083333 or 1/24 =
  // 0,04166667, and not the month's. The company total adds its months: 1000 + 500 = 1.500,00 of
  // exits and 80 + 100 = 180,00 of credit.
  EXPECT_EQ(
      r->Linhas(10, {"RChaveLctoBem", "RDescrBem", "RDataInicial", "RValorTotalVendas", "RFixo", "RFator",
                     "RValorCredito", "RValorNCredito"}),
      (Lista{"1|Torno|||100,00|0,02083333|80,00|20,00", "1|Torno|||100,00|0,02083333|100,00|0,00",
             "|*** Total da Empresa|01/01/2026|1.500,00|||180,00|20,00", "1|Câmara|||100,00|0,04166667|0,00|100,00",
             "1|Câmara|||100,00|0,04166667|0,00|100,00", "|*** Total da Empresa|01/01/2026|0,00|||0,00|200,00"}));
  // Every month prints 13, 11 and its asset in 10; the extra 10 that closes each company is its
  // total, which shares the section with the assets.
  EXPECT_EQ(r->Paginas(), "P1 8 9 12 13 11 10 13 11 10 10 12 13 11 10 13 11 10 10");
}

TEST_P(AssetCreditPreview, OneEstablishmentAndComponents) {
  auto r = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  EXPECT_TRUE(r->Sections(12).empty());
  EXPECT_EQ(r->Values(10, "RDescrBem"), (Lista{"Torno", "Torno", "*** Total da Empresa"}));
  // With the option taken and components admitted, Motor joins both months and the monthly amount
  // becomes 100 + 20 = 120,00.
  OpcaoCiap(1, 1, "2025-01-01", true, true);
  r = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(r->Values(10, "RDescrBem"), (Lista{"Torno", "Motor", "Torno", "Motor", "*** Total da Empresa"}));
  EXPECT_EQ(r->Values(13, "lblFixo13"), (Lista{"120,00", "120,00"}));
  // A company whose establishments have no asset prints no total.
  r = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2"}});
  EXPECT_TRUE(r->rec.Sections().empty());
}

TEST_P(AssetCreditPreview, DatesRefused) {
  const struct {
    const char *Inicio, *Fim, *Mensagem;
  } casos[] = {{"", "28/02/2026", "Data inicial inválida."},
               {"01/01/2026", "", "Data final inválida."},
               {"01/03/2026", "28/02/2026", "Data inicial deve ser inferior a data final."}};
  for (const auto& c : casos) {
    try {
      Run({{"pDataInicial", c.Inicio}, {"pDataFinal", c.Fim}});
      // Reached when no exception came. ADD_FAILURE does not end the test, so the remaining cases
      // still run, and the message tells which one failed.
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, AssetCreditPreview, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
