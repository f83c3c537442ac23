// The AP ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the dates refused first, the question and the modules of a print with terms, the period
// the declaration module finds without figures, the CFOP movement in both layout models, the quadros, the
// complementary information and the ST and DIFAL/FCP pages.
#include <functional>
#include <map>

#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/report/Ndialogs.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;
using booktest::Values;

// The creations of the AP declaration module, counted by a factory put in front of the registered one.
int gCriacoes = 0;
Nutilform::ModuleFactory gFabrica = nullptr;
TComponent* Contar(TComponent* owner) {
  ++gCriacoes;
  return gFabrica(owner);
}

// A recorder that keeps where each page header printed.
struct PosicaoRecorder : RecorderSink {
  void Section(const PrintedSection& s) override {
    RecorderSink::Section(s);
    if (s.Number == 1 && s.Owner.rfind("IcmsAssessmentBookAP", 0) == 0) Posicoes.push_back(s.Y);
  }
  std::vector<int> Posicoes;
};

class IcmsAssessmentBookAPTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookAPTest()
      : StateBookTest("IcmsAssessmentBookAP", {"AP", "Amapá", "RS", "Rio Grande do Sul", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL MACAPA", "MCP", "031234567", "3.1.1", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{16000, "Controle", nullptr},
               {16010, "Por saídas com débito do imposto", nullptr},
               {16040, "Por entradas com crédito do imposto", nullptr},
               {16045, "Outros créditos", nullptr},
               {16070, "Saldo devedor", nullptr},
               {16100, "ICMS normal", nullptr},
               {16104, "ICMS ST", nullptr},
               {1010, "ICMS retido", nullptr},
               {1100, "DIFAL devido", nullptr},
               {1110, "FCP devido", nullptr},
               {1120, "Base de trabalho", nullptr}});
    for (int mes : {1, 3}) Declaracao(mes);
  }
  // The declaration's items of a month: a control item, a debit, a credit and a balance, and one due item.
  void Declaracao(int mes) {
    for (const auto& [codigo, valor] :
         std::vector<std::pair<int, double>>{{16000, 999}, {16010, 340}, {16040, 170}, {16045, 5}, {16070, 165}})
      Total(mes, 0, codigo, valor);
    Total(mes, 1, 16100, 165, "ICMS do mês");
    Total(mes, 1, 16104, 12, "ICMS do mês");
  }
  std::unique_ptr<booktest::BookRun> Run(const Values& values, bool grafico = false, int linhas = 0) {
    auto r = std::make_unique<booktest::BookRun>(FBook);
    Values v = values;
    if (grafico) v.push_back({"ReportFor", "1"});
    booktest::Imprimir(*r, v, grafico ? "IcmsAssessmentBookAPGrafico.json" : "", linhas);
    return r;
  }
  static Lista Mensagens(const booktest::BookRun& r) {
    Lista out;
    for (const RunMessage& m : r.rep.Messages()) out.push_back(m.Text.substr(m.Text.find(" : ") + 3));
    return out;
  }
};

const String kNaoApurado = "Não foi efetuada a apuração dos impostos estaduais no período ";

// A date that is no date and an inverted range end the run before any question or section; equal dates reach the
// question.
// Unattended, a print that records asks nothing, runs over two passes and records its numbering.
TEST_P(IcmsAssessmentBookAPTest, DatesQuestionAndRecording) {
  const bool semUsuario = Nutil::EhCloud();
  DialogService::Instance().SetMode(DialogMode::Scripted);
  DialogService::Instance().QueueAnswers({"Não"});
  Nutil::SetUnattended(false);
  const struct {
    const char *Ini, *Fim, *Mensagem;
  } casos[] = {{"32/01/2026", "31/01/2026", "Data inicial inválida!"},
               {"01/01/2026", "janeiro", "Data Final inválida!"},
               {"01/02/2026", "31/01/2026", "A Data Final deve ser maior que a Data Inicial"},
               {"01/01/2026", "01/01/2026", nullptr}};
  for (const auto& c : casos) {
    std::unique_ptr<booktest::BookRun> r;
    try {
      r = Run(Periodo(c.Ini, c.Fim, {{"pAtualizarControleLivro", "1"}}));
      EXPECT_EQ(c.Mensagem, nullptr) << c.Ini << " " << c.Fim;
    } catch (const Exception& e) {
      ASSERT_NE(c.Mensagem, nullptr) << e.Message();
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
  }
  EXPECT_EQ(DialogService::Instance().Asked().size(), 1u);  // the equal dates, someone at the terminal
  DialogService::Instance().Reset();

  Nutil::SetUnattended(true);
  auto r = Run(Periodo("01/01/2026", "31/03/2026", {{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  Nutil::SetUnattended(semUsuario);
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(r->rec.LastPass(), 2);
  EXPECT_EQ(r->Terms().size(), 2u);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 2);
}

// The modules and the terms of a two-pass print are made in the first pass and used again in the drawing pass.
TEST_P(IcmsAssessmentBookAPTest, ModulesMadeOnceForBothPasses) {
  gCriacoes = 0;
  gFabrica = Nutilform::SubstituirModulo("TnFisDPGerarDIAP", &Contar);
  auto r = Run(Periodo("01/01/2026", "31/03/2026", {{"pImprimirTermos", "1"}}));
  Nutilform::SubstituirModulo("TnFisDPGerarDIAP", gFabrica);
  EXPECT_EQ(r->rec.LastPass(), 2);
  EXPECT_EQ(gCriacoes, 1);
  EXPECT_FALSE(r->Sections(13).empty());
}

// February, assessed but without the declaration's figures, is warned with its own dates and passed over without a
// page of its own: March's movement starts on the page after January's last. The days of the range before the first
// period and after the last are warned too.
TEST_P(IcmsAssessmentBookAPTest, PeriodWithoutDeclarationAndTheUncoveredDays) {
  Saida(1, "2026-01-20", 1000);
  Saida(2, "2026-02-20", 1000);
  Saida(3, "2026-03-20", 1000);
  auto r = Run(Periodo("01/12/2025", "30/04/2026"));
  EXPECT_EQ(Mensagens(*r), (Lista{kNaoApurado + "(01/12/2025 a 31/12/2025)", kNaoApurado + "(01/02/2026 a 28/02/2026)",
                                  kNaoApurado + "(01/04/2026 a 30/04/2026)"}));
  // The same pages as a print in which February was never assessed.
  auto paginas = [](const booktest::BookRun& run) {
    Lista out;
    for (const auto& [pagina, s] : run.Paginado()) out.push_back(IntToStr(pagina) + ":" + IntToStr(s.Number));
    return out;
  };
  const Lista comFevereiro = paginas(*r);
  db->Exec("delete from PERIODOAPURADOFIS where DATAINICIAL = '2026-02-01'");
  EXPECT_EQ(paginas(*Run(Periodo("01/12/2025", "30/04/2026"))), comFevereiro);
}

// The text model starts every page at print position 144; the graphic model at the top margin.
TEST_P(IcmsAssessmentBookAPTest, TextModelPrintPosition) {
  for (int i = 0; i < 60; ++i) Saida(100 + i, "2026-01-20", 10 + i, 5101 + i);
  for (const bool grafico : {false, true}) {
    booktest::PluginRun<PosicaoRecorder> r(FBook);
    Values v = booktest::Jan({{"pImprimirMovimento", "1"}});
    if (grafico) v.push_back({"ReportFor", "1"});
    booktest::Imprimir(r, v, grafico ? "IcmsAssessmentBookAPGrafico.json" : "", 30);
    ASSERT_GE(r.rec.Posicoes.size(), 2u) << grafico;
    for (int y : r.rec.Posicoes) {
      if (grafico)
        EXPECT_LT(y, 144);
      else
        EXPECT_EQ(y, 144);
    }
  }
}

// The CFOP movement in both models, one case a row: its lines (code|description|account|accounting value) and
// sections.
TEST_P(IcmsAssessmentBookAPTest, CfopMovementInBothModels) {
  db->Exec(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, 1, "
      "5405, 'Venda de mercadoria sujeita ao regime de substituição', 0, null), (1, 1, 2102, 'Compra de outro estado', "
      "0, '1.1.5')");
  struct Caso {
    const char* Nome;
    std::function<void()> Dados;
    Values Extra;
    Lista Linhas;  // the same in both models
  } casos[] = {
      {"consecutive rows of one code make one line, the account as a number",
       [&] {
         Saida(1, "2026-01-10", 1000);
         Saida(2, "2026-01-11", 500);
         db->Exec("update LCTOFISSAICFOP set ALIQIMPOSTO = 12 where CHAVELCTOFISSAI = 2");
         Saida(3, "2026-01-12", 200, 5405);
       },
       {},
       {"5102|Venda de mercadoria|311|1.500,00", "5405|Venda de mercadoria sujeita ao regime||",
        "|de substituição||200,00", "***|Total No Estado||1.700,00", "|||", "***|Total Geral Saídas||1.700,00"}},
      {"a group summing to zero or less prints no subtotal",
       [&] {
         Entrada(1, "2026-01-10", 800);
         Entrada(2, "2026-01-11", -900, 0, 0, 2102);
       },
       {},
       {"1102|Compra para comercialização|114|800,00", "***|Total No Estado||800,00", "|||",
        "2102|Compra de outro estado|115|-900,00"}},
  };
  for (const Caso& c : casos) {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI"})
      db->Exec(String("delete from ") + t);
    c.Dados();
    for (const bool grafico : {false, true}) {
      auto r = Run(booktest::Jan(c.Extra), grafico);
      Lista linhas;
      for (const RecordedEvent& s : r->Sections(grafico ? 9 : 10))
        linhas.push_back(s.Value("pCodigoCFOP") + "|" + s.Value("etiDescrCFOP") + "|" + s.Value("pContaCtb") + "|" +
                         s.Value("pValorContabil"));
      EXPECT_EQ(linhas, c.Linhas) << c.Nome << (grafico ? " graphic" : " text");
    }
  }
}

// The pages of the movement: the graphic model's band check repeats the heading on a new page, the text model
// repeats nothing; a period without movement has its page with its diagonal (23 lines before the centre line in
// the graphic model, 20 in the text model), one per side with separate pages.
TEST_P(IcmsAssessmentBookAPTest, MovementPagesInBothModels) {
  for (int i = 0; i < 40; ++i) Saida(100 + i, "2026-01-20", 10 + i, 5101 + i);
  for (const bool grafico : {false, true}) {
    auto r = Run(booktest::Jan(), grafico, 30);
    const int cabecalho = grafico ? 8 : 9;
    std::map<int, int> cabecalhos;
    for (const auto& [pagina, s] : r->Paginado())
      if (s.Number == cabecalho) ++cabecalhos[pagina];
    if (grafico)
      EXPECT_GE(cabecalhos.size(), 2u);
    else
      EXPECT_EQ(cabecalhos.size(), 1u);
  }
  db->Exec("delete from LCTOFISSAICFOP");
  const struct {
    const char* Movimento;
    Lista Titulos;
  } modos[] = {{"1", {"E N T R A D A S", "S A Í D A S"}}, {"2", {"E N T R A D A S / S A Í D A S"}}};
  for (const auto& m : modos)
    for (const bool grafico : {false, true}) {
      auto r = Run(booktest::Jan({{"pImprimirMovimento", m.Movimento}}), grafico);
      EXPECT_EQ(r->Values(8, grafico ? "pTipoMovimento" : "pTitulo"), m.Titulos) << grafico;
      const Lista linhas = r->Values(grafico ? 17 : 24, "etiTexto");
      const auto centro = std::find(linhas.begin(), linhas.end(), "P E R Í O D O    S E M    M O V I M E N T O");
      ASSERT_NE(centro, linhas.end());
      EXPECT_EQ(std::count_if(linhas.begin(), centro, [](const String& s) { return s.find("**") != String::npos; }),
                grafico ? 23 : 20);
    }
}

// The quadros of types 2, 3 and 4 titled in the order of their rows, type 1 never printed, the type in
// "pAuxiliar"; the complementary information; the ST titles of AP and of other states, with and without a name in
// ESTADO; the DIFAL/FCP lines numbered without gaps.
TEST_P(IcmsAssessmentBookAPTest, QuadrosComplementaryInformationAndST) {
  Saida(1, "2026-01-20", 1000);
  db->Exec(
      "insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'AP', 1010, 7), (1, 1, '2026-01-01', 'RS', 1010, 8), "
      "(1, 1, '2026-01-01', 'MG', 1010, 9)");
  db->Exec(
      "insert into TOTALDIFALFCP values (1, 1, '2026-01-01', '2026-01-31', 'RS', 1100, 3), (1, 1, '2026-01-01', "
      "'2026-01-31', 'RS', 1110, 2), (1, 1, '2026-01-01', '2026-01-31', 'RS', 1120, 1)");
  for (const bool grafico : {false, true}) {
    auto r = Run(booktest::Jan(), grafico);
    const int titulo = grafico ? 10 : 13, linha = grafico ? 11 : 14, info = grafico ? 16 : 21;
    Lista quadros;
    for (const RecordedEvent& s : r->Drawn()) {
      if (s.Number == titulo) quadros.push_back(s.Value("pTipoResumo"));
      if (s.Number == linha && !s.Value("pTexto").empty())
        quadros.push_back(s.Value("pTexto") + "|" + s.Value("pAuxiliar") + "|" + s.Value("pValor"));
    }
    EXPECT_EQ(quadros,
              (Lista{"D É B I T O  D O  I M P O S T O", "Por saídas com débito do imposto|2|340,00",
                     "C R É D I T O  D O  I M P O S T O", "Por entradas com crédito do imposto|3|170,00",
                     "Outros créditos|3|5,00", "A P U R A Ç Ã O  D O S  S A L D O S", "Saldo devedor|4|165,00",
                     "I C M S  -  S U B S T I T U I Ç Ã O   T R I B U T Á R I A   N O   E S T A D O",
                     "01 - ICMS retido||7,00",
                     "I C M S  -   S U B S T I T U I Ç Ã O   T R I B U T Á R I A   O U T R O S   E S T A D O S",
                     "01 - ICMS retido||9,00",
                     "I C M S  -   S U B S T I T U I Ç Ã O   T R I B U T Á R I A   O U T R O S   E S T A D O S  -  "
                     "Rio Grande do Sul",
                     "01 - ICMS retido||8,00",
                     "I C M S  -   D I F A L / F C P   O U T R O S   E S T A D O S  -  Rio Grande do Sul",
                     "01 - DIFAL devido||3,00", "02 - FCP devido||2,00"}))
        << grafico;
    EXPECT_EQ(r->Sections(grafico ? 15 : 20).size(), 1u);
    EXPECT_EQ(r->Values(info, "pDetalhamento"), Lista{"ICMS do mês"});
    EXPECT_EQ(r->Values(info, "pNormal"), Lista{"165,00"});
    EXPECT_EQ(r->Values(info, "pSubsTribut"), Lista{"12,00"});
    EXPECT_EQ(r->Values(info, "pImportacao"), Lista{"0,00"});
  }
}

TEST(IcmsAssessmentBookAPPanel, VersionAndNoStateParameter) {
  booktest::Painel painel("IcmsAssessmentBookAP");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.0.0.0]");
  EXPECT_EQ(painel.rep.GetParams()->ParamUnCheck("pEstado"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookAPTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
