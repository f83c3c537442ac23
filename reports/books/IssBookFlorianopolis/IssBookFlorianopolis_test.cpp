// The ISS book of Florianópolis on fixture databases: the periods, the services rendered merged by CST, the withheld
// list and the adjustments of code 445 with their totals, the services taken with and without withheld ISSQN, the
// receipts mode, and the book run (terms on the range asked for, one closing term per establishment).
#include "reports/books/common/testing/ServicesBookFixture.h"

namespace {

using namespace booktest;

const char* const kSemMovimento = "P E R Í O D O    S E M    M O V I M E N T O";

struct Impressao : PluginRun<> {
  Impressao() : PluginRun("IssBookFlorianopolis") {}

  // The document lines: "date|number|series|value|base|tax|CFPS|CST".
  Lista Linhas() const {
    Lista out;
    for (const RecordedEvent& s : Sections(12))
      out.push_back(s.Value("pData") + "|" + s.Value("pNumeroNF") + "|" + s.Value("pSerie") + "|" +
                    s.Value("pValorContabil") + "|" + s.Value("pBaseCalculo") + "|" + s.Value("pValorISS") + "|" +
                    s.Value("pCfps") + "|" + s.Value("pCST"));
    return out;
  }
  // The withheld and adjustment lines: "number|species|series|base|withheld|ISS|CFPS|CST|assessed|compensation".
  Lista Retidas() const {
    Lista out;
    for (const RecordedEvent& s : Sections(18))
      out.push_back(s.Value("etiLinNumeroNF") + "|" + s.Value("etiLinEsp") + "|" + s.Value("etiLinSerie") + "|" +
                    s.Value("etiLinBs") + "|" + s.Value("etiLinValorRet") + "|" + s.Value("etiLinValorISS") + "|" +
                    s.Value("etiLinCfps") + "|" + s.Value("etiLinCST") + "|" + s.Value("etiLinVlrAp") + "|" +
                    s.Value("etiLinVlrComp"));
    return out;
  }
  // The adjustment totals: "caption|ISS|compensation".
  Lista Ajustes() const {
    Lista out;
    for (const RecordedEvent& s : Sections(19))
      out.push_back(s.Value("pTotalAjuste") + "|" + s.Value("pTotalGeralISS") + "|" + s.Value("pTotalGeralComp"));
    return out;
  }
  Lista Totais() const {
    Lista out;
    for (const RecordedEvent& s : Sections(13))
      out.push_back(s.Value("pTotalVlr") + "|" + s.Value("pTotalBS") + "|" + s.Value("pTotalISS"));
    return out;
  }
  Lista Subtitulos() const { return Values(10, "pSubtitulo"); }
  Lista Textos() const { return Values(20, "etiTexto"); }
  Lista Mensagens() const {
    Lista out;
    for (const RunMessage& m : rep.Messages()) out.push_back(m.Text);
    return out;
  }
};

size_t Conta(const Lista& l, const String& texto) { return std::count(l.begin(), l.end(), texto); }

class IssBookFlorianopolisTest : public ServicesBookTest {
 protected:
  void SetUp() override {
    ServicesBookTest::SetUp();
    if (IsSkipped()) return;
    ControleLivro(21);
    Exec("update CFOP set APURAISSQNRET = 1, CONTACTBLIVRO = '3101' where CODIGOCFOP = 5933");
    Exec("update CFOP set CONTACTBLIVRO = '4102' where CODIGOCFOP = 1933");
  }
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}) {
    auto r = std::make_unique<Impressao>();
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v);
    return r;
  }
  void Cst(int64_t chave, int cst) {
    Exec("update LCTOFISSAICFOP set CSTISS = " + IntToStr(cst) + " where CHAVELCTOFISSAI = " + IntToStr(chave));
  }
  void Recebimento(const char* data) {
    Opcao(data, false);
    Exec("update OPCAOISSQN set CONTROLARECEBIMENTO = '1'");
  }
  void Pagamento(int64_t chave, double base, double valor, const char* data) {
    Exec(
        "insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, TIPOIMPOSTO, SEQ, VALOR, BASECALCULO, "
        "DATAPAGAMENTO) values (1, " +
        IntToStr(chave) + ", 23, 1, " + Numero(valor) + ", " + Numero(base) + ", '" + data + "')");
  }
};

// --- Services rendered ---

TEST_P(IssBookFlorianopolisTest, LinesWithTheirRangeCstAndTotalsUnderTheTaxpayerTitle) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 1000, .NumeroFinal = 12});
  Nota({.Chave = 2, .Data = "2026-01-06", .Numero = 13, .Aliq = 2, .Valor = 500, .NumeroFinal = 13});
  Nota({.Chave = 3, .Data = "2026-01-07", .Numero = 14, .Cancelada = true});
  Cst(1, 6);
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(),
            (Lista{"05/01/2026|10  a  12|1|1.000,00|1.000,00|50,00|5933|6",
                   "06/01/2026|13|1|500,00|500,00|10,00|5933|0", "07/01/2026|14|1|0,00|0,00|0,00|5933|0"}));
  EXPECT_EQ(r->Values(12, "pCanc"), (Lista{"Não", "Não", "Sim"}));
  EXPECT_EQ(r->Values(12, "pCodContabil").at(0), "3101");
  EXPECT_EQ(r->Totais().at(0), "1.500,00|1.500,00|60,00");
  EXPECT_EQ(r->Subtitulos().at(0), "APURAÇÃO DO ISS - CONTRIBUINTE");
  // No service taken: its list is the page without movement under the substitute's title.
  EXPECT_EQ(r->Subtitulos().back(), "APURAÇÃO DO ISS - SUBSTITUTO TRIBUTÁRIO");
  EXPECT_EQ(Conta(r->Textos(), kSemMovimento), 1u);
  // Text model 2 frames the totals with empty lines.
  EXPECT_EQ(r->Sections(20).size(), 23u + 1 + 23 + 2);
}

TEST_P(IssBookFlorianopolisTest, LinesMergeByDocumentCfopAndCstNeverAcrossCsts) {
  Periodos(1, 1);
  // One number, three series: the key leaves the series out, the CST decides.
  for (int k = 1; k <= 3; ++k) {
    const String serie = IntToStr(k);
    Nota({.Chave = k, .Data = "2026-01-05", .Numero = 10, .Valor = 100.0 * k, .Serie = serie.c_str()});
  }
  Cst(1, 1);
  Cst(2, 6);
  Cst(3, 1);
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(),
            (Lista{"05/01/2026|10|1|400,00|400,00|20,00|5933|1", "05/01/2026|10|2|200,00|200,00|10,00|5933|6"}));
}

TEST_P(IssBookFlorianopolisTest, PeriodsOfBothKindsOnceAndTheActivityStartInTheHeader) {
  Exec("update ESTAB set DATAINICIOATIV = '2026-01-10'");
  Periodos(1, 1);
  Periodos(1, 1, 1, 33);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  auto r = Imprimir();
  EXPECT_EQ(Conta(r->Subtitulos(), "APURAÇÃO DO ISS - CONTRIBUINTE"), 1u);
  const auto cab = r->Sections(1).at(0);
  EXPECT_EQ(cab.Value("pDataPeriodoIni"), "10/01/2026");
  EXPECT_EQ(cab.Value("pDataPeriodoFim"), "31/01/2026");
  EXPECT_EQ(r->Linhas().size(), 1u);  // the lines still come from the whole period
  // An establishment without periods: one warning over the range, no page.
  Exec("delete from PERIODOAPURADOFIS");
  auto sem = Imprimir();
  EXPECT_TRUE(sem->Sections(1).empty());
  EXPECT_EQ(sem->Mensagens().size(), 1u);
  EXPECT_NE(sem->Mensagens().at(0).find("Não foi efetuada a apuração do ISSQN no período (01/01/2026 a 31/01/2026)"),
            String::npos);
}

// --- Withheld and adjustments ---

TEST_P(IssBookFlorianopolisTest, WithheldAndAdjustmentsThenTheIssDue) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 1000, .NumeroFinal = 11});
  Nota({.Chave = 2, .Data = "2026-01-06", .Numero = 12, .Valor = 400});
  Nota({.Chave = 3, .Data = "2026-01-07", .Numero = 13, .Valor = 200});
  Cst(1, 6);
  Retido(1, "2026-01-05", 1000, 50);
  Retido(3, "2026-01-07", 200, 0);  // nothing withheld: not listed
  Outra(445, "2026-01-20", 1, 7.5, "NFSE;U;99;5933;6;x");
  auto r = Imprimir({{"ReportFor", "2"}});
  EXPECT_EQ(r->Retidas(),
            (Lista{"10  a  11|NFS|1|1.000,00|50,00|50,00|5933|6|80,00|", "99|NFSE|U||||5933|6|80,00|7,50"}));
  EXPECT_EQ(r->Ajustes(), (Lista{"Total dos Ajustes|50,00|7,50", "Total do ISS Devido|22,50|"}));
  EXPECT_EQ(r->Sections(22).size(), 2u);  // model 2 rules the adjustment totals
  EXPECT_EQ(r->Values(14, "etiTituloRetidos").size(), 1u);
}

TEST_P(IssBookFlorianopolisTest, AdjustmentObservationsPrintOnlyWithSixFieldsCounted) {
  struct Case {
    const char* obs;    // nullptr: none
    const char* linha;  // "" none
  } cases[] = {
      {"NFSE;U;99;5933;6;x", "99|NFSE|U||||5933|6|50,00|3,00"},
      {"NFSE U 99 5933 6 x", "99|NFSE|U||||5933|6|50,00|3,00"},  // blanks end fields too
      {"NFSE;U;99", "99|NFSE|U||||||50,00|3,00"},                // past the end: empty fields that count
      {"NFSE;U#99;5933;6;x;y", ""},                              // "#" after the second field
      {"", ""},
      {" ", ""},
      {nullptr, ""},
  };
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 1000});
  for (const Case& c : cases) {
    Exec("delete from OUTRAOPERACAOFIS");
    Outra(445, "2026-01-20", 1, 3, c.obs);
    Outra(440, "2026-01-20", 1, 9, "NFSE;U;1;5933;6;x");  // another code: never an adjustment
    auto r = Imprimir();
    EXPECT_EQ(r->Retidas(), String(c.linha).empty() ? Lista{} : Lista{c.linha}) << (c.obs ? c.obs : "null");
    // Without a printed adjustment its value is no compensation: only the plain totals.
    EXPECT_EQ(r->Ajustes().empty(), String(c.linha).empty()) << (c.obs ? c.obs : "null");
    if (!String(c.linha).empty()) {
      EXPECT_EQ(r->Ajustes(), (Lista{"Total dos Ajustes|0,00|3,00", "Total do ISS Devido|47,00|"}));
    }
  }
}

TEST_P(IssBookFlorianopolisTest, AnEmptyListStillPrintsTheWithheldOfThePeriod) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 1000});
  Exec("update LCTOFISSAICFOP set TIPOIMPOSTO = 1");  // no ISSQN line: nothing rendered to list
  Retido(1, "2026-01-05", 1000, 50);
  auto r = Imprimir();
  EXPECT_TRUE(r->Linhas().empty());
  EXPECT_EQ(Conta(r->Textos(), kSemMovimento), 2u);  // rendered and taken
  EXPECT_EQ(r->Retidas(), (Lista{"10|NFS|1|1.000,00|50,00|50,00|5933|0|0,00|"}));
}

TEST_P(IssBookFlorianopolisTest, ReceiptsModeListsTheReceiptsOfThePeriodEachEstablishmentByItsOwnOption) {
  Estabelecimento(2, "2020-01-01");
  ControleLivro(21, 2);
  Exec(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, APURAISSQNRET) values "
      "(1, 2, 5933, 'Serviço', 0, 1)");
  Periodos(1, 2);
  Periodos(1, 2, 2);
  Recebimento("2025-01-01");  // establishment 1 only
  for (int estab : {1, 2}) {
    const int64_t chave = estab;
    Nota({.Chave = chave, .Data = "2026-01-05", .Numero = 10, .Valor = 1000, .Estab = estab});
    Retido(chave, "2026-01-05", 1000, 50, estab);
    Pagamento(chave, 600, 30, "2026-02-10");
  }
  auto r = Imprimir({{"pDataFinal", "28/02/2026"}});
  // Establishment 1 in February by its receipt; the second, without an option, in January by its booking.
  const auto retidas = r->Sections(18);
  ASSERT_EQ(retidas.size(), 2u);
  EXPECT_EQ(retidas[0].Value("etiLinValorRet"), "30,00");
  EXPECT_EQ(retidas[1].Value("etiLinValorRet"), "50,00");
  const auto cabecalhos = r->Sections(1);
  auto periodoDe = [&](const RecordedEvent& s) {
    String ini;
    for (const RecordedEvent& c : cabecalhos)
      if (c.Page == s.Page) ini = c.Value("pDataPeriodoIni");
    return ini;
  };
  EXPECT_EQ(periodoDe(retidas[0]), "01/02/2026");
  EXPECT_EQ(periodoDe(retidas[1]), "01/01/2026");
}

// --- Services taken ---

TEST_P(IssBookFlorianopolisTest, ServicesTakenAllOrOnlyWithheldAndAWithheldRowReplacesItsDocumentsValues) {
  Periodos(1, 1);
  Entrada(1, "2026-01-08", 20, 1000, {{3, 1000, 5}});
  Entrada(2, "2026-01-09", 21, 300, {{3, 300, 2}});
  Tomado(1, "2026-01-08", 20, "1", 800, 40, 1, 1933);  // the first document's withholding
  Tomado(2, "2026-01-12", 30, "1", 500, 25, 1, 1933);  // a withholding without a document
  Tomado(3, "2026-01-13", 31, "1", 500, 25, 3, 1933);  // its purpose is no service: read all the same
  auto so = Imprimir();
  Lista tomadas;
  for (const String& l : so->Linhas())
    if (l.find("|1933|") != String::npos) tomadas.push_back(l);
  EXPECT_EQ(tomadas, (Lista{"08/01/2026|20|1|800,00|800,00|40,00|1933|0", "12/01/2026|30|1|500,00|500,00|25,00|1933|0",
                            "13/01/2026|31|1|500,00|500,00|25,00|1933|0"}));
  auto todos = Imprimir({{"pListarServico", "1"}});
  tomadas.clear();
  for (const String& l : todos->Linhas())
    if (l.find("|1933|") != String::npos) tomadas.push_back(l);
  EXPECT_EQ(tomadas,
            (Lista{"08/01/2026|20|1|800,00|800,00|40,00|1933|0", "09/01/2026|21|1|300,00|300,00|6,00|1933|0",
                   "12/01/2026|30|1|500,00|500,00|25,00|1933|0", "13/01/2026|31|1|500,00|500,00|25,00|1933|0"}));
  EXPECT_EQ(todos->Subtitulos().back(), "APURAÇÃO DO ISS - SUBSTITUTO TRIBUTÁRIO");
}

// --- Book run ---

TEST_P(IssBookFlorianopolisTest, TermsOnTheRangeAskedForOneClosingPerEstablishment) {
  Estabelecimento(2, "2026-01-15");
  ControleLivro(21, 2);
  Periodos(1, 2);
  Periodos(1, 2, 2);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  Nota({.Chave = 2, .Data = "2026-02-05", .Numero = 11, .Estab = 2});
  auto r = Imprimir({{"pDataFinal", "28/02/2026"}, {"pImprimirTermos", "1"}, {"pAssinCont", "1"}});
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 4u);
  // Every establishment's terms state the range, not its own activity (the second's starts on the 15th).
  for (const String& t : termos) {
    EXPECT_NE(t.find("01/01/2026"), String::npos) << t;
    EXPECT_EQ(t.find("15/01/2026"), String::npos) << t;
  }
  EXPECT_NE(termos[3].find("01/01/2026 a 28/02/2026"), String::npos) << termos[3];
  EXPECT_EQ(FechamentosSemPaginasDepois(r->rec, "IssBookFlorianopolis"), 2);
  // The panel: the signatures follow the terms, and the closing date of the fiscal year is none of this book's.
  Painel painel("IssBookFlorianopolis");
  painel.Mudar("pImprimirTermos", "0");
  EXPECT_FALSE(painel.Habilitado("pAssinCont"));
  painel.Mudar("pImprimirTermos", "1");
  EXPECT_TRUE(painel.Habilitado("pAssinCont"));
}

INSTANTIATE_TEST_SUITE_P(Backends, IssBookFlorianopolisTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
