// The totals by date: day groups of one and of several establishments, the monthly model over months with and
// without movement across a year's end, the grouping by nature with its day and CFOP lines, and the refusals.
#include <memory>

#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

// Prints the report from a handful of stored documents and compares the recorded lines, labels and
// amounts with literal expectations. SetUp stores the documents, Run puts the shared period and
// tax ahead of each test's own parameters, and the tests then read the recorded output. The
// expected sums all derive from the amounts in SetUp, so changing a document there changes several
// tests. The refusal test bypasses Run because it must inspect the output after an exception.
class TaxTotalByDate : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    // The inherited set-up may have skipped the test, in which case nothing may be inserted.
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    // Dated in November like the next document but before the 15th. If the filter worked by whole
    // months, November would show 170,00 instead of 100,00.
    Documento("ENT", 1, 20, "2025-11-10", 90, {{1102, 1, 12, 70, 70, 8.4}});  // before the period
    Documento("ENT", 1, 20, "2025-11-20", 100, {{1102, 1, 12, 100, 100, 12}});
    // Same day as the document before but in establishment 2, so that one day group holds two
    // establishments.
    Documento("ENT", 2, 20, "2025-11-20", 101, {{1102, 1, 12, 50, 50, 6}});
    // Two tax lines in one document: CFOP 1403 has no base or tax, only 10 in the other amounts.
    // It is what makes the accounting value differ from the base.
    Documento("ENT", 1, 20, "2026-01-05", 102, {{1102, 1, 12, 1000, 1000, 120}, {1403, 1, 0, 10, 0, 0, 0, 10}});
    Documento("ENT", 1, 20, "2026-01-05", 103, {{1102, 1, 17, 200, 200, 34}});
    Documento("SAI", 1, 20, "2026-02-03", 200, {{5102, 1, 17, 300, 300, 51}});
    Documento("SAI", 1, 20, "2026-02-20", 201, {{5102, 1, 17, 999, 999, 99}});  // after the period
  }
  // The defaults go in front and the test's values follow. A parameter given twice takes the later
  // value, which is how tests narrow pTipoMovimento to "1".
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "15/11/2025"},
                                   {"pDataFinal", "10/02/2026"},
                                   {"pTipoImposto", "1"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("TaxTotalByDate", values);
  }
};

// Four months from 15/11/2025 to 10/02/2026, a month without movement at zero, each block its own months.
TEST_P(TaxTotalByDate, MonthlyModel) {
  const String ent = "Total de Entradas do Período de 15/11/2025 a 10/02/2026";
  const String sai = "Total de Saídas do Período de 15/11/2025 a 10/02/2026";
  // Grouping 2 is accepted and becomes the grouping by establishment. With a single one chosen,
  // neither the establishment heading nor its total prints.
  auto um = Run({{"pModelo", "3"}, {"pQuebra", "2"}, {"pCodigoEstab", "1"}});
  // January adds documents 102 and 103: 1000 + 10 + 200 = 1.210,00 accounting value, 1000 + 200 =
  // 1.200,00 base and 120 + 34 = 154,00 tax. The exits start again at November although their only
  // row is in February.
  EXPECT_EQ(um->rec.Linhas(),
            (Lista{"Q30 - Entradas", "Q30 ", "T30 Novembro/2025|100,00|100,00|12,00|0,00|0,00",
                   "T30 Dezembro/2025|0,00|0,00|0,00|0,00|0,00", "T30 Janeiro/2026|1.210,00|1.200,00|154,00|0,00|10,00",
                   "T30 Fevereiro/2026|0,00|0,00|0,00|0,00|0,00", "Q30 ",
                   "T30 " + ent + "|1.310,00|1.300,00|166,00|0,00|10,00", "Q30 ", "Q30 - Saídas", "Q30 ",
                   "T30 Novembro/2025|0,00|0,00|0,00|0,00|0,00", "T30 Dezembro/2025|0,00|0,00|0,00|0,00|0,00",
                   "T30 Janeiro/2026|0,00|0,00|0,00|0,00|0,00", "T30 Fevereiro/2026|300,00|300,00|51,00|0,00|0,00",
                   "Q30 ", "T30 " + sai + "|300,00|300,00|51,00|0,00|0,00", "--"}));
  auto varios = Run({{"pModelo", "3"}, {"pQuebra", "2"}, {"pTipoMovimento", "1"}});
  // Establishment 2 has one document, in November, and still gets all four months. The period
  // total joins both: 1.310,00 + 50,00 = 1.360,00, and tax 166,00 + 6,00 = 172,00.
  EXPECT_EQ(varios->rec.Linhas(),
            (Lista{"Q30 - Entradas", "Q30 ", "Q30 Filial: 0001  LOJA 1.1 - L1", "T48 Novembro/2025|100,00|100,00|12,00|0,00|0,00",
                   "T48 Dezembro/2025|0,00|0,00|0,00|0,00|0,00", "T48 Janeiro/2026|1.210,00|1.200,00|154,00|0,00|10,00",
                   "T48 Fevereiro/2026|0,00|0,00|0,00|0,00|0,00", "T30 Total Filial: 0001  L1|1.310,00|1.300,00|166,00|0,00|10,00",
                   "Q30 ", "Q30 Filial: 0002  LOJA 1.2 - L2", "T48 Novembro/2025|50,00|50,00|6,00|0,00|0,00",
                   "T48 Dezembro/2025|0,00|0,00|0,00|0,00|0,00", "T48 Janeiro/2026|0,00|0,00|0,00|0,00|0,00",
                   "T48 Fevereiro/2026|0,00|0,00|0,00|0,00|0,00", "T30 Total Filial: 0002  L2|50,00|50,00|6,00|0,00|0,00",
                   "Q30 ", "T30 Total de Entradas do Período de 15/11/2025 a 10/02/2026|1.360,00|1.350,00|172,00|0,00|10,00",
                   "--"}));
  EXPECT_EQ(varios->Values(12, "etiNrLcto"), Lista{"Mês"});
}

// Days as groups (document detail) and days as lines (totals of one establishment).
TEST_P(TaxTotalByDate, DaysOfOneAndOfSeveralEstablishments) {
  auto docs = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}, {"pOrdenar", "4"}});
  // The number after D is the document's key, counted from 1 in SetUp's order. Key 4 appears twice
  // because document 102 has two tax lines.
  EXPECT_EQ(docs->rec.Linhas(),
            (Lista{"Q30 - Entradas", "Q30 ", "Q30 Dia: 20/11/2025", "D 2", "T30 Total Dia: 20/11/2025|100,00|100,00|12,00|0,00|0,00", "Q30 ",
                   "Q30 Dia: 05/01/2026", "D 4", "D 4", "D 5", "T30 Total Dia: 05/01/2026|1.210,00|1.200,00|154,00|0,00|10,00",
                   "Q30 ", "T30 Total de Entradas do Período de 15/11/2025 a 10/02/2026|1.310,00|1.300,00|166,00|0,00|10,00", "--"}));
  // One heading may serve both movements here, so the neutral caption stays; only a page per
  // movement names supplier or client, as the next run shows.
  EXPECT_EQ(docs->Values(12, "etiPessoa"), Lista{"Pessoa"});
  auto paginas = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pQuebraPorMovimento", "1"}});
  EXPECT_EQ(paginas->Values(12, "etiPessoa"), (Lista{"Fornecedor", "Cliente"}));
  // No grouping is passed: with one establishment the days become lines instead of groups.
  auto dias = Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}});
  EXPECT_EQ(dias->Values(10, "etiTotal"),
            (Lista{"20/11/2025", "05/01/2026", "Total de Entradas do Período de 15/11/2025 a 10/02/2026"}));
  EXPECT_EQ(dias->Values(12, "etiNrLcto"), Lista{"Data"});
  auto varios = Run({{"pModelo", "2"}, {"pQuebra", "1"}, {"pTipoMovimento", "1"}});
  EXPECT_EQ(varios->Values(8, "etiQuebra"),
            (Lista{"- Entradas", "", "Dia: 20/11/2025", "", "Dia: 05/01/2026", ""}));
  // Grouped by day, the lines are establishments. Both have movement on 20/11/2025, only the first
  // on 05/01/2026.
  EXPECT_EQ(varios->Values(10, "etiTotal"),
            (Lista{"0001  L1", "0002  L2", "Total Dia: 20/11/2025", "0001  L1", "Total Dia: 05/01/2026",
                   "Total de Entradas do Período de 15/11/2025 a 10/02/2026"}));
}

// Grouping by nature: per day a day line and its CFOP lines, from the documents' tax lines.
TEST_P(TaxTotalByDate, DayAndCfopLines) {
  auto r = Run({{"pModelo", "2"}, {"pQuebra", "4"}, {"pTipoMovimento", "1"}});
  // 20/11/2025 has two day lines because each establishment has its own row in the totals.
  EXPECT_EQ(r->Values(13, "DQuebra"), (Lista{"Dia: 20/11/2025", "", "Dia: 20/11/2025", "", "Dia: 05/01/2026", "", ""}));
  EXPECT_EQ(r->Values(13, "DCodigoCFOP"), (Lista{"", "1.102", "", "1.102", "", "1.102", "1.403"}));
  // The last day line, 1.210,00, is the sum of its CFOP lines: 1.200,00 under 1.102 from two
  // documents and 10,00 under 1.403.
  EXPECT_EQ(r->Values(13, "DValorContabil"),
            (Lista{"100,00", "100,00", "50,00", "50,00", "1.210,00", "1.200,00", "10,00"}));
  EXPECT_EQ(r->Values(13, "DOutrasImposto"), (Lista{"0,00", "0,00", "0,00", "0,00", "10,00", "0,00", "10,00"}));
  EXPECT_EQ(r->Values(10, "etiTotal"),
            (Lista{"Total Dia: 20/11/2025", "Total Dia: 05/01/2026", "Total de Entradas do Período de 15/11/2025 a 10/02/2026"}));
  // The day total joins the establishments that the day lines keep apart: 100,00 + 50,00 = 150,00.
  EXPECT_EQ(r->Values(10, "TValorContabil"), (Lista{"150,00", "1.210,00", "1.360,00"}));
}

// A cancelled exit whose key an entry shares adds nothing to its day's CFOP lines, nor prints as that entry.
TEST_P(TaxTotalByDate, CancelledExitSharingAnEntrysKey) {
  // The explicit key 901 is used for an entry and an exit, so a lookup by key alone could take one
  // for the other.
  Documento(901, "ENT", 1, 20, "2026-01-06", 110, {{1102, 1, 12, 40, 40, 4.8}});
  Documento(901, "SAI", 1, 20, "2026-01-06", 210, {{5102, 1, 17, 500, 500, 85}});
  Documento(902, "SAI", 1, 20, "2026-01-06", 211, {{5102, 1, 17, 100, 100, 17}});
  Exec("update LCTOFISSAI set CANCELADA = '1' where CHAVELCTOFISSAI = 901");
  auto r = Run({{"pModelo", "2"}, {"pQuebra", "4"}, {"pCodigoEstab", "1"}});
  // 06/01/2026 appears once for the entries and once for the exits, each with a single CFOP line.
  EXPECT_EQ(r->Values(13, "DQuebra"), (Lista{"Dia: 20/11/2025", "", "Dia: 05/01/2026", "", "", "Dia: 06/01/2026", "",
                                             "Dia: 06/01/2026", "", "Dia: 03/02/2026", ""}));
  // The exits of 06/01/2026 show 100,00 from document 211 alone; the cancelled 500,00 is absent,
  // and the entry's 40,00 is counted once.
  EXPECT_EQ(r->Values(13, "DValorContabil"), (Lista{"100,00", "100,00", "1.210,00", "1.200,00", "10,00", "40,00",
                                                    "40,00", "100,00", "100,00", "300,00", "300,00"}));
  auto docs = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1;2"}});
  // Number 210 is missing and 110 appears once. The exits follow the entries, by day, so 211 of
  // January precedes 200 of February.
  EXPECT_EQ(docs->Values(9, "RNumeroNF"), (Lista{"100", "102", "102", "103", "110", "211", "200"}));
}

// The first case also selects one establishment, which would force another grouping. The refusal
// shows that the check uses the values as entered.
TEST_P(TaxTotalByDate, RefusalsBeforeAnythingPrints) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {{{{"pModelo", "3"}, {"pQuebra", "1"}, {"pCodigoEstab", "1"}},
                "O modelo mensal somente pode usar a quebra por filial."},
               {{{"pModelo", "1"}, {"pQuebra", "4"}}, "Quando a quebra é pela natureza, o modelo deve ser sintético!"},
               {{{"pModelo", "3"}, {"pQuebra", "4"}}, "Quando a quebra é pela natureza, o modelo deve ser sintético!"}};
  for (const auto& c : casos) {
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
             {"pTipoImposto", "1"},   {"pTipoMovimento", "1;2"}};
    v.insert(v.end(), c.Valores.begin(), c.Valores.end());
    // Built outside the try block so that its recorded output can still be read after the
    // exception.
    totalstest::TotalsRun r("TaxTotalByDate");
    try {
      booktest::Imprimir(r, v);
      // Reached only when the run did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
    EXPECT_TRUE(r.Drawn().empty()) << c.Mensagem;
  }
}

// Runs every test once on SQLite and once on PostgreSQL, so row order and date handling must agree
// on both.
INSTANTIATE_TEST_SUITE_P(Backends, TaxTotalByDate, ::testing::Values("sqlite", "pg"));

}  // namespace
