// The short and long term credit statement: remaining credit within twelve instalments all short term, beyond it
// split, exactly twelve all short; assets sold, ended or components left out; totals per rule and establishment.
#include "host/rtl/DateUtils.h"
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

class AssetShortLongTermStatement : public assetcredittest::AssetCreditTest {
 protected:
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    // 1: 18 of 48 instalments taken, 30 left; 2: 22 of 24, 2 left; 3: 12 months, none taken yet; 4 ended in
    // January; 5 sold in March; 6 a component.
    const Bem torno{1, 1, 1, "Torno", "2024-10-10", 4800, 2, 1, "", 0, 4411};
    const Bem prensa{1, 1, 2, "Prensa", "2024-06-05", 2400, 6};
    for (const Bem& b :
         {torno, prensa, Bem{1, 1, 3, "Esteira", "2026-03-20", 1200, 3}, Bem{1, 1, 4, "Balança", "2025-01-10", 1200, 3},
          Bem{1, 1, 5, "Forno", "2025-01-10", 4800, 2, 1, "2026-03-10", 1},
          Bem{1, 1, 6, "Motor", "2025-01-10", 960, 2, 2}})
      Inserir(b);
    Mensais(torno, 2024, 10, 18);
    Mensais(prensa, 2024, 6, 22);
  }
  // count instalments of 100% factor from the month on.
  void Mensais(const Bem& b, int ano, int mes, int count) {
    for (int i = 0; i < count; ++i) {
      const TDateTime d = IncMonth(EncodeDate(ano, mes, 1), i);
      Parcela(b, i + 1, FormatDateTime("yyyy-mm-dd", d).c_str(), 1000, 0);
    }
  }
  std::unique_ptr<ListingRun> Run(Values extra = {}) {
    Values v{{"pMesAnoBase", "15/03/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pOrdenar", "1"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("AssetShortLongTermStatement", v);
  }
};

TEST_P(AssetShortLongTermStatement, ShortTermWithinTwelveInstalmentsLongTermBeyond) {
  auto r = Run();
  EXPECT_EQ(r->Linhas(9, {"RChaveBem", "RNumeroNF", "RTexto", "RValorCredito", "RMesesUsado", "RValorUsado",
                          "RCurtoPrazo", "RLongoPrazo"}),
            (Lista{"3||Esteira|1.200,00|0|0,00|1.200,00|0,00", "2||Prensa|2.400,00|22|2.200,00|200,00|0,00",
                   "1|4411|Torno|4.800,00|18|1.800,00|1.200,00|1.800,00"}));
  const Lista totais{"*** Totais da regra de cálculo 1/12|1.200,00|0,00|1.200,00|0,00",
                     "*** Totais da regra de cálculo 1/24|2.400,00|2.200,00|200,00|0,00",
                     "*** Totais da regra de cálculo 1/48|4.800,00|1.800,00|1.200,00|1.800,00",
                     "*** Total do estabelecimento |8.400,00|4.000,00|2.600,00|1.800,00"};
  const auto linhasTotais = [](const ListingRun& run) {
    return run.Linhas(10, {"lblTexto10", "lblValorCredito10", "lblValorUsado10", "lblCurtoPrazo10", "lblLongoPrazo10"});
  };
  EXPECT_EQ(linhasTotais(*r), totais);
  EXPECT_EQ(r->Values(1, "RMesAnoBase"), Lista{"03/2026"});
  // Only the totals, the same sums; any day of the month the same statement.
  r = Run({{"pListarSomenteTotais", "1"}, {"pMesAnoBase", "31/03/2026"}});
  EXPECT_TRUE(r->Sections(9).empty());
  EXPECT_EQ(linhasTotais(*r), totais);
}

TEST_P(AssetShortLongTermStatement, ComponentsBranchLinesAndABadMonth) {
  OpcaoCiap(1, 1, "2025-01-01", true, true);
  auto r = Run({{"pCodigoEstab", ""}});
  EXPECT_EQ(r->Values(9, "RChaveBem"), (Lista{"3", "2", "1", "6"}));
  EXPECT_EQ(r->Values(11, "lblTexto11"), (Lista{"Filial: L1", "", "", "", ""}));
  EXPECT_THROW(Run({{"pMesAnoBase", "março"}}), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, AssetShortLongTermStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
