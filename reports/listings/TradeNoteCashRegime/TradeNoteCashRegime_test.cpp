// The cash-regime listing on the listings' fixture office: the events of each receivable placed by year and month
// across the year's end, a balance block closing each month whose closing balance is its own lines' sum, every
// establishment with rows printed, and the trade-note selection.
#include <algorithm>

#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class TradeNoteCashRegime : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values "
        "(10, 'CLIENTE', 2, '0', '1', 'SP')");
    // 1.1: NF 100 of November, 300 due and paid in December; NF 101 of December, 100 due 10/01 paid on 12/01 with 10
    // off and 100 due 10/02. 1.2: NF 200 of January, 50 due 25/01.
    Documento(1, 1, 100, "2025-11-20", 300, {{"2025-12-20", 300}});
    Documento(2, 1, 101, "2025-12-10", 200, {{"2026-01-10", 100}, {"2026-02-10", 100}});
    Documento(3, 2, 200, "2026-01-05", 50, {{"2026-01-25", 50}});
    Exec(
        "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO, VALORDESCONTO) values (1, 1, 1, 1, 1, 100, '2025-12-22', 300, 0), "
        "(1, 2, 1, 1, 1, 101, '2026-01-12', 90, 10)");
  }
  void Documento(int chave, int estab, int numero, const char* data, double valor,
                 std::initializer_list<std::pair<const char*, double>> parcelas) {
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, :k, :s, 10, 'SP', :d, :n, 'NF', '1', "
        ":v, '0')",
        {chave, estab, data, numero, valor});
    Exec(
        "insert into DUPLICATASAI (CODIGOEMPRESA, CHAVEDUPLICATASAI, CODIGOESTAB, NUMERODUPLICATASAI, CODIGOPESSOA, "
        "DATALCTOFIS, CHAVELCTOFISSAI, INDTITULO, VALORDUPLICATA) values (1, :k, :s, :n, 10, :d, :k2, '00', :v)",
        {chave, estab, numero, data, chave, valor});
    int i = 0;
    for (const auto& [vencimento, v] : parcelas)
      Exec(
          "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, CODIGOESTAB, "
          "NUMERODUPLICATASAI, DATAVENCIMENTO, VALORPARCELA) values (1, :k, :i, :s, :n, :d, :v)",
          {chave, ++i, estab, numero, vencimento, v});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    values.insert(values.begin(),
                  {{"pDataInicial", "01/12/2025"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}});
    return Print("TradeNoteCashRegime", values);
  }
  static Lista SaldosDevedores(const ListingRun& r) {
    Lista out;
    for (const String& l : r.Linhas(14, {"pDescricao", "pSaldo"}))
      if (l.rfind("(=)", 0) == 0) out.push_back(l.substr(l.find('|') + 1));
    return out;
  }
};

TEST_P(TradeNoteCashRegime, MonthsAcrossTheYearEndAndEveryEstablishment) {
  auto r = Run();
  // 1.1: November, December, January and February (by year and month); then 1.2's January.
  EXPECT_EQ(SaldosDevedores(*r), (Lista{"-300,00", "10,00", "210,00", "400,00", "50,00"}));
  const Lista linhas = r->Linhas(14, {"pDescricao", "pSaldo"});
  ASSERT_EQ(linhas.size(), 25u);
  // Each block closes on its own lines: previous balance + receivables - receipts - discounts.
  EXPECT_EQ(Lista(linhas.begin() + 5, linhas.begin() + 10),
            (Lista{"(+) Saldo Anterior |300,00", "(+) Duplicatas a Receber |110,00", "(-) Recebimentos |390,00",
                   "(-) Descontos Concedidos |10,00", "(=) Saldo Devedor |10,00"}));
  EXPECT_EQ(r->Values(8, "pQtdeParc"), (Lista{"1", "", "2", "", "", "", "1"}));
  EXPECT_EQ(r->Values(8, "pNrDocFiscal").back(), "200");
}

TEST_P(TradeNoteCashRegime, TheTradeNoteSelectionReachesSqlOnlyWhenWellFormed) {
  auto r = Run({{"pNumeroDuplicataSai", "101"}});
  EXPECT_EQ(SaldosDevedores(*r), (Lista{"310,00", "210,00", "400,00"}));
  EXPECT_THROW(Run({{"pNumeroDuplicataSai", "101) or (1=1"}}), Exception);
  EXPECT_TRUE(Run({{"pCodigoEmpresa", "2"}})->Sections(8).empty());
}

// Two notes of one number in one establishment (documents of different series) keep their own instalments.
TEST_P(TradeNoteCashRegime, NotesOfOneNumberAreNotMixed) {
  const Lista antes = Run()->Values(8, "pNrDocFiscal");
  Documento(4, 1, 100, "2026-01-07", 80, {{"2026-01-20", 80}});
  const Lista docs = Run()->Values(8, "pNrDocFiscal");
  EXPECT_EQ(docs.size(), antes.size() + 1);
  // One line per instalment of each note: the November note's and the January one's, never crossed.
  EXPECT_EQ(std::count(docs.begin(), docs.end(), String("100")), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, TradeNoteCashRegime, ::testing::Values("sqlite", "pg"));

}  // namespace
