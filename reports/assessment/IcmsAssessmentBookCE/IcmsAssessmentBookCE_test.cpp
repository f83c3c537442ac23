// The CE ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the single cursor of titles, numbered lines and details, the state debits, the header
// repeated after them and the days before the first assessed period.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookCETest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookCETest()
      : StateBookTest("IcmsAssessmentBookCE", {"CE", "Ceará", "PB", "Paraíba", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL FORTALEZA", "FOR", "061234567", "3.1.1", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{26000, "Antes do primeiro título", nullptr},
               {26001, "Por saídas", nullptr},
               {26002, "Outros débitos", nullptr},
               {26005, "Por entradas", nullptr},
               {26011, "Saldo devedor", nullptr}});
  }
  void Debito(const char* data, int seq, double valor) {
    db->Exec(String("insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
                    "VARIACAOIMPOSTO, ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 1, '") +
             data + "', " + IntToStr(seq) + ", 1, 1, 1, 'CE', 1, " + Numero(valor) + ")");
  }
};

// A title row opens a quadro with its title block and no value of its own, a detail row stands indented and
// unnumbered, any other row is a numbered line; rows before the first title print without a title block.
TEST_P(IcmsAssessmentBookCETest, TitlesNumberedLinesAndDetails) {
  Saida(1, "2026-01-20", 2000);
  Total(1, 0, 26000, 1);
  Total(1, 0, 26001, 360);
  Total(1, 0, 26002, 10);
  Total(1, 1, 26002, 10, "Diferencial de alíquota");
  Total(1, 0, 26005, 240);
  Total(1, 0, 26011, 130);
  auto r = Print(Jan());
  Lista linhas;
  for (const RecordedEvent& s : r->Drawn()) {
    if (s.Number == 10 && s.Value("pTipoResumo") != "Débitos Estaduais")
      linhas.push_back("10:" + s.Value("pTipoResumo"));
    if (s.Number == 11) linhas.push_back(s.Value("pTexto") + "|" + s.Value("pValor"));
    if (s.Number == 12) linhas.push_back("12");
  }
  EXPECT_EQ(linhas, (Lista{"000 - Antes do primeiro título|1,00", "10:DÉBITO DO IMPOSTO", "Descrição|Valor", "12",
                           "001 - Por saídas|360,00", "002 - Outros débitos|10,00",
                           String(14, ' ') + "Diferencial de alíquota|10,00", "10:CRÉDITO DO IMPOSTO",
                           "Descrição|Valor", "12", "005 - Por entradas|240,00", "10:APURAÇÃO DOS SALDOS",
                           "Descrição|Valor", "12", "011 - Saldo devedor|130,00"}));
}

// The state debits' code stays after them, even without debits: the page of the next period without movement
// shows their title block under its header, then its own heading.
TEST_P(IcmsAssessmentBookCETest, TheDebitsHeaderStaysForTheNextPage) {
  Saida(1, "2026-01-20", 2000);
  Debito("2026-01-31", 1, 360);
  auto r = Print(Periodo("01/01/2026", "28/02/2026"));
  ASSERT_EQ(r->Sections(16).size(), 1u);
  EXPECT_EQ(r->Sections(16)[0].Value("pCodigoImposto"), "1");
  EXPECT_EQ(r->Sections(16)[0].Value("etiDebitosValorLinha"), "360,00");
  // February: its first page starts with the header's 10, 15 and 17, then the page's 8 and 13.
  Lista fevereiro;
  bool dentro = false;
  for (const RecordedEvent& s : r->Drawn()) {
    if (s.Number == 1) dentro = s.Value("pDataPeriodoIni") == "01/02/2026";
    if (dentro && s.Number != 1 && fevereiro.size() < 5) fevereiro.push_back(IntToStr(s.Number));
  }
  EXPECT_EQ(fevereiro, (Lista{"10", "15", "17", "8", "13"}));
}

TEST_P(IcmsAssessmentBookCETest, TheDaysBeforeTheFirstAssessedPeriod) {
  db->Exec("delete from PERIODOAPURADOFIS where DATAINICIAL = '2026-01-01'");
  auto r = Print(Periodo("01/01/2026", "28/02/2026"));
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_NE(r->rep.Messages()[0].Text.find("(01/01/2026 a 31/01/2026)"), String::npos) << r->rep.Messages()[0].Text;
}

TEST(IcmsAssessmentBookCEPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookCE");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.88.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookCETest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
