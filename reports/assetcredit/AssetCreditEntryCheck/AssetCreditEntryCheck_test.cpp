// The asset credit entry check: the assets of each situation with their balance before the period, the period's
// appropriations with the running credit, the establishment's totals, the branch lines of a print over several
// establishments, and the parameters refused.
#include "reports/assetcredit/common/testing/AssetCreditFixture.h"

namespace {

using assetcredittest::Bem;
using assetcredittest::Lista;
using assetcredittest::ListingRun;
using assetcredittest::Values;

// Company 1, establishment 1: 1 credited since November 2025, 2 sold in February 2026, 3 a component entered in
// January, 4 entered after the period, 5 of an unknown rule without instalments. Establishment 2: 6, sold in 2025.
class AssetCreditEntryCheck : public assetcredittest::AssetCreditTest {
 protected:
  // A skip raised in the base SetUp only leaves that function, so it has to be tested here before
  // anything is inserted.
  void SetUp() override {
    AssetCreditTest::SetUp();
    if (IsSkipped()) return;
    // The seventh value is the calculation rule: 2 spreads the credit over 48 months and 6 over
    // 24, so the lathe and the press are both worth 100 a month at full factor. The eighth value,
    // 2 for the motor, marks a component; a sale date and type may follow.
    const Bem torno{1, 1, 1, "Torno", "2025-11-10", 4800, 2};
    const Bem prensa{1, 1, 2, "Prensa", "2025-12-05", 2400, 6, 1, "2026-02-15", 1};
    const Bem motor{1, 1, 3, "Motor", "2026-01-20", 960, 2, 2};
    for (const Bem& b : {torno, prensa, motor, Bem{1, 1, 4, "Balança", "2026-03-10", 480, 2},
                         Bem{1, 1, 5, "Esteira", "2025-10-01", 480, 9},
                         Bem{1, 2, 6, "Forno", "2025-06-01", 600, 1, 1, "2025-12-20", 2}})
      Inserir(b);
    // The last two figures are total and exempt sales, and the credit is the monthly share times
    // the taxed part: 100 x (1000 - 200) / 1000 = 80.
    Parcela(torno, 1, "2025-11-01", 1000, 200);   // 80
    Parcela(torno, 2, "2025-12-01", 1000, 0);     // 100
    Parcela(torno, 3, "2026-01-01", 2000, 500);   // 75
    Parcela(torno, 4, "2026-02-01", 1000, 0);     // 100
    // Lies outside the period Run uses, so it must reach neither a line nor a total.
    Parcela(torno, 5, "2026-03-01", 1000, 0);     // after the period
    Parcela(prensa, 1, "2025-12-01", 1000, 200);  // 80
    Parcela(prensa, 2, "2026-01-01", 2000, 500);  // 75
    // 960 / 48 = 20 a month, times 1500 / 2000, gives 15.
    Parcela(motor, 1, "2026-01-01", 2000, 500);   // 15
  }
  // Prints January and February 2026 for company 1. The situation always comes from the caller;
  // the establishment defaults to 1, a single number, so no branch lines are expected.
  std::unique_ptr<ListingRun> Run(const char* situacao, const char* estab = "1", Values extra = {}) {
    Values v{{"pDataInicial", "01/01/2026"},
             {"pDataFinal", "28/02/2026"},
             {"pCodigoEmpresa", "1"},
             {"pCodigoEstab", estab},
             {"pTipoSituacao", situacao}};
    v.insert(v.end(), extra.begin(), extra.end());
    return Print("AssetCreditEntryCheck", v);
  }
};

// Each case lists the asset lines, the appropriation lines and the totals of one situation. In
// situation 2 the lines are 75 + 100 + 15 = 190, and the lathe's balance of 180 brings the credit
// to 370. Asset 5 shows an empty rule text and a zero balance, having an unknown rule and no
// instalments.
TEST_P(AssetCreditEntryCheck, TheThreeSituationsWithBalanceRunningCreditAndTotals) {
  const struct {
    const char* Situacao;
    Lista Bens, Linhas, Totais;
  } casos[] = {
      {"1",
       {"1|Torno|1/48|180,00|", "2|Prensa|1/24|80,00|15/02/2026", "3|Motor|1/48|0,00|", "5|Esteira||0,00|"},
       {"00003|01/01/2026|75,00|255,00", "00004|01/02/2026|100,00|355,00", "00002|01/01/2026|75,00|155,00",
        "00001|01/01/2026|15,00|15,00"},
       {"265,00|525,00"}},
      {"2",
       {"1|Torno|1/48|180,00|", "3|Motor|1/48|0,00|", "5|Esteira||0,00|"},
       {"00003|01/01/2026|75,00|255,00", "00004|01/02/2026|100,00|355,00", "00001|01/01/2026|15,00|15,00"},
       {"190,00|370,00"}},
      // The sold asset's lines are the period's: its running credit counts December once, in the balance.
      {"3", {"2|Prensa|1/24|80,00|15/02/2026"}, {"00002|01/01/2026|75,00|155,00"}, {"75,00|155,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Situacao);
    auto r = Run(c.Situacao);
    EXPECT_EQ(r->Linhas(9, {"RChaveLctoBem", "RDescrBem", "pFormula", "pSaldoAnterior", "RDataVenda"}), c.Bens);
    EXPECT_EQ(r->Linhas(8, {"RSeq", "RDataApuracao", "RValorCredito", "pCredito"}), c.Linhas);
    EXPECT_EQ(r->Linhas(14, {"lblTotalValor", "pTotalCredito"}), c.Totais);
    EXPECT_TRUE(r->Sections(17).empty()) << "one establishment: no branch line";
    // The sale date label must appear exactly on the assets that have a sale date.
    for (const RecordedEvent& s : r->Sections(9)) EXPECT_EQ(s.Has("etiDataVenda"), !s.Value("RDataVenda").empty());
  }
  auto r = Run("1");
  // The first line is the lathe's January: (2000 - 500) / 2000 = 0,75.
  EXPECT_EQ(r->Linhas(8, {"RValorTotalVendas", "RValorTotalIsentas", "RFatorCalculo"})[0],
            "2.000,00|500,00|0,75000000");
  EXPECT_EQ(r->Paginas(), "P1 11 12 13 10 9 8 8 10 9 8 10 9 8 10 9 10 14");
}

TEST_P(AssetCreditEntryCheck, BranchLinesOverSeveralEstablishments) {
  // Company 2 has no asset: nothing of it prints. The first branch line has no blank line before it.
  auto r = Print("AssetCreditEntryCheck",
                 {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pTipoSituacao", "1"}});
  // With no pCodigoEstab the print covers several establishments. The lone "|" is the blank line
  // before the second branch line, with both the text and the value empty.
  EXPECT_EQ(r->Linhas(17, {"R1", "lblTextoValor"}), (Lista{"Filial: L1|", "|", "Filial: L2|"}));
  // Asset 6 was sold before the period but entered before its end, so situation 1 lists it and its
  // establishment closes with zero totals.
  EXPECT_EQ(r->Linhas(14, {"lblTotalValor", "pTotalCredito"}), (Lista{"265,00|525,00", "0,00|0,00"}));
  EXPECT_EQ(r->Values(9, "RChaveLctoBem").back(), "6");
  // Situation 2 leaves establishment 2 without assets: no branch line, no totals.
  r = Print(
      "AssetCreditEntryCheck",
      {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pTipoSituacao", "2"}, {"pCodigoEstab", "1-2"}});
  EXPECT_EQ(r->Values(17, "R1"), Lista{"Filial: L1"});
  EXPECT_EQ(r->Sections(14).size(), 1u);
}

// Covers the three things that narrow the list or the lines: an option that takes no components, a
// range of keys, and a period whose two dates are equal.
TEST_P(AssetCreditEntryCheck, ComponentsKeysAndOneDayPeriod) {
  OpcaoCiap(1, 1, "2025-01-01", true, false);
  auto r = Run("1");
  EXPECT_EQ(r->Values(9, "RChaveLctoBem"), (Lista{"1", "2", "5"}));
  // Of keys 2 to 4 only 2 remains: 3 is a component, excluded by the option above, and 4 was
  // entered on 10/03/2026, after the period.
  r = Run("1", "1", {{"pChaveLctoBem", "2-4"}});
  EXPECT_EQ(r->Values(9, "RChaveLctoBem"), (Lista{"2"}));
  r = Print(
      "AssetCreditEntryCheck",
      {{"pDataInicial", "01/02/2026"}, {"pDataFinal", "01/02/2026"}, {"pCodigoEstab", "1"}, {"pTipoSituacao", "1"}});
  // The balance now takes in January, 80 + 100 + 75 = 255, and February's 100 makes 355. The press
  // has no February instalment, so it adds no line.
  EXPECT_EQ(r->Linhas(8, {"RSeq", "pCredito"}), (Lista{"00004|355,00"}));
}

// Each case breaks one rule and keeps the other values valid, so the message identifies the check
// that refused it. Situations 0 and 4 sit just outside both ends of the accepted range.
TEST_P(AssetCreditEntryCheck, ParametersRefused) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataInicial", "01/01/2026"}, {"pDataFinal", ""}, {"pTipoSituacao", "1"}}, "Data final inválida."},
      {{{"pDataInicial", "x"}, {"pDataFinal", "28/02/2026"}, {"pTipoSituacao", "1"}}, "Data inicial inválida."},
      {{{"pDataInicial", "01/03/2026"}, {"pDataFinal", "28/02/2026"}, {"pTipoSituacao", "1"}},
       "Data inicial não pode ser maior que data final."},
      {{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pTipoSituacao", "4"}},
       "Situação inválida: informe 1 (todos os bens), 2 (bens não vendidos) ou 3 (bens vendidos)."},
      {{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pTipoSituacao", "0"}},
       "Situação inválida: informe 1 (todos os bens), 2 (bens não vendidos) ou 3 (bens vendidos)."},
      {{{"pDataInicial", "01/01/2026"},
        {"pDataFinal", "28/02/2026"},
        {"pTipoSituacao", "1"},
        {"pChaveLctoBem", "1 or 1=1"}},
       "Parâmetro pChaveLctoBem: lista inválida \"1 or 1=1\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    std::unique_ptr<ListingRun> r;
    try {
      r = Print("AssetCreditEntryCheck", c.Valores);
      // ADD_FAILURE records the failure without throwing, so the handler below does not swallow it
      // when a bad parameter gets printed.
      ADD_FAILURE() << "printed";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
  }
}

// Each test runs once on SQLite and once on PostgreSQL, so the queries have to give the same rows
// on both.
INSTANTIATE_TEST_SUITE_P(Backends, AssetCreditEntryCheck, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
