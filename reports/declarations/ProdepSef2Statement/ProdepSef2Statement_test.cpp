// The PRODEPE statement under SEF II over two months of a PE establishment: sub-assessments "1", "2" and "12" and
// non-incentivised lines, the lines, sub-assessment and movement totals in their order, "2" not selecting "12",
// the closing computation of type 4 and of the other types on the same lines, the section set of type 1, the SEF I
// option refused on any establishment; and the demo's Recife branch.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Plants one set of PE documents in SetUp, so every expected amount in the tests below goes back
// to the items and markings listed there. Imprimir runs the statement on them and the tests read
// the printed sections back by number.
class ProdepSef2Statement : public declaracaotest::DeclarationTest {
 protected:
  ProdepSef2Statement() : DeclarationTest("ProdepSef2Statement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so without this check the
    // inserts would still run for a skipped backend.
    if (IsSkipped()) return;
    EstabelecimentoPE();
    // Establishment 3 gets TIPOAPURACAO 2, the option the statement accepts; SefIOptionRefused
    // plants a 1 on another establishment.
    Exec(
        "insert into OPCAOICMSPE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPE, APURAICMSPE, TIPOAPURACAO) values (1, 3, "
        "'2025-01-01', '1', 2)");
    // The last three numbers of an item are value, rate and ICMS: 1000 at 12 gives 120. Item 3
    // gets no marking below and still has to come out as non-incentivised, 200,00 with 24,00 of
    // ICMS.
    Documento("ENT", 1, 3, 1, 11, "10/01/2026",
              {{1, 1, 2102, 1000, 12, 120}, {2, 2, 2102, 400, 12, 48}, {3, 3, 2102, 200, 12, 24},
               {4, 1, 2102, 100, 12, 12}});
    // A marking names the item, the kind, the sub-assessment and the percentage. Item 1 earns 75%
    // of 120, so 90; item 2 earns 50% of 48, so 24.
    Marcar("ENT", 1, {{1, "02", "1", 75}, {2, "02", "2", 50}, {4, "02", "12", 10}});
    Documento("SAI", 1, 3, 2, 10, "15/01/2026", {{1, 1, 5102, 3000, 18, 540}, {2, 3, 5102, 500, 18, 90}});
    Marcar("SAI", 2, {{1, "02", "1", 75}, {2, "01"}});
    Documento("SAI", 1, 3, 3, 11, "20/01/2026", {{1, 2, 6102, 2000, 12, 240}, {2, 1, 6102, 100, 12, 12}});
    Marcar("SAI", 3, {{1, "02", "2", 50}, {2, "02", "12", 10}});
    // February holds a single output of sub-assessment "1", so the month must print neither an
    // entries block nor a closing for "2".
    Documento("SAI", 1, 3, 4, 11, "10/02/2026", {{1, 1, 6102, 1000, 12, 120}});
    Marcar("SAI", 4, {{1, "02", "1", 75}});
  }
  // The defaults pick both "1" and "2" over the two months; the tests that look at one month pass
  // the end of January.
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* tipo, const char* sub = "1;2",
                                                           const char* fim = "28/02/2026") {
    return Print({{"pDataInicial", "01/01/2026"},
                  {"pDataFinal", fim},
                  {"pMovimento", "3"},
                  {"pSubApuracao", sub},
                  {"pTipoIncentivo", tipo}});
  }
};

TEST_P(ProdepSef2Statement, LinesTotalsAndType4Closing) {
  auto r = Imprimir("4");
  // Each group of lines is followed by its total (13), and the movement's own total makes the
  // second 13 in a row. January's closing of "2" starts a new page after that of "1"; February has
  // one closing only.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "13", "9", "13", "9", "13", "13", "10", "11", "13", "11", "13",
                                "11", "13", "13", "12", "P", "1", "12", "P", "1", "10", "11", "13", "13", "12"}));
  // The non-incentivised line comes first, then "1", then "2". An entry's credit is negative
  // because it reduces the incentive: 120 at 75% gives -90,00. The item of "12" is absent.
  EXPECT_EQ(r->Saidas(9, {"pNumeroNF", "pPercentual", "pEntradasInc", "pEntradasIncICMS", "pEntradasNaoInc",
                          "pEntradasNaoIncICMS", "pCredPresEnt"}),
            (Lista{"1001|0,00|0,00|0,00|200,00|24,00|0,00", "1001|75,00|1.000,00|120,00|0,00|0,00|-90,00",
                   "1001|50,00|400,00|48,00|0,00|0,00|-24,00"}));
  // The outputs' credit is positive: 540 at 75% gives 405,00 and 240 at 50% gives 120,00.
  EXPECT_EQ(r->Saidas(11, {"pNumeroNF", "pSaidasInc", "pSaidasIncAliqICMS", "pSaidasIncICMS", "pSaidasNaoInc",
                           "pCredPresSai"}),
            (Lista{"1002|0,00|0,00|0,00|500,00|0,00", "1002|3.000,00|18,00|540,00|0,00|405,00",
                   "1003|2.000,00|12,00|240,00|0,00|120,00", "1004|1.000,00|12,00|120,00|0,00|90,00"}));
  // The movement total adds up the groups: credits of -90 and -24 give -114,00, and 405 and 120
  // give 525,00.
  EXPECT_EQ(r->Saidas(13, {"pTotal", "pTotalIncentivado", "pTotalIncentivadoICMS", "pTotalNaoIncentivado",
                           "pTotalCredito"}),
            (Lista{"Total:  Produto Não Incentivado |0,00|0,00|200,00|0,00",
                   "Total:  Sub - Apuração1|1.000,00|120,00|0,00|-90,00",
                   "Total:  Sub - Apuração2|400,00|48,00|0,00|-24,00", "Total|1.400,00|168,00|200,00|-114,00",
                   "Total:  Produto Não Incentivado |0,00|0,00|500,00|0,00",
                   "Total:  Sub - Apuração1|3.000,00|540,00|0,00|405,00",
                   "Total:  Sub - Apuração2|2.000,00|240,00|0,00|120,00", "Total|5.000,00|780,00|500,00|525,00",
                   "Total:  Sub - Apuração1|1.000,00|120,00|0,00|90,00", "Total|1.000,00|120,00|0,00|90,00"}));
  // For "1", 540 less 120 leaves 420 before the incentive, 405 less 90 gives an incentive of 315,
  // and 105 remains to pay. The non-incentivised 200 and 500 appear only in the closing of "1", so
  // they are not counted again under "2".
  EXPECT_EQ(r->Saidas(12, {"pSubApuracao", "pTotalEntIncentivados", "pTotalEntNaoIncentivados",
                           "pTotalSaiIncentivados", "pTotalSaiNaoIncentivados", "pTotalEntIncentivadosICMS",
                           "pTotalEntradaCreditoIncent", "pTotalSaiIncentivadosICMS", "pTotalSaldoDevedorICMS",
                           "pTotalCreditoPresumidoEnt", "pTotalCreditoPresumidoSai", "pTotalIncentivadoProdep",
                           "pTotalICMSAntesProd", "pTotalIcmsPagar"}),
            (Lista{"1|1.000,00|200,00|3.000,00|500,00|120,00|120,00|540,00|540,00|-90,00|405,00|315,00|420,00|105,00",
                   "2|400,00|0,00|2.000,00|0,00|48,00|48,00|240,00|240,00|-24,00|120,00|96,00|192,00|96,00",
                   "1|0,00|0,00|1.000,00|0,00|0,00|0,00|120,00|120,00|0,00|90,00|90,00|120,00|30,00"}));
}

// The other closing computation on the same lines: the debit balance floored at 0, the presumed credit outside the
// Northeast taken off before the percentage.
TEST_P(ProdepSef2Statement, OtherTypesClosing) {
  auto r = Imprimir("2", "1;2", "31/01/2026");
  // For "2", the 120 credited outside the Northeast comes off 240 first, and 50% of the remaining
  // 120 gives 60; the incentive is 120 plus 60, which leaves 60 to pay. Sub-assessment "1" sold
  // nothing outside, so its 75% applies to the whole 540.
  EXPECT_EQ(r->Saidas(12, {"pSubApuracao", "pTotalSaiIncentivadosForaNordeste", "pTotalSaldoDevedorICMS",
                           "pTotalCredPresumidoForaNordeste", "pTotalSaldoDevedorAntesProdep",
                           "pTotalCreditoPresumidoProdep", "pTotalIncentivoProdep", "pTotalSaldoICMSPAgar"}),
            (Lista{"1|0,00|540,00|0,00|540,00|405,00|405,00|135,00",
                   "2|2.000,00|240,00|120,00|120,00|60,00|180,00|60,00"}));
}

// "2" alone: neither the non-incentivised lines nor those of "12"; "12" alone: not those of "1" or "2", nor the
// non-incentivised ones (the list does not start with the code "1").
TEST_P(ProdepSef2Statement, SubAssessmentCodesComparedWhole) {
  // Matching "2" as a part of the text would also bring in the 100,00 lines marked "12".
  auto r = Imprimir("4", "2", "31/01/2026");
  EXPECT_EQ(r->Saidas(9, {"pEntradasInc"}), (Lista{"400,00"}));
  EXPECT_EQ(r->Saidas(11, {"pSaidasInc"}), (Lista{"2.000,00"}));
  EXPECT_EQ(r->Saidas(12, {"pSubApuracao"}), (Lista{"2"}));
  auto doze = Imprimir("4", "12", "31/01/2026");
  EXPECT_EQ(doze->Saidas(11, {"pSaidasInc"}), (Lista{"100,00"}));
  // Blanks around a code are ignored, and with "1" leading the list the non-incentivised 500,00
  // line is back, ahead of the others.
  auto um = Imprimir("4", " 1 ; 12", "31/01/2026");
  EXPECT_EQ(um->Saidas(11, {"pSaidasInc", "pSaidasNaoInc"}), (Lista{"0,00|500,00", "3.000,00|0,00", "100,00|0,00"}));
}

// Type 1: its own section set and its accumulation (the balance of incentivised outputs less entries).
TEST_P(ProdepSef2Statement, Type1SectionSet) {
  auto r = Imprimir("1", "1;2", "31/01/2026");
  // Sections 14 to 19 stand in for 8 to 13 in the same order, but the two closings (18) follow
  // each other without a new page.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "14", "15", "19", "15", "19", "15", "19", "19", "16", "17", "19", "17", "19",
                                "17", "19", "19", "18", "18"}));
  // For "1", 420 less 315 leaves 105. For "2", 36 and 36 make up 72 of the 192; the other 120
  // equals the credit outside the Northeast seen in OtherTypesClosing.
  EXPECT_EQ(r->Saidas(18, {"pSubApuracao", "pTotalSaldoDevedorICMS", "pTotalCreditoPresumidoProdep",
                           "pTotalSaldoICMSPAgar"}),
            (Lista{"1|420,00|315,00|105,00", "2|192,00|36,00|36,00"}));
}

// The SEF I option is refused, on whichever establishment holds it.
TEST_P(ProdepSef2Statement, SefIOptionRefused) {
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 5, 'FILIAL OLINDA', 'Olinda', 2, "
      "'61432198000500', '032145679', '2020-01-01', '2100-12-31', 'PE', 2611606)");
  Exec(
      "insert into OPCAOICMSPE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPE, APURAICMSPE, TIPOAPURACAO) values (1, 5, "
      "'2025-01-01', '1', 1)");
  // Gives establishment 5 a marked output in the period, like the ones establishment 3 has.
  Documento("SAI", 1, 5, 9, 10, "15/01/2026", {{1, 1, 5102, 10, 18, 1.8}});
  Marcar("SAI", 9, {{1, "02", "1", 75}});
  const char* texto = "Opção ICMS/PE SEFII não cadastrada. Efetuar a mesma antes de continuar!";
  // With no establishment chosen, the option of 5 is enough to refuse the run, although 3 has the
  // accepted one.
  EXPECT_EQ(Recusa({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pSubApuracao", "1"}}), texto);
  // Narrowed to establishment 3 the run goes through: an empty text means that nothing was
  // refused.
  EXPECT_EQ(Recusa({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pSubApuracao", "1"},
                    {"pCodigoEstab", "3"}}),
            "");
}

// Runs every test of the fixture once per database, so the same amounts must come out of both.
INSTANTIATE_TEST_SUITE_P(Backends, ProdepSef2Statement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

// Kept apart from the fixture above because it prints the demo's data and none of the documents
// planted there.
class ProdepSef2StatementDemo : public declaracaotest::DemoTest {
 protected:
  ProdepSef2StatementDemo() : DemoTest("ProdepSef2Statement") {}
};

// The demo's Recife branch, January to March: each month's closing of sub-assessments "1" and "2".
TEST_P(ProdepSef2StatementDemo, RecifeFirstQuarter) {
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pMovimento", "3"},
                  {"pSubApuracao", "1;2"}, {"pTipoIncentivo", "4"}});
  // Two closings in each of three months. This count also keeps the loop below from passing on an
  // empty list.
  EXPECT_EQ(r->Saidas(12, {"pSubApuracao"}), (Lista{"1", "2", "1", "2", "1", "2"}));
  for (const String& s : r->Saidas(12, {"pTotalIcmsPagar"})) EXPECT_NE(s, "0,00");
}

INSTANTIATE_TEST_SUITE_P(Backends, ProdepSef2StatementDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
