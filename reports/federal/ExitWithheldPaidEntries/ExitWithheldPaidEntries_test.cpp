// The exits with withheld taxes: an exit with two partial IRRF receipts and its running balance, the received and
// to-be-received views, two establishments whose second period total carries both, and the refusals.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Works on a small set of entries and receipts whose sums can be checked by hand. Rodar prints the
// report for company 1, and the tests compare the section trail and the label texts.
class ExitWithheldPaidEntries : public declaracaotest::DeclarationTest {
 protected:
  ExitWithheldPaidEntries() : DeclarationTest("ExitWithheldPaidEntries") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    // The base SetUp can skip the test, and then the inserts must not run.
    if (IsSkipped()) return;
    // Entry 10 has IRRF 150 with receipts of 50 in January and 60 in February, leaving 40, and PIS
    // 65 received in full. Entry 11 has IRRF 30 and no receipt. Entry 20, in the second
    // establishment, has its 60 received in full. The ISSQN option of 1/1 goes from '1' to '0' at
    // the start of 2026.
    db->Exec(R"(
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, SERIENF, SUBSERIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values
  (1, 10, 1, 1, 'PR', '2026-01-05', 501, 'NFSE', 'A', '1', '1', 10000, '0'),
  (1, 11, 1, 2, 'PR', '2026-02-10', 502, 'NFSE', 'A', null, '1', 2000, '0'),
  (1, 20, 2, 1, 'RS', '2026-02-12', 901, 'NFSE', 'U', null, '1', 4000, '0');
insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, VALORIRRF, VALORPIS,
  VALORCOFINS, DATAPREVIRRFIRPJ, DATAPREVPISCOFINSCSLL) values
  (1, 10, 1, '2026-01-05', 150, 65, 300, '2026-02-20', '2026-02-20'),
  (1, 11, 1, '2026-02-10', 30, null, null, '2026-03-10', null),
  (1, 20, 2, '2026-02-12', 60, null, null, '2026-02-28', null);
insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, TIPOIMPOSTO, SEQ, VALOR, BASECALCULO,
  DATAPAGAMENTO) values
  (1, 10, 20, 1, 50, 3333.33, '2026-01-25'), (1, 10, 20, 2, 60, 4000, '2026-02-25'),
  (1, 10, 24, 1, 65, 10000, '2026-02-10'), (1, 20, 20, 1, 60, 4000, '2026-02-28');
insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, CONTROLARECEBIMENTO) values
  (1, 1, '2025-01-01', '1', '1'), (1, 1, '2026-01-01', '1', '0');
)");
  }
  // The blank establishment turns on the establishment headings. The end date is fixed at
  // 31/03/2026, so the start date alone decides which receipts fall before the period.
  std::unique_ptr<declaracaotest::DeclarationRun> Rodar(const char* inicio, const char* impostos, const char* situacao,
                                                        const char* pessoa = "") {
    return Print({{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", ""},
                  {"pDataInicial", inicio},
                  {"pDataFinal", "31/03/2026"},
                  {"pTipoImposto", impostos},
                  {"pTipoSituacao", situacao},
                  {"pOrdenar", "1"},
                  {"pCodigoPessoa", pessoa}});
  }
};

TEST_P(ExitWithheldPaidEntries, ReceivedViewWithRunningBalanceAndCarriedPeriodTotals) {
  auto r = Rodar("01/01/2026", "20;24", "1");
  EXPECT_EQ(r->Values(1, "C4").front(), "Data Recebido");
  EXPECT_EQ(r->Values(1, "RNao").front(), "");
  // Establishment 2 has no PIS heading, since entry 20 has no PIS receipt and a tax without
  // entries is skipped.
  EXPECT_EQ(r->Linhas(9, {"R13", "R14"}), (Lista{"Filial: 0001  MATRIZ - Matriz|", "IRRF|", "PIS|",
                                                 "Filial: 0002  FILIAL POA - Filial POA|", "IRRF|"}));
  // The balance runs 150 - 50 = 100, then 100 - 60 = 40, and the second receipt leaves the entry's
  // columns blank. The first period total is 150 + 65 = 215 with 110 + 65 = 175 received; the
  // second carries on to 215 + 60 = 275 and 175 + 60 = 235. Entry 11 is absent, having no receipt.
  EXPECT_EQ(r->Linhas(8, {"R1", "R2", "R6", "R8", "R9", "R20", "R10", "R11", "R12"}),
            (Lista{"10|1 CLIENTE LOCAL|A/1|10.000,00|150,00|3.333,33|50,00|100,00|25/01/2026",
                   "|||||4.000,00|60,00|40,00|25/02/2026", "Total do Imposto IRRF||||150,00||110,00|40,00|",
                   "10|1 CLIENTE LOCAL|A/1|10.000,00|65,00|10.000,00|65,00|0,00|10/02/2026",
                   "Total do Imposto PIS||||65,00||65,00|0,00|",
                   "Total do Período 01/01/2026 a 31/03/2026||||215,00||175,00|40,00|",
                   "20|1 CLIENTE LOCAL|U|4.000,00|60,00|4.000,00|60,00|0,00|28/02/2026",
                   "Total do Imposto IRRF||||60,00||60,00|0,00|",
                   "Total do Período 01/01/2026 a 31/03/2026||||275,00||235,00|40,00|"}));
  // The second establishment of the company: a blank line and the closing line, its heading, then the tax's.
  Lista trilha;
  // Page starts and section 1 are left out, so the comparison holds the body sections alone.
  for (const String& t : r->Trilha())
    if (t != "1" && t != "P") trilha.push_back(t);
  // The first two 9s are the establishment's and the IRRF's headings, and the two 8s after them
  // the receipts of entry 10. Each 10 followed by 8 is a total, so two such pairs in a row are the
  // tax's and the period's.
  EXPECT_EQ(trilha, (Lista{"9", "9",  "8",  "8", "10", "8", "9",  "8", "10", "8", "10",
                           "8", "11", "10", "9", "9",  "8", "10", "8", "10", "8"}));
}

TEST_P(ExitWithheldPaidEntries, ToBeReceivedViewCountsEarlierReceiptsAndSkipsWhatIsSettled) {
  // The balance total is 40 + 30 = 70, not 180 - 60 = 120, because the January 50 is taken off the
  // balance but is not among the period's receipts. Entry 20 is expected within the period, so its
  // tax block still opens, and its total prints as zeros once the entry is skipped for a balance
  // of 0.
  auto r = Rodar("01/02/2026", "20", "2");
  EXPECT_EQ(r->Values(1, "C4").front(), "Data Previsão");
  EXPECT_EQ(r->Values(1, "RNao").front(), " Não");
  // The January receipt is not printed but lowers the balance; 11 has no receipt; 20 is settled.
  EXPECT_EQ(
      r->Linhas(8, {"R1", "R9", "R10", "R11", "R12"}),
      (Lista{"10|150,00|60,00|40,00|25/02/2026", "11|30,00|0,00|30,00|", "Total do Imposto IRRF|180,00|60,00|70,00|",
             "Total do Período 01/02/2026 a 31/03/2026|180,00|60,00|70,00|", "Total do Imposto IRRF|0,00|0,00|0,00|",
             "Total do Período 01/02/2026 a 31/03/2026|180,00|60,00|70,00|"}));
  // The party filter.
  r = Rodar("01/02/2026", "20", "2", "2");
  // Party 2 has nothing in establishment 2, so no tax block opens there, yet the cumulative period
  // total is printed again for that row.
  EXPECT_EQ(r->Linhas(8, {"R1", "R9"}),
            (Lista{"11|30,00", "Total do Imposto IRRF|30,00", "Total do Período 01/02/2026 a 31/03/2026|30,00",
                   "Total do Período 01/02/2026 a 31/03/2026|30,00"}));
}

// Two taxes are asked for so that a page break made per tax, instead of per row, would show up as
// an extra "P".
TEST_P(ExitWithheldPaidEntries, AnotherCompanyStartsOnePageBeforeItsFirstTax) {
  db->Exec(R"(
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, SERIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (2, 50, 1, 1, 'PR', '2026-02-02', 7, 'NFSE', 'U',
  '1', 1000, '0');
insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, VALORIRRF, VALORPIS,
  DATAPREVIRRFIRPJ, DATAPREVPISCOFINSCSLL) values (2, 50, 1, '2026-02-02', 15, 6.5, '2026-02-20', '2026-02-20');
insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, TIPOIMPOSTO, SEQ, VALOR, BASECALCULO,
  DATAPAGAMENTO) values (2, 50, 20, 1, 15, 1000, '2026-02-21'), (2, 50, 24, 1, 6.5, 1000, '2026-02-21');
)");
  // A blank company brings the rows of both companies into one run.
  auto r = Print({{"pCodigoEmpresa", ""},
                  {"pCodigoEstab", ""},
                  {"pDataInicial", "01/01/2026"},
                  {"pDataFinal", "31/03/2026"},
                  {"pTipoImposto", "20;24"},
                  {"pTipoSituacao", "1"},
                  {"pOrdenar", "1"}});
  Lista trilha;
  // Keeps the page starts and the headings, which is enough to see on which side of a break a
  // heading falls.
  for (const String& t : r->Trilha())
    if (t == "P" || t == "9") trilha.push_back(t);
  // 1/1 (heading, IRRF, PIS), 1/2 (heading, IRRF), then a page for 2/1: its heading, IRRF, PIS.
  EXPECT_EQ(trilha, (Lista{"P", "9", "9", "9", "9", "9", "P", "9", "9", "9"}));
  // The last heading is the second tax of company 2, which shows that it followed the IRRF without
  // a heading for the establishment in between.
  EXPECT_EQ(r->Linhas(9, {"R13"}).back(), "PIS");
}

// The first four cases are refused while the parameters are being read; the last one runs and
// gives a warning.
TEST_P(ExitWithheldPaidEntries, RefusalsAndTheIssqnReceiptControl) {
  // Code 20 is valid, so the message must name 27, the code that failed.
  EXPECT_EQ(
      Recusa({{"pDataFinal", "31/03/2026"}, {"pTipoImposto", "20;27"}, {"pTipoSituacao", "1"}, {"pOrdenar", "1"}}),
      "Parâmetro pTipoImposto: '27' não é um imposto retido (20 a 26)");
  // A blank end date reads as zero and is refused, while the blank start date of the case above is
  // accepted.
  EXPECT_EQ(Recusa({{"pDataFinal", ""}, {"pTipoImposto", "20"}, {"pTipoSituacao", "1"}, {"pOrdenar", "1"}}),
            "Data Inválida!");
  EXPECT_EQ(Recusa({{"pDataInicial", "01/04/2026"},
                    {"pDataFinal", "31/03/2026"},
                    {"pTipoImposto", "20"},
                    {"pTipoSituacao", "1"},
                    {"pOrdenar", "1"}}),
            "Data Inválida!");
  // The party text is not a list of numbers, and the check is that the message names the field.
  // The exact wording is left open.
  const String msg = Recusa({{"pDataFinal", "31/03/2026"},
                             {"pTipoImposto", "20"},
                             {"pTipoSituacao", "1"},
                             {"pOrdenar", "1"},
                             {"pCodigoPessoa", "1 or 1=1"}});
  EXPECT_NE(msg.find("CODIGOPESSOA"), String::npos) << msg;

  // 1/1 no longer controls the ISSQN receipts at the end date: the warning, and nothing of the ISSQN.
  auto r = Rodar("01/01/2026", "23", "2");
  Lista mensagens;
  for (const RecordedEvent& m : r->rec.Of(RecordedEvent::Message)) mensagens.push_back(m.Text);
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens.front(),
            "Estabelecimento não controla recebimento de ISSQN! Não possui informações de Retenções a Receber.");
  // No section 9 means that neither the tax's nor an establishment's heading was printed.
  EXPECT_TRUE(r->Sections(9).empty());
}

// Runs every test on both databases, as the report writes its SQL by hand and the same text has to
// work on each.
INSTANTIATE_TEST_SUITE_P(Backends, ExitWithheldPaidEntries, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
