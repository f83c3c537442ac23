// The control sheet of model C: a sold and a lost asset with their sale lines, an asset sold before the year left
// out, the grid by month and rule with the rule texts 1/24 and 1/30 and February spelled out, a month without exits,
// a credit kept in an index currency, a sheet per establishment numbered from 1, and the grid's titles again after a
// page break, in the text and graphic models.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

class AssetCreditCardModelC : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    const Bem torno{1, 1, 1, "Torno", "2025-12-10", 4800, 2, 1, "", 0, 4411};
    const Bem prensa{1, 1, 2, "Prensa", "2026-01-05", 2400, 6, 1, "2026-02-15", 1};
    const Bem motor{1, 1, 3, "Motor", "2026-01-05", 1200, 7, 1, "2026-03-10", 2};
    const Bem balanca{1, 2, 5, "Balança", "2026-01-05", 960, 2};
    for (const Bem& b :
         {torno, prensa, motor, balanca, Bem{1, 1, 4, "Antigo", "2024-01-10", 1200, 2, 1, "2025-11-10", 1}})
      Inserir(b);
    Exec("update LCTOBEM set NUMERONFVENDA = 77 where CHAVELCTOBEM = 2");
    for (const Bem& b : {torno, prensa, motor, balanca}) {
      Parcela(b, 1, "2026-01-01", 1000, 200);
      Parcela(b, 2, "2026-02-01", 2000, 0);
      if (b.Chave != 2) Parcela(b, 3, "2026-03-01", 0, 0);
    }
  }
  std::unique_ptr<ListingRun> Run(Values extra = {}, const String& layout = "") {
    Values v{
        {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("AssetCreditCardModelC", v, layout);
  }
  static Lista Movimento(const ListingRun& r) {
    return r.Linhas(9, {"RCodigo", "RData", "RNotaFiscal", "RDescricao", "REntrada", "RSaida", "RSaldoAcumulado"});
  }
  static Lista Grade(const ListingRun& r) {
    return r.Linhas(12, {"RMes", "RFracaoMensal", "RTributadas", "RTotalSaidas", "RCoeficiente", "lblSaldoAcumulado12",
                         "RCredito"});
  }
};

TEST_P(AssetCreditCardModelC, SoldAndLostAssetsAndTheGridByMonthAndRule) {
  auto r = Run();
  EXPECT_EQ(r->Values(1, "pAno"), Lista{"2026"});
  EXPECT_EQ(Movimento(*r),
            (Lista{"1|10/12/2025|4411|Torno|4.800,00|180,00|4.620,00", "2|05/01/2026||Prensa|2.400,00|180,00|2.220,00",
                   "|15/02/2026|77|Obs.: Este bem foi vendido.|||", "3|05/01/2026||Motor|1.200,00|72,00|1.128,00",
                   "|10/03/2026||Obs.: Este bem foi perdido.|||"}));
  EXPECT_EQ(Grade(*r), (Lista{"Janeiro/2026|1/24|800,00|1.000,00|0,80000000|2.320,00|80,00",
                              "Janeiro/2026|1/30|800,00|1.000,00|0,80000000|1.168,00|32,00",
                              "Janeiro/2026|1/48|800,00|1.000,00|0,80000000|4.720,00|80,00",
                              "Fevereiro/2026|1/24|2.000,00|2.000,00|1,00000000|2.300,00|100,00",
                              "Fevereiro/2026|1/30|2.000,00|2.000,00|1,00000000|1.160,00|40,00",
                              "Fevereiro/2026|1/48|2.000,00|2.000,00|1,00000000|4.700,00|100,00",
                              "Março/2026|1/30|0,00|0,00|0,00000000|1.200,00|0,00",
                              "Março/2026|1/48|0,00|0,00|0,00000000|4.800,00|0,00"}));
  EXPECT_EQ(r->Paginas(), "P1 8 15 9 9 9 9 9 10 11 12 12 12 12 12 12 12 12 13");
}

TEST_P(AssetCreditCardModelC, CurrencyCreditInTheBalanceAndASheetPerEstablishment) {
  // Kept in an index currency, the grid's balance counts the credit in that currency.
  Exec("update LCTOBEM set VALORCREDITOICMSIND = 1600 where CHAVELCTOBEM = 1");
  auto r = Run({{"pCodigoEstab", ""}});
  EXPECT_EQ(r->Values(12, "lblSaldoAcumulado12")[2], "1.520,00");
  EXPECT_EQ(r->Values(9, "RCodigo"), (Lista{"1", "2", "", "3", "", "5"}));
  EXPECT_EQ(r->Paginas().substr(r->Paginas().find('|')), "| P1 8 15 9 10 11 12 12 12 13");
  // The graphic model closes the grid the same way and prints the same figures.
  auto g = Run({{"pCodigoEstab", "2"}, {"ReportFor", "1"}}, "AssetCreditCardModelCGrafico.json");
  EXPECT_EQ(Grade(*g), (Lista{"Janeiro/2026|1/48|800,00|1.000,00|0,80000000|944,00|16,00",
                              "Fevereiro/2026|1/48|2.000,00|2.000,00|1,00000000|940,00|20,00",
                              "Março/2026|1/48|0,00|0,00|0,00000000|960,00|0,00"}));
  EXPECT_THROW(Run({{"pDataFinal", "dezembro"}}), Exception);
}

TEST_P(AssetCreditCardModelC, ColumnTitlesRepeatedOnTheNextPage) {
  auto r = Print(
      "AssetCreditCardModelC",
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}},
      "", 24);
  // The grid breaks after its first line: the text model closes it with the movement's line, the next page starts
  // with the grid's titles; the graphic model closes it with its own line.
  EXPECT_EQ(r->Paginas(), "P1 8 15 9 9 9 9 9 10 11 12 10 | P2 11 12 12 12 12 12 12 12 13");
  r = Print("AssetCreditCardModelC",
            {{"pCodigoEmpresa", "1"},
             {"pCodigoEstab", "1"},
             {"pDataInicial", "01/01/2026"},
             {"pDataFinal", "31/12/2026"},
             {"ReportFor", "1"}},
            "AssetCreditCardModelCGrafico.json", 24);
  EXPECT_EQ(r->Paginas(), "P1 8 15 9 9 9 9 9 10 11 12 13 | P2 11 12 12 12 12 12 12 12 13");
}

INSTANTIATE_TEST_SUITE_P(Backends, AssetCreditCardModelC, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
