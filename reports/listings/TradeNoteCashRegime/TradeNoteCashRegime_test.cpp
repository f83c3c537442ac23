// The cash-regime listing on the listings' fixture office: the events of each receivable placed by year and month
// across the year's end, a balance block closing each month that opens on the balance the one before closed on,
// counts each instalment, payment and discount of the period once and closes on the notes' open balance, every
// establishment with rows printed, the trade-note selection, and the balance blocks kept whole on their page.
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
  EXPECT_EQ(SaldosDevedores(*r), (Lista{"300,00", "200,00", "100,00", "100,00", "50,00"}));
  const Lista linhas = r->Linhas(14, {"pDescricao", "pSaldo"});
  ASSERT_EQ(linhas.size(), 25u);
  // November's issue is before the period: in the opening balance, not again in its block.
  EXPECT_EQ(Lista(linhas.begin(), linhas.begin() + 5),
            (Lista{"(+) Saldo Anterior |300,00", "(+) Duplicatas a Receber |0,00", "(-) Recebimentos |0,00",
                   "(-) Descontos Concedidos |0,00", "(=) Saldo Devedor |300,00"}));
  // December: the two instalments issued, the November note paid.
  EXPECT_EQ(Lista(linhas.begin() + 5, linhas.begin() + 10),
            (Lista{"(+) Saldo Anterior |300,00", "(+) Duplicatas a Receber |200,00", "(-) Recebimentos |300,00",
                   "(-) Descontos Concedidos |0,00", "(=) Saldo Devedor |200,00"}));
  // January: 90 received and 10 granted off the first instalment; the second, 100, still open.
  EXPECT_EQ(Lista(linhas.begin() + 10, linhas.begin() + 15),
            (Lista{"(+) Saldo Anterior |200,00", "(+) Duplicatas a Receber |0,00", "(-) Recebimentos |90,00",
                   "(-) Descontos Concedidos |10,00", "(=) Saldo Devedor |100,00"}));
  EXPECT_EQ(r->Values(8, "pQtdeParc"), (Lista{"1", "", "2", "", "", "", "1"}));
  EXPECT_EQ(r->Values(8, "pNrDocFiscal").back(), "200");
}

TEST_P(TradeNoteCashRegime, TheTradeNoteSelectionReachesSqlOnlyWhenWellFormed) {
  auto r = Run({{"pNumeroDuplicataSai", "101"}});
  // The opening balance is the selected notes' too: NF 100 is in no block, nor in the balance.
  EXPECT_EQ(SaldosDevedores(*r), (Lista{"200,00", "100,00", "100,00"}));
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

// An instalment paid in two parts, one with a discount, is issued once; a February run opens on what January left
// open, counts no event outside the period, and closes on the open instalments of its end.
TEST_P(TradeNoteCashRegime, EachInstalmentPaymentAndDiscountCountedOnce) {
  Documento(4, 1, 102, "2026-01-03", 500, {{"2026-01-20", 500}});
  Documento(5, 1, 103, "2026-02-04", 80, {{"2026-03-04", 80}});
  Exec(
      "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
      "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO, VALORDESCONTO) values (1, 4, 1, 1, 1, 102, '2026-01-10', 200, 0), "
      "(1, 4, 1, 2, 1, 102, '2026-02-25', 250, 50), (1, 2, 2, 1, 1, 101, '2026-02-11', 100, 0)");
  auto r = Run({{"pCodigoEstab", "1"}});
  EXPECT_EQ(r->Linhas(14, {"pSaldo"}),
            (Lista{// November: before the period, in the opening balance (NF 100)
                   "300,00", "0,00", "0,00", "0,00", "300,00",
                   // December: NF 101's two instalments issued, NF 100 paid
                   "300,00", "200,00", "300,00", "0,00", "200,00",
                   // January: NF 102 issued once though paid twice; 200 of it and 90 + 10 of NF 101 settled
                   "200,00", "500,00", "290,00", "10,00", "400,00",
                   // February: after the period, nothing counts
                   "400,00", "0,00", "0,00", "0,00", "400,00"}));
  auto fevereiro = Run({{"pCodigoEstab", "1"}, {"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
  // Open on 01/02: NF 101's second instalment 100 and NF 102's remaining 300. December's and January's blocks (the
  // issues of NF 101 and NF 102) count nothing; February: NF 103 issued, NF 102 paid (250 + 50 off), NF 101 paid;
  // March nothing: NF 103's 80 is what is open.
  EXPECT_EQ(fevereiro->Linhas(14, {"pSaldo"}),
            (Lista{"400,00", "0,00",  "0,00",   "0,00",  "400,00", "400,00", "0,00", "0,00", "0,00", "400,00",
                   "400,00", "80,00", "350,00", "50,00", "80,00",  "80,00",  "0,00", "0,00", "0,00", "80,00"}));
}

// Whatever the page's length, a balance block is whole on its page and no page opens on a document separator
// under the column titles' own rule.
TEST_P(TradeNoteCashRegime, BalanceBlocksWholeOnTheirPage) {
  for (int n = 0; n < 6; ++n) Documento(10 + n, 1, 300 + n, "2026-01-06", 40, {{"2026-01-26", 20}, {"2026-01-28", 20}});
  for (int linhas = 16; linhas <= 40; ++linhas) {
    auto r = Print("TradeNoteCashRegime",
                   {{"pDataInicial", "01/12/2025"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}}, "", linhas);
    int saldos = 0;
    bool inicio = false;
    for (const RecordedEvent& e : r->rec.Events()) {
      if (e.What == RecordedEvent::PageStart) {
        EXPECT_EQ(saldos % 5, 0) << linhas << " page " << e.Page;
        saldos = 0;
        inicio = true;
      } else if (e.What == RecordedEvent::Section && e.Number != 1) {
        EXPECT_FALSE(inicio && e.Number == 12) << linhas << " page " << e.Page;
        inicio = false;
        if (e.Number == 14) ++saldos;
      }
    }
    EXPECT_EQ(saldos % 5, 0) << linhas;
    // Blocks closed by a page end carry the balance on: each establishment still closes on what is open.
    const Lista finais = SaldosDevedores(*r);
    ASSERT_GE(finais.size(), 5u) << linhas;
    EXPECT_EQ(finais.end()[-2], "340,00") << linhas;
    EXPECT_EQ(finais.back(), "50,00") << linhas;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, TradeNoteCashRegime, ::testing::Values("sqlite", "pg"));

}  // namespace
