// fisrep end to end: the built runner on a demo database, and every kind of bad input giving one clear
// line, exit code 2 and no output file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "db/testing/DemoDatabase.h"
#include "host/data/Connection.h"
#include "host/report/Layout.h"
#include "host/rtl/Classes.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int Code = -1;
  String Out, Err;
};

String Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

String Quote(const String& s) { return "'" + StringReplace(s, "'", "'\\''", rfReplaceAll) + "'"; }

class Runner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("fisrep-runner-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    db = dir / "demo.db";
    const String demo = fisdb::testing::CachedDemo("sqlite");
    if (!demo.empty()) {
      fs::copy_file(demo, db);
      return;
    }
    Result r = Fisrep("init-demo " + Quote(db.string()));
    ASSERT_EQ(r.Code, 0) << r.Err;
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  static Result Fisrep(const String& args, const String& pluginPath = FISREP_TEST_PLUGIN_PATH, const String& env = "") {
    fs::path out = dir / "stdout", err = dir / "stderr";
    String cmd = env + " FISREP_PLUGIN_PATH=" + Quote(pluginPath) + " " + Quote(FISREP_BIN) + " " + args + " >" +
                 Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
    int status = std::system(cmd.c_str());
    Result r;
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = Slurp(out);
    r.Err = Slurp(err);
    return r;
  }

  static inline fs::path dir, db;
};

TEST_F(Runner, PrintsTheSampleReportOnTheDemoDatabase) {
  fs::path out = dir / "sample.txt";
  Result r = Fisrep("run SampleReport --db " + Quote(db.string()) +
                    " -p pDataInicial=01/01/2026 -p pDataFinal=31/01/2026 -o " + Quote(out.string()));
  ASSERT_EQ(r.Code, 0) << r.Err;
  String text = Slurp(out);
  EXPECT_NE(text.find("APURAÇÃO DAS ENTRADAS POR ESTABELECIMENTO"), String::npos);
  EXPECT_NE(text.find("Período: 01/01/2026 a 31/01/2026"), String::npos);
  EXPECT_NE(text.find('\f'), String::npos) << "more than one page";
  EXPECT_NE(text.find("Total geral"), String::npos);
  // The message list comes on stderr at the end.
  EXPECT_NE(r.Err.find("lançamentos no período."), String::npos) << r.Err;
  // No temporary file is left beside the output.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().rfind(".sample", 0), String::npos);
}

// "-p ReportFor=1" prints through the report's graphic layout; a model neither layout offers is refused.
TEST_F(Runner, ReportForOnePicksTheGraphicLayout) {
  fs::path out = dir / "grafico.txt";
  const String run = "run SampleReport --db " + Quote(db.string()) + " -o " + Quote(out.string());
  Result r = Fisrep(run + " -p ReportFor=1");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(Slurp(out).find("APURAÇÃO DAS ENTRADAS - MODELO GRÁFICO"), String::npos);
  r = Fisrep(run + " -p ReportFor=0");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(Slurp(out).find("APURAÇÃO DAS ENTRADAS POR ESTABELECIMENTO"), String::npos);
  r = Fisrep(run + " -p ReportFor=7");
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Err.find("parameter ReportFor: \"7\" is not one of its choices"), String::npos) << r.Err;
  Result params = Fisrep("params SampleReport");
  EXPECT_NE(params.Out.find("1  Gráfico  (layout SampleReportGrafico.json)"), String::npos) << params.Out;
}

// A report with a layout per value of a list parameter (the option list, one per tax kind) prints through the
// layout of the value given; a value the panel does not offer names no file.
TEST_F(Runner, AListValuePicksItsOwnLayout) {
  fs::path out = dir / "opcoes.txt";
  const String run =
      "run TaxOptionList --db " + Quote(db.string()) + " -p pDataBase=31/03/2026 -o " + Quote(out.string());
  Result r = Fisrep(run + " -p pTipoImposto=33");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(Slurp(out).find("RELAÇÃO DE OPÇÕES - SIMPLES NACIONAL"), String::npos);
  r = Fisrep(run + " -p pTipoImposto=34");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(Slurp(out).find("RELAÇÃO DE OPÇÕES - LALUR"), String::npos);
  r = Fisrep(run);
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Tipo imposto não informado internamente."), String::npos) << r.Err;
  r = Fisrep(run + " -p pTipoImposto=../../etc");
  EXPECT_EQ(r.Code, 2) << r.Err;
}

// "--layout" prints through a layout beside the report's own, named by its file; no other file is reached.
TEST_F(Runner, LayoutNamesASiblingLayout) {
  fs::path out = dir / "irmao.txt";
  const String run = "run SampleReport --db " + Quote(db.string()) + " -o " + Quote(out.string());
  for (const char* name : {"SampleReportGrafico", "SampleReportGrafico.json"}) {
    Result r = Fisrep(run + " --layout " + name);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(Slurp(out).find("APURAÇÃO DAS ENTRADAS - MODELO GRÁFICO"), String::npos) << name;
  }
  for (const char* name : {"Grafico", "SampleReport", "../plugins/EntryBook", "TermsProbe", "/etc/passwd"}) {
    Result r = Fisrep(run + " --layout " + Quote(name));
    EXPECT_EQ(r.Code, 2) << name;
    EXPECT_NE(
        r.Err.find("report SampleReport has no layout \"" + String(name) + "\" (its layouts: SampleReportGrafico)"),
        String::npos)
        << r.Err;
  }
  Result params = Fisrep("params SampleReport --layout SampleReportGrafico");
  ASSERT_EQ(params.Code, 0) << params.Err;
  EXPECT_NE(params.Out.find("(layout SampleReportGrafico.json)"), String::npos) << params.Out;
  EXPECT_NE(params.Out.find("layouts (--layout): SampleReportGrafico"), String::npos) << params.Out;
}

TEST_F(Runner, ListParamsAndHelp) {
  Result list = Fisrep("list");
  ASSERT_EQ(list.Code, 0) << list.Err;
  EXPECT_NE(list.Out.find("SampleReport  [versao: 1.0.0.0]  Relatório de exemplo"), String::npos) << list.Out;
  Result params = Fisrep("params SampleReport");
  ASSERT_EQ(params.Code, 0) << params.Err;
  EXPECT_NE(params.Out.find("pDataInicial (date, required)  Data inicial  = 01/01/2026"), String::npos) << params.Out;
  EXPECT_NE(params.Out.find("N  Nota fiscal"), String::npos) << params.Out;
  Result help = Fisrep("--help");
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("init-demo"), String::npos);
}

TEST_F(Runner, EstablishmentRangeFiltersTheMainDataSet) {
  fs::path out = dir / "estab2.txt";
  Result r = Fisrep("run SampleReport --db " + Quote(db.string()) + " -p pCodigoEstab=2-2 -o " + Quote(out.string()));
  ASSERT_EQ(r.Code, 0) << r.Err;
  String text = Slurp(out);
  EXPECT_NE(text.find("\n2      "), String::npos);
  EXPECT_EQ(text.find("\n1      "), String::npos);
}

TEST_F(Runner, PrintsACleanPdf) {
  fs::path out = dir / "sample.pdf";
  Result r = Fisrep("run SampleReport --db " + Quote(db.string()) + " -o " + Quote(out.string()));
  ASSERT_EQ(r.Code, 0) << r.Err;
  String check = "qpdf --check " + Quote(out.string()) + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0);
  fs::path text = dir / "sample-pdf.txt";
  String extract = "pdftotext -layout " + Quote(out.string()) + " " + Quote(text.string());
  ASSERT_EQ(std::system(extract.c_str()), 0);
  String content = Slurp(text);
  EXPECT_NE(content.find("APURAÇÃO DAS ENTRADAS"), String::npos) << content.substr(0, 400);
  EXPECT_NE(content.find("Não inclui documentos cancelados."), String::npos);
  EXPECT_NE(content.find('\f'), String::npos);
}

TEST_F(Runner, PanelRulesShowInParams) {
  Result on = Fisrep("params SampleReport");
  EXPECT_NE(on.Out.find("pOrdem (list)"), String::npos) << on.Out;
  Result off = Fisrep("params SampleReport -p pDetalhar=0");
  ASSERT_EQ(off.Code, 0) << off.Err;
  EXPECT_NE(off.Out.find("pOrdem (list, disabled)"), String::npos) << off.Out;
  EXPECT_NE(off.Out.find("pDetalhar (flag)  Detalhar lançamentos  = 0"), String::npos) << off.Out;
}

TEST_F(Runner, DialogsNeverBlockAndScriptedAnswersCount) {
  fs::path out = dir / "dialog.txt";
  const String base = "run SampleReport --db " + Quote(db.string()) + " -p pConfirmar=1 -o " + Quote(out.string());
  Result unattended = Fisrep(base + " --unattended");
  ASSERT_EQ(unattended.Code, 0) << unattended.Err;
  EXPECT_NE(unattended.Err.find("Diálogo respondido automaticamente: Deseja realmente imprimir o relatório? -> Sim"),
            String::npos)
      << unattended.Err;
  EXPECT_NE(Slurp(out).find("Total geral"), String::npos);
  fs::remove(out);

  Result no = Fisrep(base + " --answer nao");
  ASSERT_EQ(no.Code, 0) << no.Err;
  EXPECT_NE(no.Err.find("A impressão foi cancelada pelo usuário."), String::npos) << no.Err;
  EXPECT_EQ(no.Err.find("automaticamente"), String::npos);
  EXPECT_EQ(Slurp(out), "");
}

TEST_F(Runner, AReportFailureExitsOneWithItsMessageAndNoOutput) {
  fs::path out = dir / "failed.txt";
  Result r = Fisrep("run SampleReport --db " + Quote(db.string()) + " -p " + Quote("pFailWith=Falha simulada") +
                    " -o " + Quote(out.string()));
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Falha simulada"), String::npos) << r.Err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Runner, StoppingTheRunLeavesNoOutput) {
  fs::path out = dir / "stopped.txt";
  Result r = Fisrep("run SampleReport --db " + Quote(db.string()) + " --cancel-after 1 -o " + Quote(out.string()));
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Impressão interrompida pelo usuário."), String::npos) << r.Err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Runner, BadInputGivesOneLineExitTwoAndNoOutput) {
  // A plug-in folder whose layout is malformed JSON.
  fs::path broken = dir / "broken";
  fs::create_directories(broken);
  fs::copy_file(fs::path(FISREP_TEST_PLUGIN_DIR) / "SampleReport.so", broken / "SampleReport.so",
                fs::copy_options::overwrite_existing);
  std::ofstream(broken / "SampleReport.json") << "{\"sections\": [";
  fs::path notDb = dir / "not-a-database.db";
  std::ofstream(notDb) << "this is not a database, just some text long enough to fill a header page";
  // An empty file, and another program's database: neither has the fiscal tables.
  fs::path emptyDb = dir / "empty.db", foreignDb = dir / "foreign-tables.db";
  std::ofstream{emptyDb};
  fs::remove(foreignDb);
  TnDMConexao::Open(foreignDb.string(), true)->ExecScript("create table X (A integer)");

  const String out = Quote((dir / "bad.txt").string());
  const String onDb = " --db " + Quote(db.string()) + " -o " + out;
  struct Case {
    String args;
    String error;
    String pluginPath = FISREP_TEST_PLUGIN_PATH;
  } cases[] = {
      {"run NoSuchReport" + onDb, "unknown report \"NoSuchReport\""},
      {"run SampleReport -p pNada=1" + onDb, "unknown parameter pNada"},
      {"run SampleReport -p pDataInicial=31/02/2026" + onDb, "parameter pDataInicial: \"31/02/2026\" is not a date"},
      {"run SampleReport -p pDataFinal=amanhã" + onDb, "parameter pDataFinal"},
      {"run SampleReport -p pCodigoEmpresa=1x" + onDb, "parameter pCodigoEmpresa: \"1x\" is not an integer"},
      {"run SampleReport -p pCodigoEmpresa=99999999999" + onDb,
       "parameter pCodigoEmpresa: \"99999999999\" is out of the integer range"},
      // An echoed value is cut short, and its control bytes are shown, not sent to the terminal.
      {"run SampleReport -p " + Quote("pCodigoEstab=" + String(100000, '7')) + onDb,
       "parameter pCodigoEstab: \"" + String(59, '7') + "…\" is not a list of codes and ranges"},
      {"run SampleReport -p " + Quote("pCodigoEstab=1\x01\x1B[2J,2") + onDb,
       "parameter pCodigoEstab: \"1\\x01\\x1B[2J,2\" holds control characters"},
      {"run SampleReport -p " + Quote("pNada" + String(200, 'x') + "=1") + onDb, "unknown parameter pNada"},
      // The code parameters of the books and of the terms are numbers.
      {"run EntryBook -p " + Quote("pCodigoCont=1' or '1'='1") + onDb,
       "parameter pCodigoCont: \"1' or '1'='1\" is not an integer"},
      {"run OpeningClosingTerms -p pAssinSocio=x" + onDb, "parameter pAssinSocio: \"x\" is not an integer"},
      {"run OpeningClosingTerms -p " + Quote("pCodigoEmpresa=1 or 1=1") + onDb,
       "parameter pCodigoEmpresa: \"1 or 1=1\" is not a list of codes and ranges"},
      {"run SampleReport -p pDetalhar=2" + onDb, "parameter pDetalhar: \"2\" is not a flag (0 or 1)"},
      {"run SampleReport -p pOrdem=Z" + onDb, "parameter pOrdem: \"Z\" is not one of its choices"},
      {"run SampleReport -p semigual" + onDb, "-p needs NAME=VALUE"},
      {"run SampleReport -p pCodigoEstab=1,x" + onDb,
       "parameter pCodigoEstab: \"1,x\" is not a list of codes and ranges"},
      {"run SampleReport -p " + Quote("pCodigoEstab=1 OR 1=1") + onDb,
       "parameter pCodigoEstab: \"1 OR 1=1\" is not a list of codes and ranges"},
      {"run SampleReport --db " + Quote((dir / "missing.db").string()) + " -o " + out, "database file not found"},
      {"run SampleReport --db " + Quote(notDb.string()) + " -o " + out, "cannot open the database"},
      {"run SampleReport --db " + Quote(emptyDb.string()) + " -o " + out, "the database has no fiscal schema"},
      {"run SampleReport --db " + Quote(foreignDb.string()) + " -o " + out, "the database has no fiscal schema"},
      {"run SampleReport --db " + Quote(db.string()) + " -o " + Quote((dir / "bad.doc").string()),
       "output must end in .txt or .pdf"},
      {"run SampleReport" + onDb, "bad layout: ", broken.string()},
      {"run NotAPlugin" + onDb, "Plug-in NotAPlugin não exporta ClassDll", FISREP_FOREIGN_DIR},
      {"run SampleReport --db " + Quote(db.string()), "--output is required"},
      {"frobnicate", "subcommand"},
  };
  for (const Case& c : cases) {
    Result r = Fisrep(c.args, c.pluginPath);
    EXPECT_EQ(r.Code, 2) << c.args << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.error), String::npos) << c.args << "\n" << r.Err;
    EXPECT_LT(r.Err.size(), 400u) << c.args;
    if (c.error != "--output is required" && c.args != "frobnicate") {
      TStringList lines;
      lines.SetText(r.Err);
      EXPECT_EQ(lines.Count(), 1) << c.args << "\n" << r.Err;
    }
    EXPECT_FALSE(fs::exists(dir / "bad.txt")) << c.args;
    EXPECT_FALSE(fs::exists(dir / "bad.doc")) << c.args;
  }
}

// What users typed into the reports' panels: each value refused before the report runs, in one line that names the
// parameter and quotes the value cut short, exit 2 and no output.
TEST_F(Runner, HostileValuesAreRefusedBeforeTheReportRuns) {
  const String out = Quote((dir / "hostil.txt").string());
  String items;
  for (int i = 0; i < 50000; ++i) items += (i ? ";" : "") + IntToStr(i % 9 + 1);
  const struct {
    String Report, Params, Named;
  } cases[] = {
      {"MonthlyClosingMap", "-p pCompetInicial=01/01/2026 -p pCompetFinal=31/12/8000", "pCompetFinal"},
      {"MonthlyClosingMap", "-p pCompetInicial=01/01/2020 -p pCompetFinal=31/12/2026", "pCompetFinal"},
      {"DefamDeclaration", "-p pExercicio=01/01/0001", "pExercicio"},
      {"DeclanIpmStatementRJ", "-p pDataInicial=01/01/0001", "pDataInicial"},
      {"EntryBook", "-p pDataInicial=01/01/0001", "pDataInicial"},
      {"CreditTransfer", "-p pAliquota=1e308", "pAliquota"},
      {"MercantileBooksRequest", "-p pValorAutenticação=1e308", "pValorAutenticação"},
      {"MercantileBooksRequest", "-p pValorAutenticação=-5", "pValorAutenticação"},
      {"GareStatementSP", "-p pQtdeVia=100000", "pQtdeVia"},
      {"DarStatementDF", "-p pQtdVias=1000000", "pQtdVias"},
      {"MercantileBooksRequest", "-p PQtdLivrosRel=100000000", "PQtdLivrosRel"},
      {"IcmsTotalByDestinationState", "-p " + Quote("pSiglaEstado=SP'; drop table ESTAB; --"), "pSiglaEstado"},
      {"TaxOptionList", "-p pEstado=ZZ", "pEstado"},
      {"FiscalEntryCheckSummary", "-p pTipoPeriodo=2 -p pHoraInicial=abc", "pHoraInicial"},
      {"IcmsAssessmentBookSP", "-p pImprimirApuracaoST=1 -p pEstado=abc", "pEstado"},
      {"BookBackCover", "-p pNumero=abc", "pNumero"},
      {"BookBackCover", "-p pDataInicial=01/07/2026 -p pDataFinal=30/06/2025", "pDataFinal"},
      {"ProdepStatement", "-p pDataInicial=01/02/2026 -p pDataFinal=01/01/2026", "pDataFinal"},
      {"AssetCreditCardModelC", "-p pDataInicial=01/02/2026 -p pDataFinal=01/01/2026", "pDataFinal"},
      {"FixedAssetCreditCheckIndividual", "-p pDataAnterior=01/03/2026 -p pDataAtual=01/02/2026", "pDataAtual"},
      {"PartyLedger", "-p " + Quote("pCodigoPessoa=" + items), "pCodigoPessoa"},
      {"PisCofinsTotalByProduct", "-p pCFOP=" + String(100000, '5'), "pCFOP"},
      {"DmedCheckSummary", "-p pLctoIni=" + String(100000, '1'), "pLctoIni"},
      {"WithheldTaxAssessmentList", "-p pImposto=x", "pImposto"},
      {"CancelledDocumentList", "-p pTipoSituacaoDocumento=x", "pTipoSituacaoDocumento"},
      {"AccountingEntryCheck", "-p pContabilizar=abc", "pContabilizar"},
      {"IcmsStatementMT", "-p pTitulo=x", "pTitulo"},
  };
  for (const auto& c : cases) {
    const Result r = Fisrep("run " + c.Report + " --db " + Quote(db.string()) + " " + c.Params + " -o " + out);
    EXPECT_EQ(r.Code, 2) << c.Report << " " << c.Params.substr(0, 80) << "\n" << r.Err;
    EXPECT_EQ(r.Err.rfind("fisrep: parameter " + c.Named + ": \"", 0), 0u) << r.Err.substr(0, 300);
    EXPECT_LT(r.Err.size(), 300u) << c.Report;
    TStringList lines;
    lines.SetText(r.Err);
    EXPECT_EQ(lines.Count(), 1) << r.Err.substr(0, 300);
    EXPECT_FALSE(fs::exists(dir / "hostil.txt")) << c.Report;
  }
}

// The panel states what each parameter takes beyond its kind: the copies a person prints, an amount's bound, the
// months a range may span.
TEST_F(Runner, ThePanelStatesWhatEachParameterTakes) {
  const struct {
    String Report, Line;
  } cases[] = {
      {"GareStatementSP", "  pQtdeVia (integer 1 to 99)  Quantidade de vias  = 2"},
      {"MercantileBooksRequest", "  PQtdLivrosRel (integer 1 to 99)  Linhas da tabela de livros  = 15"},
      {"MercantileBooksRequest", "  pValorAutenticação (amount 0,00 to below 10.000.000.000.000,00)  "},
      {"CreditTransfer", "  pAliquota (rate 0,00 to 100,00%)  "},
      {"BookBackCover", "  pNumero (code digits, up to 4, required)  Número do livro"},
      {"MonthlyClosingMap",
       "  pCompetFinal (date at most 36 months from pCompetInicial, the report checks it follows pCompetInicial)"},
      {"IcmsStatementMT", "  pTitulo (output printed by the report)  "},
  };
  for (const auto& c : cases) {
    const Result r = Fisrep("params " + c.Report);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find(c.Line), String::npos) << c.Line << "\n" << r.Out;
  }
}

// A print without a page writes no file: an empty one would pass for a printed report. A file already there is
// left as it was.
TEST_F(Runner, APrintWithoutAPageWritesNoFile) {
  const fs::path out = dir / "vazio.txt";
  Result r =
      Fisrep("run MonthlyClosingMap --db " + Quote(db.string()) + " -p pCodigoEmpresa=1 -o " + Quote(out.string()));
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "fisrep: report MonthlyClosingMap printed no page for these parameters; no output written\n");
  EXPECT_FALSE(fs::exists(out));
  std::ofstream(out) << "anterior";
  r = Fisrep("run CfopList --db " + Quote(db.string()) + " -p pDescrCFOP=nenhuma-descricao-assim -o " +
             Quote(out.string()));
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Err.find("printed no page"), String::npos) << r.Err;
  EXPECT_EQ(Slurp(out), "anterior");
}

// Whatever way a run ends, what it left in the host is released: work files, modules (the registry's log on
// stderr), global filters. A run without a terminal is unattended, and the book numbering records $USER.
TEST_F(Runner, EndOfRunReleasesWhatTheRunLeft) {
  fs::path work = dir / "work";
  fs::create_directories(work);
  const String env = "TMPDIR=" + Quote(work.string()) + " USER=conferente";
  for (const char* fail : {"", " -p pFailWith=Falha"}) {
    fs::path out = dir / "traces.txt";
    Result r = Fisrep(
        "run SampleReport --db " + Quote(db.string()) + " -p pDeixarRastros=1" + fail + " -o " + Quote(out.string()),
        FISREP_TEST_PLUGIN_PATH, env);
    EXPECT_EQ(r.Code, *fail ? 1 : 0) << r.Err;
    EXPECT_TRUE(fs::is_empty(work)) << "work files left behind";
    EXPECT_NE(r.Err.find("DestruirDM: nenhum módulo TnModuloInexistente"), String::npos) << r.Err;
    EXPECT_NE(r.Err.find("Sem supervisão: sim; usuário: conferente"), String::npos) << r.Err;
  }
  // Cut to its column, counting characters.
  String longName;
  for (int i = 0; i < 35; ++i) longName += "é";
  Result r = Fisrep(
      "run SampleReport --db " + Quote(db.string()) + " -p pDeixarRastros=1 -o " + Quote((dir / "user.txt").string()),
      FISREP_TEST_PLUGIN_PATH, "USER=" + Quote(longName));
  EXPECT_NE(r.Err.find("usuário: " + longName.substr(0, 60) + "\n"), String::npos) << r.Err;
}

// A report may hand the main data set rows of another structure (the lines it printed): the run ends as
// usual, its output and messages whole.
TEST_F(Runner, AReportMayReplaceTheMainDataSetWithOtherRows) {
  fs::path out = dir / "entregue.txt";
  Result r =
      Fisrep("run SampleReport --db " + Quote(db.string()) +
             " -p pDataInicial=01/01/2026 -p pDataFinal=31/01/2026 -p pEntregarLinhas=1 -o " + Quote(out.string()));
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(Slurp(out).find("Total geral"), String::npos);
  EXPECT_NE(r.Err.find("lançamentos no período."), String::npos) << r.Err;
}

// The schema goes on an empty database: anything else is one clear line and exit 2, never the DDL.
TEST_F(Runner, SchemaOnADatabaseThatIsNotEmptyIsOneLine) {
  fs::path other = dir / "other.db";
  fs::remove(other);
  ASSERT_EQ(Fisrep("schema --db " + Quote(other.string())).Code, 0);
  {
    Result r = Fisrep("schema --db " + Quote(other.string()));
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "fisrep: the database already has the schema\n");
  }
  fs::path foreign = dir / "foreign.db";
  fs::remove(foreign);
  std::system(("sqlite3 " + Quote(foreign.string()) + " 'create table X (A integer)' 2>/dev/null").c_str());
  if (fs::exists(foreign)) {
    Result r = Fisrep("schema --db " + Quote(foreign.string()));
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "fisrep: the database is not empty: the schema goes on an empty database\n");
  }
  Result r = Fisrep("schema --db " + Quote(db.string()));
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "fisrep: the database already has the schema\n");
}

// The connection text may carry a password: no message of the runner repeats it, nor any piece of it, also
// where the text is malformed around the password and the client library quotes what it could not read.
TEST_F(Runner, ConnectionPasswordsNeverReachTheMessages) {
  const String out = " -o " + Quote((dir / "pw.txt").string());
  struct Case {
    String target, password;
  } cases[] = {
      {"host=127.0.0.1 port=1 dbname=fis user=pwuser password=errada connect_timeout=2", "errada"},
      {"postgresql://pwuser:errada@127.0.0.1:1/fis?connect_timeout=2", "errada"},
      {"postgresql://pwuser@127.0.0.1:1/fis?password=errada&connect_timeout=2", "errada"},
      {"postgresql://pwuser:Qz9%ZZWk7@127.0.0.1:1/fis", "Qz9%ZZWk7"},  // a bad percent-encoding
      {"postgresql://pwuser:Qz9/Wk7@127.0.0.1:1/fis", "Qz9/Wk7"},
      {"postgresql://pwuser:Qz9@Wk7@127.0.0.1:1/fis", "Qz9@Wk7"},
      {"host=127.0.0.1 port=1 dbname=fis user=pwuser password=Qz9 Wk7", "Qz9 Wk7"},  // a blank, unquoted
      {"host=127.0.0.1 port=1 dbname=fis user=pwuser pasword=Qz9Wk7", "Qz9Wk7"},     // a misspelt key
      {"host=127.0.0.1 port=1 dbname=fis user=pwuser Qz9Wk7", "Qz9Wk7"},             // no key at all
  };
  for (const Case& c : cases) {
    Result r = Fisrep("run SampleReport --db " + Quote(c.target) + out);
    EXPECT_EQ(r.Code, 2) << c.target << "\n" << r.Err;
    EXPECT_NE(r.Err.find("cannot open the database (PostgreSQL host 127.0.0.1, port 1, database fis, user pwuser)"),
              String::npos)
        << r.Err;
    // Also when the command line itself is wrong and CLI11 quotes what it did not expect.
    Result bad = Fisrep("list " + Quote(c.target));
    EXPECT_EQ(bad.Code, 2);
    for (size_t i = 0; i + 3 <= c.password.size(); ++i) {
      EXPECT_EQ(r.Err.find(c.password.substr(i, 3)), String::npos) << c.target << "\n" << r.Err;
      EXPECT_EQ(bad.Err.find(c.password.substr(i, 3)), String::npos) << c.target << "\n" << bad.Err;
    }
  }
}

// Codes the reports read as numbers are declared as numbers, so that the runner refuses any other text naming
// the parameter: the accountant, the signature options, the book and sheet numbers; the company and
// establishment lists are validated ranges.
TEST(Layouts, CodeParametersAreNumbers) {
  const std::set<String> integers = {"pCodigoCont", "pAssinCont", "pAssinSocio", "pNumeroLivro", "pNumeroFolha"};
  const std::set<String> ranges = {"pCodigoEmpresa", "pCodigoEstab"};
  int layouts = 0;
  TStringList folders;
  folders.SetText(StringReplace(FISREP_TEST_PLUGIN_PATH, ":", "\n", rfReplaceAll));
  for (int i = 0; i < folders.Count(); ++i) {
    for (const auto& entry : fs::directory_iterator(folders[i].c_str())) {
      if (entry.path().extension() != ".json") continue;
      const ReportLayout layout = ReportLayout::Load(entry.path().string());
      for (const ParamDef& p : layout.Params) {
        if (integers.count(p.Name)) {
          EXPECT_EQ(p.Kind, ParamKind::Integer) << entry.path() << " " << p.Name;
        }
        if (ranges.count(p.Name)) {
          EXPECT_TRUE(p.Range || p.Kind == ParamKind::Integer) << entry.path() << " " << p.Name;
        }
      }
      ++layouts;
    }
  }
  EXPECT_GT(layouts, 20);
}

// A server database without the fiscal tables is refused as an empty file is.
TEST_F(Runner, AServerDatabaseWithoutTheSchemaIsOneLine) {
  const char* server = std::getenv("FISREP_TEST_PG");
  if (!server || !*server) GTEST_SKIP() << "FISREP_TEST_PG not set";
  const String name = "fisrep_runner_" + std::to_string(getpid());
  TnDMConexao::Open(server)->ExecScript("create database " + name);
  Result r = Fisrep("run SampleReport --db " + Quote(String(server) + " dbname=" + name) + " -o " +
                    Quote((dir / "pg.txt").string()));
  TnDMConexao::Open(server)->ExecScript("drop database " + name);
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err,
            "fisrep: the database has no fiscal schema (fisrep schema --db DATABASE creates it on an empty "
            "database)\n");
}

// What a user waits for, on a terminal only: the pass of a two-pass book, the establishment, the pages so far;
// the line ends before the messages of the run.
TEST_F(Runner, ProgressShowsOnATerminalOnly) {
  const String run = "run EntryBook --db " + Quote(db.string()) +
                     " -p pDataInicial=01/01/2026 -p pDataFinal=31/03/2026 -p pCodigoEmpresa=1 -p pCodigoEstab=1-2"
                     " -p pImprimirTermos=1 --unattended -o " +
                     Quote((dir / "progress.txt").string());
  Result plain = Fisrep(run);
  ASSERT_EQ(plain.Code, 0) << plain.Err;
  EXPECT_EQ(plain.Err.find('\r'), String::npos) << plain.Err;
  EXPECT_EQ(plain.Err.find("establishment"), String::npos) << plain.Err;

  if (std::system("script -qec true /dev/null >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
  const String onTerminal =
      "FISREP_PLUGIN_PATH=" + Quote(FISREP_TEST_PLUGIN_PATH) + " " + Quote(FISREP_BIN) + " " + run;
  const fs::path terminal = dir / "terminal";
  const String cmd =
      "script -qec " + Quote(onTerminal) + " /dev/null >" + Quote(terminal.string()) + " 2>&1 </dev/null";
  const int status = std::system(cmd.c_str());
  const String shown = StringReplace(Slurp(terminal), "\r\n", "\n", rfReplaceAll);  // the terminal's line ends
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_NE(shown.find("\rpass 1/2  "), String::npos) << shown;
  const size_t last = shown.rfind('\r');
  ASSERT_NE(last, String::npos) << shown;
  const String final = shown.substr(last + 1, shown.find_first_of("\r\n", last + 1) - last - 1);
  EXPECT_EQ(final.rfind("pass 2/2  establishment 2/2  page ", 0), 0u) << final;
  // "page N of N": the drawing pass ends on the last page the counting pass found.
  const size_t of = final.find(" of ");
  ASSERT_NE(of, String::npos) << final;
  const String page = final.substr(34, of - 34);
  EXPECT_EQ(final.substr(of + 4, page.size() + 1), page + " ") << final;
}

}  // namespace
