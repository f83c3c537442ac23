// The services-taken book on fixture databases: the entries with taxes other than ICMS and the services taken with
// ISSQN withheld, their totals, the issuer lines, the page without movement, the observations, and the book run
// (terms per establishment, month breaks, the reserved back page).
#include "reports/books/common/testing/ServicesBookFixture.h"

namespace {

using namespace booktest;

const char* const kSemMovimento = "P E R Í O D O    S E M    M O V I M E N T O";
const char* const kEmBranco = "            E M     B R A N C O            ";

struct Impressao : PluginRun<> {
  Impressao() : PluginRun("ServicesTakenBook") {}

  // The lines of section 10 (lines and totals): "date|number|value|base|tax|exempt|other|R1".
  Lista Linhas() const {
    Lista out;
    for (const RecordedEvent& s : Sections(10))
      out.push_back(s.Value("pData") + "|" + s.Value("pNumeroNF") + "|" + s.Value("pValorContabil") + "|" +
                    s.Value("pBaseCalculo") + "|" + s.Value("pValorImposto") + "|" + s.Value("pIsentas") + "|" +
                    s.Value("pOutras") + "|" + s.Value("R1"));
    return out;
  }
  // The kind of list of each page header.
  Lista Movimentos() const { return Values(1, "pTipoMovimento"); }
  Lista Textos() const { return Values(12, "etiTexto"); }
  Lista Mensagens() const {
    Lista out;
    for (const RunMessage& m : rep.Messages()) out.push_back(m.Text);
    return out;
  }
};

size_t Conta(const Lista& l, const String& texto) { return std::count(l.begin(), l.end(), texto); }

class ServicesTakenBookTest : public ServicesBookTest {
 protected:
  void SetUp() override {
    ServicesBookTest::SetUp();
    if (IsSkipped()) return;
    ControleLivro(22);
  }
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}, const String& layout = "") {
    auto r = std::make_unique<Impressao>();
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v, layout);
    return r;
  }
  void Livro(const String& sets) { Exec("update CONTROLELIVRO set " + sets + " where TIPOLIVRO = 22"); }
};

// --- The lists ---

TEST_P(ServicesTakenBookTest, EntriesOneLinePerTaxLineOtherThanIcmsThenTheWithheld) {
  Periodos(1, 1);
  Entrada(1, "2026-01-05", 10, 1000, {{3, 1000, 5}, {10, 1000, 10, 0, 50}});  // ISSQN and IPI: two lines
  Entrada(2, "2026-01-06", 11, 500, {{1, 500, 17}});                          // ICMS only: left out
  Entrada(3, "2026-01-07", 12, 300, {{3, 300, 2}}, "98");                     // model 98: left out
  Entrada(4, "2026-01-08", 13, 200, {{1, 200, 17}, {3, 200, 5, 20}});         // its ISSQN line only
  Tomado(1, "2026-01-10", 20, "1", 400, 20, 1, 1933);
  Tomado(2, "2026-01-11", 21, "1", 0, 0, 1, 1933);  // zero base: left out
  auto r = Imprimir();
  const Lista linhas10 = r->Linhas();
  ASSERT_EQ(linhas10.size(), 6u);
  // The two lines of one document come in either order.
  const Lista doc10{"05/01|000000010|1.000,00|1.000,00|50,00|0,00|0,00|",
                    "05/01|000000010|1.000,00|1.000,00|100,00|0,00|50,00|"};
  EXPECT_TRUE(std::is_permutation(doc10.begin(), doc10.end(), linhas10.begin())) << linhas10[0] << linhas10[1];
  EXPECT_EQ(
      Lista(linhas10.begin() + 2, linhas10.end()),
      (Lista{"08/01|000000013|200,00|200,00|10,00|20,00|0,00|", "||2.200,00|2.200,00|160,00|20,00|50,00|   Total Geral",
             // the withheld list: exempt and other always 0,00
             "10/01|000000020|400,00|400,00|20,00|0,00|0,00|", "||400,00|400,00|20,00|0,00|0,00|   Total Geral"}));
  const auto linhas = r->Sections(10);
  EXPECT_EQ(linhas[0].Value("pContaFiscal"), "1.933");
  EXPECT_EQ(linhas[0].Value("pCodEmitente"), "00000002");
  EXPECT_EQ(linhas[0].Value("pEmisao"), "05/01/2026");
  EXPECT_EQ(linhas[0].Value("pEspecieNF"), "NFS");
  const Lista movimentos = r->Movimentos();
  EXPECT_EQ(movimentos.front(), "E N T R A D A S");
  EXPECT_EQ(movimentos.back(), "E N T R A D A S   R E T I D A S");
  // Text models frame the total with section 15.
  EXPECT_EQ(r->Sections(15).size(), 4u);
  EXPECT_TRUE(r->Sections(11).empty());

  // pListarRetidos 1: the entries alone.
  auto so = Imprimir({{"pListarRetidos", "1"}});
  EXPECT_EQ(so->Linhas().size(), 4u);
  EXPECT_EQ(Conta(so->Movimentos(), "E N T R A D A S   R E T I D A S"), 0u);
}

TEST_P(ServicesTakenBookTest, WithheldOfAnAdjustmentCfopAreLeftOutAndAnEmptyListPrintsItsDiagonal) {
  Exec(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, FINALIDADE) values "
      "(1, 1, 1949, 'Ajuste', 0, 3)");
  Periodos(1, 1);
  Tomado(1, "2026-01-10", 20, "1", 400, 20, 1, 1949);
  auto r = Imprimir();
  // Both lists empty: a page without movement each and no total.
  EXPECT_TRUE(r->Linhas().empty());
  EXPECT_EQ(Conta(r->Textos(), kSemMovimento), 2u);
  EXPECT_TRUE(r->Sections(15).empty());
  // Nothing printed: no observations heading either.
  Observacao(1, "2026-01-01", "2026-01-31", "Não sai.");
  Exec("update CONTROLELIVROOBS set TIPOLIVRO = 22");
  EXPECT_TRUE(Imprimir()->Sections(13).empty());
}

TEST_P(ServicesTakenBookTest, IssuerModePrintsNameAndCnpjUnderEveryLine) {
  Periodos(1, 1);
  Entrada(1, "2026-01-05", 10, 1000, {{3, 1000, 5}});
  auto r = Imprimir({{"pImprimirDadosEmitente", "1"}, {"pListarRetidos", "1"}});
  EXPECT_EQ(r->Values(14, "etiDadosEmitente"), (Lista{"PRESTADOR DOIS LTDA", "CNPJ: 22222222000102"}));
  const auto drawn = r->Drawn();
  std::vector<int> ordem;
  for (const RecordedEvent& s : drawn)
    if (s.Number == 10 || s.Number == 14) ordem.push_back(s.Number);
  EXPECT_EQ(ordem, (std::vector<int>{10, 14, 14, 10}));
}

TEST_P(ServicesTakenBookTest, ObservationsOfTheBookTypeAfterEveryPeriodOnceALinePrinted) {
  Periodos(1, 2);
  Entrada(1, "2026-02-05", 10, 1000, {{3, 1000, 5}});
  Observacao(1, "2026-01-01", "2026-12-31", "Serviços tomados conferidos.");
  Observacao(2, "2026-01-01", "2026-12-31", "Do livro de serviços.");
  Exec("update CONTROLELIVROOBS set TIPOLIVRO = 22 where SEQ = 1");
  for (const char* modelo : {"0", "2"}) {
    auto r = Imprimir({{"pDataFinal", "28/02/2026"}, {"ReportFor", modelo}});
    // January printed no line: only February ends with them; only the book's own type.
    EXPECT_EQ(r->Values(13, "pTipoResumo"), (Lista{"O B S E R V A Ç Õ E S"})) << modelo;
    EXPECT_EQ(Conta(r->Textos(), "Serviços tomados conferidos."), 1u) << modelo;
    EXPECT_EQ(Conta(r->Textos(), "Do livro de serviços."), 0u) << modelo;
  }
}

// --- Parameters and periods ---

TEST_P(ServicesTakenBookTest, ListWithheldReadsEmptyAsZeroAndRefusesText) {
  Periodos(1, 1);
  Tomado(1, "2026-01-10", 20, "1", 400, 20, 1, 1933);
  // The instance keeps the plug-in loaded while the refusal below is caught.
  auto r = Imprimir({{"pListarRetidos", ""}});
  EXPECT_EQ(r->Linhas().size(), 2u);
  try {
    Imprimir({{"pListarRetidos", "sim"}});
    ADD_FAILURE() << "printed";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("pListarRetidos"), String::npos) << e.Message();
  }
}

TEST_P(ServicesTakenBookTest, PeriodEndNeverPastTheRangeAndTheActivityStartShows) {
  Exec("update ESTAB set DATAINICIOATIV = '2026-01-10'");
  Periodos(1, 1);
  Entrada(1, "2026-01-05", 10, 1000, {{3, 1000, 5}});
  auto r = Imprimir({{"pDataFinal", "20/01/2026"}});
  const auto cab = r->Sections(1).at(0);
  EXPECT_EQ(cab.Value("pDataPeriodoIni"), "10/01/2026");
  EXPECT_EQ(cab.Value("pDataPeriodoFim"), "20/01/2026");
  EXPECT_EQ(cab.Value("pAno"), "2026");
  // The lines still come from the whole period.
  EXPECT_EQ(r->Linhas().size(), 2u);
}

// --- Book run ---

TEST_P(ServicesTakenBookTest, ReservedBackPageAfterAnOddPageCountUnlessTheMonthBreaks) {
  Livro("FRENTEVERSO = '1'");
  Periodos(1, 3);
  for (int m = 1; m <= 3; ++m) Entrada(m, Dia(m, 5).c_str(), 10 + m, 1000, {{3, 1000, 5}});
  // Each period: the entries' page and the withheld list's: even, no reserved page.
  auto par = Imprimir({{"pDataFinal", "31/03/2026"}});
  EXPECT_EQ(Conta(par->Textos(), kEmBranco), 0u);
  // Only the entries: one page a period, each followed by the reserved one.
  auto impar = Imprimir({{"pDataFinal", "31/03/2026"}, {"pListarRetidos", "1"}});
  EXPECT_EQ(Conta(impar->Textos(), kEmBranco), 3u);
  // A book beginning in February: January's page ends its book instead.
  Livro("INCLIVROMES = ';2;'");
  auto quebra = Imprimir({{"pDataFinal", "31/03/2026"}, {"pListarRetidos", "1"}, {"pImprimirTermos", "1"}});
  EXPECT_EQ(Conta(quebra->Textos(), kEmBranco), 2u);
  const Lista termos = quebra->Terms();
  ASSERT_EQ(termos.size(), 4u);
  EXPECT_NE(termos[2].find("livro número 2."), String::npos) << termos[2];
}

TEST_P(ServicesTakenBookTest, MonthBreakBeforeTheListedMonthOnly) {
  struct Case {
    const char* meses;
    size_t termos;
  } cases[] = {{";2;", 4}, {";3;", 4}, {";1;", 2}, {";12;", 2}, {";2;3;", 6}};
  Periodos(1, 3);
  for (int m = 1; m <= 3; ++m) Entrada(m, Dia(m, 5).c_str(), 10 + m, 1000, {{3, 1000, 5}});
  for (const Case& c : cases) {
    Livro("INCLIVROMES = '" + String(c.meses) + "'");
    auto r = Imprimir({{"pDataFinal", "31/03/2026"}, {"pImprimirTermos", "1"}});
    EXPECT_EQ(r->Terms().size(), c.termos) << c.meses;
  }
}

TEST_P(ServicesTakenBookTest, TermsPerEstablishmentOnItsActivityClosedOnceAfterItsLastPage) {
  Estabelecimento(2, "2026-01-15");
  ControleLivro(22, 2);
  Periodos(1, 2);
  Periodos(1, 2, 2);
  Entrada(1, "2026-01-05", 10, 1000, {{3, 1000, 5}});
  Entrada(2, "2026-02-05", 11, 1000, {{3, 1000, 5}}, "99", 2);
  Observacao(1, "2026-01-01", "2026-12-31", "Observação do livro.");
  Exec("update CONTROLELIVROOBS set TIPOLIVRO = 22");
  auto r = Imprimir({{"pDataFinal", "28/02/2026"}, {"pImprimirTermos", "1"}});
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 4u);
  EXPECT_EQ(termos[0].find("15/01/2026"), String::npos) << termos[0];
  EXPECT_NE(termos[2].find("15/01/2026"), String::npos) << termos[2];
  // Nothing of the book between a closing term and the next opening; each closing after the book's last page.
  EXPECT_EQ(FechamentosSemPaginasDepois(r->rec, "ServicesTakenBook"), 2);
}

TEST_P(ServicesTakenBookTest, TheGraphicModelRulesEveryLineAndClosesItsPages) {
  Periodos(1, 1);
  Entrada(1, "2026-01-05", 10, 1000, {{3, 1000, 5}});
  auto r = Imprimir({{"ReportFor", "1"}}, "ServicesTakenBookGrafico.json");
  EXPECT_EQ(r->Sections(11).size(), 2u);  // after the line and after the total
  EXPECT_TRUE(r->Sections(15).empty());
  EXPECT_FALSE(r->Sections(17).empty());  // the page without movement of the withheld list
}

INSTANTIATE_TEST_SUITE_P(Backends, ServicesTakenBookTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
