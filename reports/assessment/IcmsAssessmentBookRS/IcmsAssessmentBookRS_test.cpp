// The RS ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the regime check, the movement paging modes, the summary ranges and titles, the
// due-date annex and the state parameter.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Values;

// Section numbers and one value each, in print order, of the drawing pass.
std::vector<String> Trilha(const booktest::BookRun& r) {
  std::vector<String> out;
  for (const RecordedEvent& s : r.Drawn()) {
    if (s.Number == 9) out.push_back("9:" + s.Value("pTipoMovimento"));
    if (s.Number == 10 && !s.Value("pCodigoCFOP").empty() && s.Value("pCodigoCFOP") != "***")
      out.push_back("10:" + s.Value("pCodigoCFOP"));
    if (s.Number == 13) out.push_back("13:" + s.Value("pTipoResumo"));
    if (s.Number == 12 && s.Value("etiTexto").find("S E M") != String::npos) out.push_back("sem movimento");
  }
  return out;
}

class IcmsAssessmentBookRSTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookRSTest()
      : StateBookTest("IcmsAssessmentBookRS", {"RS", "Rio Grande do Sul", "SP", "São Paulo", "COMERCIAL GAUCHA LTDA",
                                               "LOJA PORTO ALEGRE", "POA", "0961234567", "0", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(
        "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CODIGOTABFERIADO) values (1, 1, 7);"
        "insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO, DESCRFERIADO) values (7, '2026-02-23', 'Teste');"
        // January due on Saturday 21/02: Monday 23/02 is a holiday of table 7, so Tuesday 24/02.
        "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, "
        "PERIODOAPURACAOFINAL, DATAVENCIMENTO) values "
        "(1, 1, '2026-01-01', '2026-01-31', '2026-02-21'), "
        "(1, 1, '2026-02-01', '2026-02-28', '2026-03-20'), "
        "(1, 1, '2026-03-01', '2026-03-31', '2026-04-20');");
    Operacoes({{1501, "Por entradas com crédito do imposto", nullptr},
               {1507, "(=) Total dos créditos", nullptr},
               {1508, "Por saídas com débito do imposto", nullptr},
               {1514, "(=) Total dos débitos", nullptr},
               {1520, "Saldo credor do período anterior", nullptr},
               {1523, "(=) Saldo devedor", nullptr},
               {1528, "(=) Saldo credor a transportar", nullptr},
               {1532, "ICMS a recolher", nullptr},
               {1570, "Total do anexo", nullptr},
               {1571, "Data de vencimento", nullptr},
               {1572, "ICMS próprio", nullptr},
               {1573, "ICMS ST", nullptr},
               {1574, "CNPJ", nullptr}});
  }

  void Regime(const char* data, int regime) {
    db->Exec(String("insert into OPCAOICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSRS, APURAICMSRS, REGIMEAPURACAO, "
                    "CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values (1, 1, '") +
             data + "', '1', " + IntToStr(regime) + ", 1, 1)");
  }
  void SubTribut(int codigo, double valor) {
    db->Exec("insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'RS', " + IntToStr(codigo) + ", " + Numero(valor) +
             ")");
  }
  // The summary items of January.
  void ResumoJaneiro() {
    Total(1, 0, 1501, 180);
    Total(1, 0, 1507, 180);
    Total(1, 0, 1508, 360);
    Total(1, 0, 1514, 360);
    Total(1, 0, 1520, 0);
    Total(1, 1, 1520, 25, "(+) Saldo de dezembro");
    Total(1, 0, 1523, 180);
    Total(1, 0, 1528, 0);
    Total(1, 0, 1532, 180);
  }
};

TEST_P(IcmsAssessmentBookRSTest, PeriodsOutsideTheNormalRegimeAreSkippedWithAWarning) {
  Regime("2026-01-01", 2);
  Regime("2026-02-01", 3);
  ResumoJaneiro();
  Total(2, 0, 1501, 1);
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}});
  std::vector<String> periodos;
  for (const RecordedEvent& h : r->Sections(1))
    if (periodos.empty() || periodos.back() != h.Value("pDataPeriodoIni"))
      periodos.push_back(h.Value("pDataPeriodoIni"));
  EXPECT_EQ(periodos, std::vector<String>{"01/01/2026"});
  std::vector<String> avisos;
  for (const RunMessage& m : r->rep.Messages()) avisos.push_back(m.Text);
  const String aviso =
      "Empresa: 0001 COMERCIAL GAUCHA LTDA - Estab.: 0001 POA : Regime de apuração diferente de normal.";
  EXPECT_EQ(avisos, (std::vector<String>{aviso, aviso}));  // February and March, no uncovered-days warning
}

TEST_P(IcmsAssessmentBookRSTest, MovementModesPageTheBlocksAsAsked) {
  Regime("2026-01-01", 2);
  ResumoJaneiro();
  Saida(2, "2026-01-20", 2000);
  const String credito = "13:C R É D I T O   D O   I M P O S T O", debito = "13:D É B I T O   D O  I M P O S T O";
  struct Case {
    const char* modo;
    bool entradas;
    std::vector<String> inicio;  // the track up to the debit title
  } cases[] = {
      {"0", false, {credito, "10:5.102", debito}},
      {"1", false, {"9:E N T R A D A S ", "sem movimento", credito, "9:S A Í D A S", "10:5.102", debito}},
      {"2", false, {"9:E N T R A D A S / S A Í D A S", "10:5.102", credito, debito}},
      {"2",
       true,
       {"9:E N T R A D A S / S A Í D A S", "10:1.102", credito, "9:E N T R A D A S / S A Í D A S", "10:5.102", debito}},
      {"", true, {"9:E N T R A D A S ", "10:1.102", credito, "10:5.102", debito}},
  };
  for (const Case& c : cases) {
    if (c.entradas) Entrada(1, "2026-01-10", 1000, 100, 20);
    auto r = Print(Jan({{"pImprimirMovimento", c.modo}}));
    std::vector<String> trilha = Trilha(*r);
    auto fim = std::find(trilha.begin(), trilha.end(), debito);
    ASSERT_NE(fim, trilha.end()) << c.modo;
    EXPECT_EQ(std::vector<String>(trilha.begin(), fim + 1), c.inicio) << "modo " << c.modo << " " << c.entradas;
    if (c.entradas) {
      // The excluded added value counts in the entries' other column by default.
      bool achou = false;
      for (const RecordedEvent& s : r->Sections(10))
        if (s.Value("pCodigoCFOP") == "1.102") {
          achou = true;
          EXPECT_EQ(s.Value("pOutras"), "120,00");
        }
      EXPECT_TRUE(achou);
      db->Exec("delete from LCTOFISENTCFOP; delete from LCTOFISENT");
    }
  }
  Entrada(1, "2026-01-10", 1000, 100, 20);
  auto r = Print(Jan({{"pConsiderarVlrAdicionado", "0"}}));
  std::vector<String> outras;
  for (const RecordedEvent& s : r->Sections(10))
    if (s.Value("etiDescrCFOP") == "Total Geral Entradas") outras.push_back(s.Value("pOutras"));
  EXPECT_EQ(outras, std::vector<String>{"100,00"});
  // The exits' account "0" prints empty, the entries' account on the band.
  std::vector<String> contas;
  for (const RecordedEvent& s : r->Sections(10))
    if (!s.Value("pCodigoCFOP").empty() && s.Value("pCodigoCFOP") != "***") contas.push_back(s.Value("pContaCtb"));
  EXPECT_EQ(contas, (std::vector<String>{"1.1.4", ""}));
}

TEST_P(IcmsAssessmentBookRSTest, SummaryRangesCarryTheirTitles) {
  Regime("2026-01-01", 2);
  ResumoJaneiro();
  auto r = Print(Jan());
  EXPECT_EQ(
      r->Values(13, "pTipoResumo"),
      (std::vector<String>{"C R É D I T O   D O   I M P O S T O", "D É B I T O   D O  I M P O S T O",
                           "A P U R A Ç Ã O   D O S   S A L D O S", "TRANSPORTE DE VALORES DE PERÍODOS  ANTERIORES",
                           "APURAÇÃO DO ICMS NO MÊS DE REFERÊCIA", "VALORES A TRANSPORTAR"}));
  std::vector<String> linhas;
  for (const RecordedEvent& s : r->Sections(14))
    linhas.push_back(s.Value("etiResumoTexto") + "|" + s.Value("etiResumoValor") + "|" + s.Value("pAuxiliar"));
  EXPECT_EQ(linhas, (std::vector<String>{"Por entradas com crédito do imposto|180,00|", "Total dos créditos|180,00|",
                                         "Por saídas com débito do imposto|360,00|", "Total dos débitos|360,00|",
                                         "Saldo credor do período anterior|0,00|", "- Saldo de dezembro||25,00",
                                         "Saldo devedor|180,00|", "Saldo credor a transportar|0,00|",
                                         "ICMS a recolher|180,00|"}));
}

// Due dates past the weekend and the holiday, own and ST amounts per date, the total, and the mended
// faults: the ST of a date the month's ICMS also falls on is kept, a due-date text that is not a date is
// skipped with a warning, negative amounts print signed and count in the total.
TEST_P(IcmsAssessmentBookRSTest, AnnexListsOwnAndSTAmountsPerDueDate) {
  Regime("2026-01-01", 2);
  ResumoJaneiro();       // 1532: 180,00, due on 24/02/2026
  SubTribut(1013, 300);  // the ST rule holds: 1013 only
  Total(1, 1000, 1571, 0, "12/02/2026");
  Total(1, 1000, 1573, 300);
  Total(1, 1000, 1574, 0, "12.345.678/0001-95");
  Total(1, 1001, 1571, 0, "12/02/2026");
  Total(1, 1001, 1573, 50);   // same date: adds up
  Total(1, 1002, 1572, 500);  // own amount of a group: to the computed due date
  Total(1, 1003, 1571, 0, "24/02/2026");
  Total(1, 1003, 1573, 70);  // ST on the date the month's ICMS falls on
  Total(1, 1004, 1571, 0, "31/02/2026");
  Total(1, 1004, 1573, 40);   // not a date: left out, with a warning
  Total(1, 1005, 1570, -15);  // negative: counts in the total
  auto r = Print(Jan());
  std::vector<String> linhas;
  for (const RecordedEvent& s : r->Sections(21))
    linhas.push_back(s.Value("pPeriodo") + "|" + s.Value("pDataVcto") + "|" + s.Value("pICMSProprio") + "|" +
                     s.Value("pICMSSubTribut") + "|" + s.Value("pCNPJ"));
  EXPECT_EQ(linhas, (std::vector<String>{"01-31/01/2026|12/02/2026|0,00|350,00|",
                                         "01-31/01/2026|24/02/2026|680,00|70,00|12.345.678/0001-95"}));
  // 300 + 50 + 500 + 70 - 15 + 180 (the month's ICMS row counts as well)
  EXPECT_EQ(r->Values(22, "etiAnexoValor"), std::vector<String>{"1.085,00"});
  EXPECT_EQ(r->Sections(20).size(), 1u);
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_NE(r->rep.Messages()[0].Text.find("'31/02/2026'"), String::npos);

  // Both 1013 and 1014: the ST rows are left out of the lines and the total.
  SubTribut(1014, 10);
  r = Print(Jan());
  linhas.clear();
  for (const RecordedEvent& s : r->Sections(21))
    linhas.push_back(s.Value("pDataVcto") + "|" + s.Value("pICMSProprio") + "|" + s.Value("pICMSSubTribut"));
  EXPECT_EQ(linhas, std::vector<String>{"24/02/2026|680,00|0,00"});
  EXPECT_EQ(r->Values(22, "etiAnexoValor"), std::vector<String>{"665,00"});
}

TEST_P(IcmsAssessmentBookRSTest, NegativeMonthAmountPrintsSignedAndPeriodsWithoutRowsHaveNoAnnex) {
  Regime("2026-01-01", 2);
  Total(1, 0, 1532, -100);
  Total(2, 0, 1501, 10);
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}});
  EXPECT_EQ(r->Values(21, "pICMSProprio"), std::vector<String>{"-100,00"});
  EXPECT_EQ(r->Values(22, "etiAnexoValor"), std::vector<String>{"-100,00"});
  EXPECT_EQ(r->Sections(20).size(), 1u);  // February has no annex rows
}

TEST_P(IcmsAssessmentBookRSTest, StateParameterIsAStateCode) {
  Regime("2026-01-01", 2);
  ResumoJaneiro();
  for (const char* uf : {"rs", "RS"}) {
    auto r = Print(Jan({{"pEstado", uf}}));
    EXPECT_EQ(r->Values(13, "pTipoResumo").size(), 6u) << uf;
  }
  for (const char* uf : {"R", "RS;DROP", "XX"}) {
    try {
      Print(Jan({{"pEstado", uf}}));
      ADD_FAILURE() << uf;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Parâmetro \"pEstado\" inválido: '") + uf +
                                 "'. Informe a sigla de um estado brasileiro cadastrado (por exemplo, RS).");
    }
  }
  // A real state without tables of its own is refused by name too.
  db->Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RR', 'Roraima', '1')");
  try {
    Print(Jan({{"pEstado", "RR"}}));
    ADD_FAILURE() << "RR";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("\"pEstado\""), String::npos) << e.Message();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookRSTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
