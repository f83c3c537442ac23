// The IPI assessment book as the host runs it, on a fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the movement by CFOP on both paths of the IPI facade, the renumbered summary with its
// computed totals, the other debits and credits with the observations, terms, numbering and recording, and
// the shared IPI option object the book frees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"
#include "host/report/Ndialogs.h"
#include "host/report/PluginLoader.h"
#include "host/util/internal/TestDatabase.h"
#include "reports/assessment/common/testing/BookFixture.h"
#include "reports/registers/ipi/testing/IpiMovementFixture.h"

namespace {

using booktest::Values;

// Company 1, establishment 1 (SP) with its January movement (ipitest::kMovimentoJaneiro), and a filial that
// does not assess IPI. February has no document.
const char* const kFixture = R"(
insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  values (1, 'INDÚSTRIA EXEMPLO LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 1, 'INDÚSTRIA EXEMPLO - MATRIZ', 'MATRIZ', 2, '12345678000195', '123456789012', '2020-01-01', '2100-12-31', 'SP',
   1),
  (1, 2, 'INDÚSTRIA EXEMPLO - FILIAL', 'FILIAL', 2, '12345678000276', '123456789013', '2020-01-01', '2100-12-31', 'SP',
   1);
insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values
  (1, 1, '2020-01-01', 2, 1), (1, 2, '2020-01-01', 2, 0);
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 1, 10, '2026-01-01', '2026-01-31'), (1, 1, 10, '2026-02-01', '2026-02-28'),
  (1, 1, 1, '2025-12-01', '2025-12-31');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values
  (420, 'Por saídas para o mercado nacional', 7), (421, 'Outros débitos', 7), (422, '(-) Estorno de créditos', 7),
  (423, 'Total dos débitos', 7), (424, 'Por entradas do mercado nacional', 7),
  (425, 'Por entradas do mercado externo', 7), (426, 'Outros créditos', 7), (427, 'Total dos créditos', 7),
  (428, 'Saldo devedor', 7), (429, 'Saldo credor', 7), (8202, 'Estorno de débitos', 7),
  (8203, 'Saldo credor anterior', 7), (8219, 'Créditos por complemento', 7), (8302, 'Ressarcimento', 7),
  (8303, 'Débitos por complemento', 7), (560, 'Valor contábil por CFOP', 0);
)";

// The IPI assessment of January as stored: item 422 negative, 426 missing, the totals 423 and 427 wrong on
// purpose (the book computes them), and an item of another period and establishment.
const char* const kTotalIPI = R"(
insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 1, '2026-01-01', 420, 350), (1, 1, '2026-01-01', 421, 125), (1, 1, '2026-01-01', 422, -30),
  (1, 1, '2026-01-01', 8302, 20), (1, 1, '2026-01-01', 8303, 10), (1, 1, '2026-01-01', 423, 9999),
  (1, 1, '2026-01-01', 424, 165), (1, 1, '2026-01-01', 425, 50), (1, 1, '2026-01-01', 8202, 5),
  (1, 1, '2026-01-01', 8203, 7), (1, 1, '2026-01-01', 8219, 15), (1, 1, '2026-01-01', 427, 1),
  (1, 1, '2026-01-01', 428, 228), (1, 1, '2026-02-01', 420, 777), (1, 2, '2026-01-01', 420, 888);
)";

// Other debits and credits of January (and one of February), and the book's observations.
const char* const kOutras = R"(
insert into OUTRAOPERACAOFIS (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, OBSERVOUTRAOPERACAOFIS,
  VALOROUTRAOPERACAOFIS, TIPODOCUMENTO, NUMERODOCUMENTO) values
  (1, 1, 421, '2026-01-10', 1, 'Ajuste de alíquota', 60, null, null),
  (1, 1, 421, '2026-01-11', 1, null, 40, 1, 'PA-77'),
  (1, 1, 425, '2026-01-12', 1, 'Crédito na importação', 50, 0, null),
  (1, 1, 421, '2026-02-03', 1, null, 12.3456, null, null),
  (1, 2, 421, '2026-01-10', 1, 'Outro estabelecimento', 999, null, null);
insert into LCTOFISSAICOMPL (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, DATALCTOFIS, VALORCOMPL)
  values (1, 200, 421, 1, 1, '2026-01-15', 25);
insert into LCTOFISENTCOMPL (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, DATALCTOFIS, VALORCOMPL)
  values (1, 100, 8219, 1, 1, '2026-01-05', 15);
insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) values
  (1, 1, 5, 1, '2026-01-01', '2026-01-31', 'Observação do livro do IPI de janeiro.'),
  (1, 1, 6, 2, '2026-01-01', '2026-01-31', 'Observação do livro do ICMS.');
)";

using booktest::BookRun;

class IpiAssessmentBookTest : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    Nutil::SetUnattended(true);
    db->Conn().ExecScript(kFixture);
    db->Conn().ExecScript(ipitest::kMovimentoJaneiro);
  }
  std::unique_ptr<BookRun> Print(Values values, const String& layoutFile = "", int pageLines = 66) {
    auto r = std::make_unique<BookRun>("IpiAssessmentBook");
    if (values.empty()) values = {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}};
    booktest::Imprimir(*r, values, layoutFile, pageLines);
    return r;
  }
};

String Money(double v) { return FormatFloat("#,##0.00", v); }

// "origin code" -> the five printed amounts of the band.
using Bands = std::map<String, std::vector<String>>;

Bands BandsOf(const BookRun& r) {
  Bands out;
  String origem;
  for (const RecordedEvent& s : r.Drawn()) {
    if (s.Number == 9) origem = s.Value("pTipoMovimento");
    if (s.Number != 10 || s.Value("pCodigoCFOP").empty()) continue;
    const String key = origem + " " + s.Value("pCodigoCFOP") + " " + s.Value("etiDescrCFOP");
    out[key] = {s.Value("pValorContabil"), s.Value("pBaseCalculo"), s.Value("pValorImposto"), s.Value("pIsentas"),
                s.Value("pOutras")};
  }
  return out;
}

// The notes path (option 2) and the products path (option 1) print the same movement, the one the notes say.
TEST_P(IpiAssessmentBookTest, MovementIsTheSameByNotesAndByProduct) {
  const Bands esperado = {
      {"E N T R A D A S 1.101 Compra para industrialização", {"1.865,00", "1.500,00", "125,00", "200,00", "40,00"}},
      {"E N T R A D A S 1.102 Compra para comercialização", {"460,00", "400,00", "40,00", "0,00", "20,00"}},
      {"E N T R A D A S 1.556 Compra de material para uso ou consumo", {"80,00", "0,00", "0,00", "0,00", "80,00"}},
      {"E N T R A D A S *** Total No Estado", {"2.405,00", "1.900,00", "165,00", "200,00", "140,00"}},
      {"E N T R A D A S *** Total Geral", {"2.405,00", "1.900,00", "165,00", "200,00", "140,00"}},
      {"S A Í D A S 5.101 Venda de produção do estabelecimento", {"3.910,00", "3.500,00", "350,00", "0,00", "60,00"}},
      {"S A Í D A S *** Total No Estado", {"3.910,00", "3.500,00", "350,00", "0,00", "60,00"}},
      {"S A Í D A S *** Total Geral", {"3.910,00", "3.500,00", "350,00", "0,00", "60,00"}},
  };
  auto notas = Print({});
  EXPECT_EQ(BandsOf(*notas), esperado);

  db->Conn().ExecSQL("update OPCAOIPI set TIPOAPURACAO = 1 where CODIGOESTAB = 1");
  auto produtos = Print({});
  EXPECT_EQ(BandsOf(*produtos), esperado);

  // February has no document: both blocks are pages of a period without movement.
  auto fev = Print({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
  int semMovimento = 0;
  for (const RecordedEvent& s : fev->Sections(12))
    if (s.Value("etiTexto") == "P E R Í O D O    S E M    M O V I M E N T O") ++semMovimento;
  EXPECT_EQ(semMovimento, 2);
}

// The summary in ORDEM order, 423 and 427 computed from the lines above them, every amount signed.
TEST_P(IpiAssessmentBookTest, SummaryRenumberedWithComputedTotals) {
  db->Conn().ExecScript(kTotalIPI);
  for (const String& layout : {String(""), String("IpiAssessmentBookGrafico.json")}) {
    auto r =
        Print(layout.empty() ? Values{}
                             : Values{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"ReportFor", "1"}},
              layout);
    std::vector<std::pair<String, String>> linhas;
    std::vector<String> titulos;
    bool resumo = false;
    for (const RecordedEvent& s : r->Drawn()) {
      if (s.Number == 13) {
        resumo = s.Value("pTipoResumo") != "O B S E R V A Ç Õ E S";
        if (resumo) titulos.push_back(s.Value("pTipoResumo"));
      }
      if (s.Number == 14 && resumo) linhas.emplace_back(s.Value("etiResumoTexto"), s.Value("etiResumoValor"));
    }
    const std::vector<std::pair<String, String>> esperado = {
        {"Por saídas para o mercado nacional", "350,00"},
        {"Outros débitos", "125,00"},
        {"Estorno de créditos", "-30,00"},
        {"Ressarcimento", "20,00"},
        {"Débitos por complemento", "10,00"},
        {"Total dos débitos", Money(350 + 125 - 30 + 20 + 10)},
        {"Por entradas do mercado nacional", "165,00"},
        {"Por entradas do mercado externo", "50,00"},
        {"Outros créditos", "0,00"},
        {"Estorno de débitos", "5,00"},
        {"Saldo credor anterior", "7,00"},
        {"Créditos por complemento", "15,00"},
        {"Total dos créditos", Money(165 + 50 + 5 + 7 + 15)},
        {"Saldo devedor", "228,00"},
        {"Saldo credor", "0,00"},
    };
    EXPECT_EQ(linhas, esperado) << layout;
    EXPECT_EQ(titulos, (std::vector<String>{"D É B I T O   D O   I M P O S T O", "C R É D I T O   D O  I M P O S T O",
                                            "A P U R A Ç Ã O   D O S   S A L D O S"}));
  }
}

// Other debits and credits by group with their totals, then the observations of book type 5, in one frame;
// the line numbers run on into the next period; uncovered days are reported.
TEST_P(IpiAssessmentBookTest, OtherOperationsAndObservations) {
  db->Conn().ExecScript(kOutras);
  auto r = Print({{"pDataInicial", "01/12/2025"}, {"pDataFinal", "28/02/2026"}});
  std::vector<String> linhas;
  bool quadro = false;
  for (const RecordedEvent& s : r->Drawn()) {
    if (s.Number == 9) quadro = false;
    if (s.Number == 13) quadro = s.Value("pTipoResumo") == "O B S E R V A Ç Õ E S";
    if (s.Number == 13 && quadro) linhas.push_back("[" + s.Value("pTipoResumo") + "]");
    if (!quadro) continue;
    if (s.Number == 12) linhas.push_back("> " + s.Value("etiTexto"));
    if (s.Number == 14) linhas.push_back(s.Value("etiResumoTexto") + " = " + s.Value("etiResumoValor"));
    if (s.Number == 11) linhas.push_back("obs: " + s.Value("etiObservacao"));
  }
  const std::vector<String> esperado = {
      "[O B S E R V A Ç Õ E S]",
      "> IPI - Outros débitos",
      "10/01/2026 - 0001 - Ajuste de alíquota = 60,00",
      "11/01/2026 - 0002 -  Processo Administrativo  - PA-77 = 40,00",
      "15/01/2026 - 0003 - Outros débitos = 25,00",
      "Total = 125,00",
      "> IPI - Por entradas do mercado externo",
      "12/01/2026 - 0004 - Crédito na importação - Processo Judicial  = 50,00",
      "05/01/2026 - 0005 - Créditos por complemento = 15,00",
      "Total = 65,00",
      "obs: Observação do livro do IPI de janeiro.",
      // February: a debit only, so the credits' total is 0,00.
      "[O B S E R V A Ç Õ E S]",
      "> IPI - Outros débitos",
      "03/02/2026 - 0006 - Outros débitos = 12,35",
      "Total = 12,35",
      "Total = 0,00",
  };
  EXPECT_EQ(linhas, esperado);

  std::vector<String> avisos;
  for (const auto& m : r->rep.Messages())
    if (m.Text.find("apuração") != String::npos) avisos.push_back(m.Text);
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].find(" : Não foi efetuada a apuração do IPI no período (01/12/2025 a 31/12/2025)"), String::npos);
}

// Terms in two passes on book type 5, sheets numbered by the service, the periods recorded without a question.
TEST_P(IpiAssessmentBookTest, TermsNumberingAndRecordingOnBookType5) {
  db->Conn().ExecSQL(
      "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
      "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 5, '0', 0, 500, 'Folha', "
      "3, 41)");
  auto r = Print({{"pDataInicial", "01/01/2026"},
                  {"pDataFinal", "28/02/2026"},
                  {"pImprimirTermos", "1"},
                  {"pAtualizarControleLivro", "1"}});
  std::vector<String> folhas;
  for (const RecordedEvent& s : r->Sections(1)) {
    EXPECT_EQ(s.Value("pNumLivro"), "Livro: 0003");
    folhas.push_back(s.Value("pNumFolha"));
  }
  ASSERT_GE(folhas.size(), 6u);  // two periods of three blocks
  for (size_t i = 0; i < folhas.size(); ++i) EXPECT_EQ(folhas[i], "Folha: " + FormatFloat("0000", 41.0 + i));

  // The terms justify their text: compare with single blanks.
  std::vector<String> termos;
  for (const RecordedEvent& s : r->rec.Sections(-1)) {
    if (!s.Drawing || s.Owner != "OpeningClosingTerms" || s.Value("pTextoTermo").empty()) continue;
    String texto;
    for (char c : s.Value("pTextoTermo")) {
      const bool branco = c == ' ' || c == '\r' || c == '\n';
      if (!branco || (!texto.empty() && texto.back() != ' ')) texto += branco ? ' ' : c;
    }
    termos.push_back(texto);
  }
  ASSERT_EQ(termos.size(), 2u);  // opening and closing
  EXPECT_NE(termos[0].find("a partir de 01/01/2026"), String::npos) << termos[0];
  EXPECT_NE(termos[1].find("livro número 3"), String::npos) << termos[1];
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 5"), 2);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO <> 5"), 0);
  EXPECT_EQ(Scalar("select min(NUMPAGINAINICIAL) from CONTROLELIVROPERIODO"), 41);
}

// The book frees the shared IPI option object: the next ControleIPI makes a fresh one, and a second book
// in the same process reads the option anew.
TEST_P(IpiAssessmentBookTest, SharedIpiOptionIsFreedAndMadeAnew) {
  TnUtilIPI* antes = Nutilipi_u::ControleIPI();
  antes->SetCodigoEmpresa(99);
  auto notas = Print({});
  notas.reset();
  TnUtilIPI* depois = Nutilipi_u::ControleIPI();
  EXPECT_EQ(depois->CodigoEmpresa(), 0);
  EXPECT_EQ(depois->CodigoEstab(), 0);

  db->Conn().ExecSQL("update OPCAOIPI set TIPOAPURACAO = 1 where CODIGOESTAB = 1");
  auto produtos = Print({});
  EXPECT_FALSE(BandsOf(*produtos).empty());
  produtos.reset();
  EXPECT_EQ(Nutilipi_u::ControleIPI()->CodigoEmpresa(), 0);
  Nutilipi_u::ControleIPIDestroy();
}

INSTANTIATE_TEST_SUITE_P(Backends, IpiAssessmentBookTest, ::testing::Values("sqlite", "pg"), fixture::BackendName);

}  // namespace
