// The trade-note payment movement on the listings' fixture office: model 1's paid instalments grouped by due date
// with their accounting existence, model 2's payments per day, the refused orders and the hidden accounting column.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Runs the report on three payments of two customers and compares the printed sections with
// expected text, line by line. SetUp stores the notes, their instalments, the payments and one
// accounting posting, and each test prints through Run, changing only the parameters it is about.
// Section 11 holds model 1's lines; section 12, read by Totais, holds the totals and also model
// 2's lines. The expected sums follow from the stored rows, so a change to the data in SetUp
// changes them in several tests.
class TradeNotePaymentMovement : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // A skip in the base SetUp does not stop this function, so without the return the inserts
    // would still run.
    if (IsSkipped()) return;
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values "
        "(10, 'CLIENTE 10', 2, '0', '1', 'SP'), (11, 'CLIENTE 11', 2, '0', '1', 'SP')");
    // 501 of customer 10 at 1.1: 100 due 10/01 paid on 08/01 (posted), 50 due 20/01 paid late on 25/01 with
    // interest and fine; 601/B of customer 11 at 1.2: 80 due 10/01 paid on 12/01 with 5 off.
    Exec(
        "insert into DUPLICATASAI (CODIGOEMPRESA, CHAVEDUPLICATASAI, CODIGOESTAB, NUMERODUPLICATASAI, SERIEDUPLICATA, "
        "CODIGOPESSOA, DATALCTOFIS, INDTITULO, VALORDUPLICATA) values (1, 1, 1, 501, null, 10, '2025-12-20', '00', "
        "150), (1, 2, 2, 601, 'B', 11, '2025-12-20', '01', 85)");
    // The instalments add up to their notes: 100 and 50 make the 150 of note 501.
    Exec(
        "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAVENCIMENTO, VALORPARCELA) values (1, 1, 1, 1, 501, '2026-01-10', 100), "
        "(1, 1, 2, 1, 501, '2026-01-20', 50), (1, 2, 1, 2, 601, '2026-01-10', 85)");
    // The payment of 601 settles its 85 in full, 80 paid and 5 of discount.
    Exec(
        "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO, VALORJUROS, VALORMULTA, VALORDESCONTO) values "
        "(1, 1, 1, 1, 1, 501, '2026-01-08', 100, 0, 0, 0), (1, 1, 2, 1, 1, 501, '2026-01-25', 50, 1.5, 2, 0), "
        "(1, 2, 1, 1, 2, 601, '2026-01-12', 80, 0, 0, 5)");
    // The only posting, so just one of the three payments may show "Sim". Its key starts with DR,
    // the prefix the report's query asks for on customers' notes.
    Exec(
        "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, VALORLCTOCTB, CHAVEORIGEM) values "
        "(1, 1, 1, '2026-01-08', 100, 'DR0000000001/1/1/1')");
  }
  // The defaults are put in front of the caller's pairs, so that a pair such as pModelo 2 comes
  // after the default of the same name and takes its place.
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoPessoa", "2"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pModelo", "1"},
                                   {"pQuebra", "1"},
                                   {"pOrdenar", "2"}});
    return Print("TradeNotePaymentMovement", values);
  }
  // Texts are joined with a bar, so a total without an establishment shows two bars in a row.
  static Lista Totais(const ListingRun& r) {
    return r.Linhas(12, {"RDescricaoT", "RFilialT", "RValorT", "RJurosT", "RMultaT", "RDescontoT"});
  }
};

TEST_P(TradeNotePaymentMovement, PaidInstalmentsByDueDateWithTheirPostings) {
  auto r = Run({{"pIntegracaoContabil", "1"}});
  // Within the due date 10/01 the order is by value, so the 80 of customer 11 precedes the 100 of
  // customer 10. The 50 belongs to the next due date, although it was paid last and for the same
  // customer.
  EXPECT_EQ(r->Linhas(11, {"RDescricao", "RFilial", "RDocumento", "RData", "RDataVcto", "RTituloCredito", "RValor",
                           "RJuros", "RMulta", "RDesconto", "RContabilidade"}),
            (Lista{"11  CLIENTE 11|L2|601/B-1|12/01/2026|10/01/2026|01|80,00|0,00|0,00|5,00|Não",
                   "10  CLIENTE 10|L1|501/1|08/01/2026|10/01/2026|00|100,00|0,00|0,00|0,00|Sim",
                   "10  CLIENTE 10|L1|501/2|25/01/2026|20/01/2026|00|50,00|1,50|2,00|0,00|Não"}));
  // 80 and 100 make the 180 of the first due date; with the 50 of the second the period has 230.
  EXPECT_EQ(Totais(*r), (Lista{"*** Total do Dia 10/01/2026||180,00|0,00|0,00|5,00",
                               "*** Total do Dia 20/01/2026||50,00|1,50|2,00|0,00",
                               "Total do Período  de 01/01/2026 a 31/01/2026||230,00|1,50|2,00|5,00"}));
  EXPECT_TRUE(r->rep.LabelByName("etiContabilidade")->Visible());
  // Without the accounting column: empty and its caption hidden; by party, one total per party.
  auto sem = Run({{"pQuebra", "2"}, {"pOrdenar", "1"}});
  EXPECT_EQ(sem->Values(11, "RContabilidade"), (Lista{"", "", ""}));
  EXPECT_FALSE(sem->rep.LabelByName("etiContabilidade")->Visible());
  // The second line of customer 10 has no name, as the name is printed only when the party changes
  // or a group or carried total intervenes.
  EXPECT_EQ(sem->Values(11, "RDescricao"), (Lista{"10  CLIENTE 10", "", "11  CLIENTE 11"}));
  // One total for each of the two customers and one for the period.
  EXPECT_EQ(Totais(*sem).size(), 3u);
}

TEST_P(TradeNotePaymentMovement, MovementLinesPerDay) {
  auto r = Run({{"pModelo", "2"}});
  EXPECT_TRUE(r->Sections(11).empty());
  // Model 2 groups by the day of payment, so the two instalments due on 10/01 fall on separate
  // days, 08/01 and 12/01.
  EXPECT_EQ(Totais(*r),
            (Lista{"10  CLIENTE 10|L1|100,00|0,00|0,00|0,00", "*** Total do Dia 08/01/2026||100,00|0,00|0,00|0,00",
                   "11  CLIENTE 11|L2|80,00|0,00|0,00|5,00", "*** Total do Dia 12/01/2026||80,00|0,00|0,00|5,00",
                   "10  CLIENTE 10|L1|50,00|1,50|2,00|0,00", "*** Total do Dia 25/01/2026||50,00|1,50|2,00|0,00",
                   "Total do Período  de 01/01/2026 a 31/01/2026||230,00|1,50|2,00|5,00"}));
}

TEST_P(TradeNotePaymentMovement, OrdersThatContradictTheGroupingAreRefused) {
  const struct { const char *Quebra, *Ordenar; } casos[] = {{"1", "1"}, {"2", "3"}};
  for (const auto& c : casos) {
    try {
      Run({{"pQuebra", c.Quebra}, {"pOrdenar", c.Ordenar}});
      // Reached only if the run raised nothing, which is the failure this loop looks for.
      ADD_FAILURE() << c.Quebra << "/" << c.Ordenar;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Opção de ordem inválida para a quebra em vigor.");
    }
  }
  // A company without payments prints nothing.
  auto vazia = Run({{"pCodigoEmpresa", "2"}});
  // The stored notes all belong to company 1, so the report leaves before its period total and
  // section 12 is empty too.
  EXPECT_TRUE(vazia->Sections(11).empty());
  EXPECT_TRUE(vazia->Sections(12).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, TradeNotePaymentMovement, ::testing::Values("sqlite", "pg"));

}  // namespace
