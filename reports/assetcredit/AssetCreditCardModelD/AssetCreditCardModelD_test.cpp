// The control sheet of model D: a sheet per asset from the host's main data set, the month-by-year matrix of an
// appropriation over two years, three rows of one month averaged, the sale data with a sub-series and the loss
// data, a long description wrapped, and the graphic model's filler and closing lines.
#include "host/rtl/DateUtils.h"
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

class AssetCreditCardModelD : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    const Bem torno{1, 1, 1, "Torno", "2025-01-10", 4800, 2};
    const Bem prensa{1,
                     1,
                     2,
                     "Prensa hidráulica de cem toneladas com mesa ampliada e proteção frontal por cortina de luz",
                     "2026-01-05",
                     2400,
                     6,
                     1,
                     "2026-03-10",
                     1};
    const Bem motor{1, 1, 3, "Motor", "2026-01-05", 1200, 7, 1, "2026-02-20", 2};
    for (const Bem& b : {torno, prensa, motor}) Inserir(b);
    Exec(
        "update LCTOBEM set NUMERONFVENDA = 77, ESPECIENFVENDA = 'NFE', SERIENFVENDA = '1', SUBSERIENFVENDA = 'A', "
        "OBSERVVENDA = 'Venda a terceiros' where CHAVELCTOBEM = 2");
    Exec("update LCTOBEM set OBSERVVENDA = 'Sinistro' where CHAVELCTOBEM = 3");
    // Fourteen months of the lathe at 100%.
    for (int i = 0; i < 14; ++i)
      Parcela(torno, i + 1, FormatDateTime("yyyy-mm-dd", IncMonth(EncodeDate(2025, 1, 1), i)).c_str(), 1000, 0);
    // Three rows of the press in January: factors 0,9, 0,6 and 0,3.
    Parcela(prensa, 1, "2026-01-01", 1000, 100, 90);
    Parcela(prensa, 2, "2026-01-01", 1000, 400, 60);
    Parcela(prensa, 3, "2026-01-01", 1000, 700, 30);
    Parcela(prensa, 4, "2026-02-01", 1000, 0);
    Parcela(motor, 1, "2026-01-01", 1000, 200);
  }
  std::unique_ptr<ListingRun> Run(Values extra = {}, const String& layout = "") {
    Values v{
        {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("AssetCreditCardModelD", v, layout);
  }
  static Lista Matriz(const ListingRun& r) { return r.Linhas(12, {"R1", "R2", "R3", "R4", "R5", "R6"}); }
};

TEST_P(AssetCreditCardModelD, MonthByYearMatrixAveragedFactorsAndSaleData) {
  auto r = Run();
  Lista matriz{"Jan/2025|1,00000000|100,00|Jan/2026|1,00000000|100,00",
               "Fev/2025|1,00000000|100,00|Fev/2026|1,00000000|100,00"};
  for (const char* mes : {"Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"})
    matriz.push_back(String(mes) + "/2025|1,00000000|100,00|||");
  // The press: one cell for January, the mean of the three factors, the credits summed.
  matriz.push_back("Jan/2026|0,60000000|180,00|||");
  matriz.push_back("Fev/2026|1,00000000|100,00|||");
  matriz.push_back("Jan/2026|0,80000000|32,00|||");
  EXPECT_EQ(Matriz(*r), matriz);
  EXPECT_EQ(r->Values(10, "pInscrEstad"), (Lista{"123.456.789", "123.456.789", "123.456.789"}));
  EXPECT_EQ(r->Values(14, "etiDescrBem"), (Lista{"Torno", "Prensa hidráulica de cem toneladas com mesa ampliada e",
                                                 "proteção frontal por cortina de luz", "Motor"}));
  EXPECT_EQ(r->Linhas(11, {"lblNumeroNFVenda11", "lblEspecieNFVenda11", "lblSerieNFVenda11", "lblDataVenda11",
                           "lblObservVenda11", "lblDataPerda11", "lblObservPerda11"}),
            (Lista{"||||||", "77|NFE|1/A|10/03/2026|Venda a terceiros||", "|||||20/02/2026|Sinistro"}));
  // A sheet per asset; the text model closes nothing after the matrix.
  EXPECT_EQ(r->Paginas(), "P1 10 14 11 12 12 12 12 12 12 12 12 12 12 12 12 | P2 10 14 14 11 12 12 | P3 10 14 11 12");
}

TEST_P(AssetCreditCardModelD, MatrixBrokenAcrossPagesRepeatsItsOwnAssetsHeader) {
  auto r = std::make_unique<ListingRun>("AssetCreditCardModelD");
  ReportLayout curta = booktest::CarregarLayout(*r->plugin);
  curta.Page.Landscape.Lines = 35;
  booktest::ImprimirLayout(
      *r, curta,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2026"}});
  // The lathe's twelve lines go over two pages; the second repeats the lathe's header, not the press's.
  EXPECT_EQ(r->Paginas().substr(0, r->Paginas().find(" | P3")),
            "P1 10 14 11 12 12 12 12 12 12 12 12 12 12 9 | P2 10 14 11 12 12");
  EXPECT_EQ(r->Values(14, "etiDescrBem")[1], "Torno");
}

TEST_P(AssetCreditCardModelD, GraphicSheetFilledAndClosed) {
  auto r = Run({{"ReportFor", "1"}, {"pDataInicial", "01/01/2026"}}, "AssetCreditCardModelDGrafico.json");
  EXPECT_EQ(Matriz(*r),
            (Lista{"Jan/2026|1,00000000|100,00|||", "Fev/2026|1,00000000|100,00|||", "Jan/2026|0,60000000|180,00|||",
                   "Fev/2026|1,00000000|100,00|||", "Jan/2026|0,80000000|32,00|||"}));
  const String p = r->Paginas();
  EXPECT_NE(p.find("12 12 13 13"), String::npos) << p;
  EXPECT_EQ(p.substr(p.size() - 4), "13 9");
  // Nothing in the period, nothing printed.
  r = Run({{"pDataInicial", "01/01/2027"}, {"pDataFinal", "31/12/2027"}});
  EXPECT_TRUE(r->Sections(10).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, AssetCreditCardModelD, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
