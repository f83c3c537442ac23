// The PA ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): quadro 11 one line per row in each movement mode, quadros 18 to 20 with the other
// operations of the period, the wrapped lines, annex III, and the dates and numbering of a print with terms.
#include <functional>
#include <map>

#include "host/data/Nutil.h"
#include "host/report/Ndialogs.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;
using booktest::Values;

class IcmsAssessmentBookPATest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookPATest()
      : StateBookTest("IcmsAssessmentBookPA", {"PA", "Pará", "RS", "Rio Grande do Sul", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL BELEM", "BEL", "151234567", "3.1.1", 17}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{4300, "Débito pelas saídas", nullptr},
               {4340, "Estorno de créditos", "2"},
               {4345, "Outro item facultativo", "2"},
               {4371, "Crédito pelas entradas", nullptr},
               {4460, "Saldo devedor", nullptr},
               {4495, "Saldo credor a transportar", nullptr},
               {4500, "ICMS normal", nullptr}});
  }
  std::unique_ptr<booktest::BookRun> Run(const Values& values, bool grafico = false) {
    auto r = std::make_unique<booktest::BookRun>(FBook);
    Values v = values;
    if (grafico) v.push_back({"ReportFor", "1"});
    booktest::Imprimir(*r, v, grafico ? "IcmsAssessmentBookPAGrafico.json" : "");
    return r;
  }
  void Outra(const char* data, int seq, int codigo, double valor, const char* obs) {
    db->Exec(String("insert into OUTRAOPERACAOICMSPA (CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, SEQ, "
                    "CODIGOOPERACAOFIS, VALOROUTRAOPERACAOFIS, OBSERVOUTRAOPERACAOFIS) values (1, 1, '") +
             data + "', " + IntToStr(seq) + ", " + IntToStr(codigo) + ", " + Numero(valor) + ", '" + obs + "')");
  }
};

// Quadro 11, one line per row (the same CFOP at two rates is two lines), by movement mode: the pages without
// movement of an empty side, and the line saying which side has none when both share their pages.
TEST_P(IcmsAssessmentBookPATest, Quadro11ByMovementMode) {
  Total(1, 0, 4300, 10);
  Saida(1, "2026-01-10", 1000);
  Saida(2, "2026-01-11", 500);
  db->Exec("update LCTOFISSAICFOP set ALIQIMPOSTO = 12 where CHAVELCTOFISSAI = 2");
  const struct {
    const char* Movimento;
    Lista Texto;  // the text model's sections 9 (headings), 10 (lines), 17 (the lines without movement)
  } modos[] = {
      {"1",
       {"9:E N T R A D A S", "9:S A Í D A S", "10:5102|500,00", "10:5102|1.000,00", "10:***|1.500,00", "10:|",
        "10:***|1.500,00"}},
      {"2",
       {"9:E N T R A D A S / S A Í D A S", "10:5102|500,00", "10:5102|1.000,00", "10:***|1.500,00", "10:|",
        "10:***|1.500,00", "17:Entradas Sem Movimento"}},
  };
  for (const auto& m : modos) {
    auto r = Run(booktest::Jan({{"pImprimirMovimento", m.Movimento}}));
    Lista texto;
    for (const RecordedEvent& s : r->Drawn()) {
      if (s.Number == 8) texto.push_back("9:" + s.Value("pTitulo"));
      if (s.Number == 9) texto.push_back("9:" + s.Value("pTipoMovimento"));
      if (s.Number == 10) texto.push_back("10:" + s.Value("pCodigoCFOP") + "|" + s.Value("pValorContabil"));
      if (s.Number == 17 && !s.Value("etiLinhaTexto").empty()) texto.push_back("17:" + s.Value("etiLinhaTexto"));
    }
    EXPECT_EQ(texto, m.Texto) << m.Movimento;
  }
}

// Quadros 18 to 20 with the period's other operations: 4330 in 18, 4400 in 19, 4470 in 20, 4370 and 4457 nowhere;
// their amounts in "pValor1", their text indented; an optional line of zero left out; a description of 26
// characters wrapped with its values on the first line. Quadro 18 begins a page, 19 follows on it. Annex III is
// dated at the end of the period's month. The rows added in January are gone from February's quadros; in March
// quadro 18 prints with its added row only.
TEST_P(IcmsAssessmentBookPATest, QuadrosWithTheOtherOperations) {
  for (int mes : {1, 2}) {
    Total(mes, 0, 4300, 340);
    Total(mes, 0, 4340, 0);
    Total(mes, 0, 4345, 3);
    Total(mes, 0, 4371, 170);
    Total(mes, 0, 4460, 170);
    Total(mes, 0, 4495, 0);
    Total(mes, 0, 4500, 170, "1113");
  }
  Total(3, 0, 4371, 10);
  Outra("2026-01-10", 1, 4330, 11, "Estorno");
  Outra("2026-01-10", 2, 4400, 12, "Crédito presumido");
  Outra("2026-01-10", 3, 4470, 13, "Incentivo");
  Outra("2026-01-10", 4, 4370, 14, "Sem quadro");
  Outra("2026-01-10", 5, 4457, 15, "Sem quadro");
  Outra("2026-03-10", 1, 4330, 16, "Estorno de março");
  for (const bool grafico : {false, true}) {
    auto r = Run(Periodo("01/01/2026", "31/03/2026"), grafico);
    const int titulo = grafico ? 10 : 13, linha = grafico ? 11 : 14;
    Lista quadros;
    String periodo;
    // January: the page of its page without movement, of its debit and of its credit quadro.
    std::map<String, int> paginas;
    for (const auto& [pagina, s] : r->Paginado()) {
      if (s.Number == 1 && s.Value("pDataPeriodoIni") != periodo) {
        periodo = s.Value("pDataPeriodoIni");
        quadros.push_back("@" + periodo);
      }
      if (periodo == "01/01/2026" && s.Number == 8) paginas["sem movimento"] = pagina;
      if (s.Number == titulo) {
        quadros.push_back(s.Value("pTipoResumo"));
        if (periodo == "01/01/2026") paginas[s.Value("pTipoResumo")] = pagina;
      }
      if (s.Number == linha && !s.Value("pTexto").empty())
        quadros.push_back(s.Value("pTexto") + "|" + s.Value("pAuxiliar") + "|" + s.Value("pValor") + "|" +
                          s.Value("pValor1"));
    }
    EXPECT_EQ(paginas["DÉBITO DO IMPOSTO"], paginas["sem movimento"] + 1) << grafico;
    EXPECT_EQ(paginas["CRÉDITO DO IMPOSTO"], paginas["DÉBITO DO IMPOSTO"]) << grafico;
    EXPECT_EQ(quadros, (Lista{"@01/01/2026",
                              "DÉBITO DO IMPOSTO",
                              "Débito pelas saídas|1|340,00|",
                              "    Estorno|10||11,00",
                              "Outro item facultativo|2|3,00|",
                              "CRÉDITO DO IMPOSTO",
                              "Crédito pelas entradas|1|170,00|",
                              "    Crédito presumido|10||12,00",
                              "APURAÇÃO DOS SALDOS",
                              "Saldo devedor|1|170,00|",
                              "    Incentivo|10||13,00",
                              "Saldo credor a|1|0,00|",
                              "transportar|||",
                              "@01/02/2026",
                              "DÉBITO DO IMPOSTO",
                              "Débito pelas saídas|1|340,00|",
                              "Outro item facultativo|2|3,00|",
                              "CRÉDITO DO IMPOSTO",
                              "Crédito pelas entradas|1|170,00|",
                              "APURAÇÃO DOS SALDOS",
                              "Saldo devedor|1|170,00|",
                              "Saldo credor a|1|0,00|",
                              "transportar|||",
                              "@01/03/2026",
                              "DÉBITO DO IMPOSTO",
                              "    Estorno de março|10||16,00",
                              "CRÉDITO DO IMPOSTO",
                              "Crédito pelas entradas|1|10,00|"}))
        << grafico;
    EXPECT_EQ(r->Values(grafico ? 16 : 21, "pData"), (Lista{"31/01/2026", "28/02/2026"}));
    EXPECT_EQ(r->Values(grafico ? 16 : 21, "pNumero"), (Lista{"1113 - ICMS normal", "1113 - ICMS normal"}));
  }
}

// Graphic model: when a subtotal no longer leaves room for its probe, the page ends under an empty quadro line, not
// under the last quadro line of the period before; no blank line then precedes the grand total.
TEST_P(IcmsAssessmentBookPATest, BandCheckOfTheGraphicModel) {
  Total(1, 0, 4300, 10);
  Total(2, 0, 4300, 20);
  for (int i = 0; i < 30; ++i) Saida(100 + i, "2026-02-10", 10 + i, 5101 + i);
  bool paginaTerminada = false;
  for (int linhas = 40; linhas <= 60; ++linhas) {
    auto r = std::make_unique<booktest::BookRun>(FBook);
    booktest::Imprimir(*r, Periodo("01/01/2026", "28/02/2026", {{"ReportFor", "1"}}),
                       "IcmsAssessmentBookPAGrafico.json", linhas);
    String periodo;
    bool movimento = false;
    for (const RecordedEvent& s : r->Drawn()) {
      if (s.Number == 1) periodo = s.Value("pDataPeriodoIni");
      if (periodo != "01/02/2026") continue;
      if (s.Number == 9) movimento = true;
      if (s.Number == 10) movimento = false;
      if (movimento && s.Number == 11) {
        paginaTerminada = true;
        EXPECT_EQ(s.Value("pTexto") + s.Value("pValor"), "") << linhas;
      }
    }
  }
  EXPECT_TRUE(paginaTerminada);
}

// The range is checked before the numbering question and a date that is no date is refused; with terms the book
// prints over two passes and records its numbering.
TEST_P(IcmsAssessmentBookPATest, DatesFirstAndTheNumberingOfAPrintWithTerms) {
  Total(1, 0, 4300, 10);
  DialogService::Instance().SetMode(DialogMode::Scripted);
  const struct {
    const char *Ini, *Fim, *Mensagem;
  } casos[] = {{"01/02/2026", "31/01/2026", "A data inicial deve ser menor que a data final!"},
               {"xx/01/2026", "31/01/2026", "Data inicial inválida!"},
               {"01/01/2026", "31/02/2026", "Data Final inválida!"}};
  for (const auto& c : casos) {
    auto r = std::make_unique<booktest::BookRun>(FBook);
    try {
      booktest::Imprimir(*r, Periodo(c.Ini, c.Fim, {{"pAtualizarControleLivro", "1"}}));
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
    EXPECT_TRUE(r->rec.Sections(0).empty());
  }
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  DialogService::Instance().Reset();

  const bool semUsuario = Nutil::EhCloud();
  Nutil::SetUnattended(true);
  auto r = Run(Periodo("01/01/2026", "31/01/2026", {{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  Nutil::SetUnattended(semUsuario);
  EXPECT_EQ(r->rec.LastPass(), 2);
  EXPECT_EQ(r->Terms().size(), 2u);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 1);
}

TEST(IcmsAssessmentBookPAPanel, VersionAndNoStateParameter) {
  booktest::Painel painel("IcmsAssessmentBookPA");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.0.0.0]");
  EXPECT_EQ(painel.rep.GetParams()->ParamUnCheck("pEstado"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookPATest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
