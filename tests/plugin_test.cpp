// The frame and the sample plug-in as the runner loads them: dlopen, ClassDll, Imprimir on a report object
// over the demo database, read back through the recorder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "db/Database.h"
#include "db/testing/DemoDatabase.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/report/BaseDll.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/MainData.h"
#include "host/report/Ndialogs.h"
#include "host/report/PluginLoader.h"

namespace fs = std::filesystem;

namespace {

// One demo database serves the whole suite: it is opened once and published through the global
// nDMConexao, while each print gets a fresh Prepared with its own report and recorder. Tests also
// share the process-wide TnrwBaseDll::LiveInstances() count and the DialogService singleton, so a
// test must leave both as it found them.
class SamplePlugin : public ::testing::Test {
 protected:
  // CachedDemo gives a path or an empty string. With a path, the file is copied so the suite works
  // on its own database; with an empty one, Open gets true as its second argument and the schema
  // and data are created here. The process id in the folder name keeps test processes running side
  // by side apart.
  static void SetUpTestSuite() {
    setenv("FISREP_PLUGIN_PATH", FISREP_TEST_PLUGIN_PATH, 1);
    dir = fs::temp_directory_path() / ("fisrep-plugin-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const String demo = fisdb::testing::CachedDemo("sqlite");
    if (!demo.empty()) fs::copy_file(demo, dir / "demo.db");
    conn = TnDMConexao::Open((dir / "demo.db").string(), demo.empty()).release();
    if (demo.empty()) {
      fisdb::CreateSchema(*conn);
      fisdb::CreateDemo(*conn);
    }
    nDMConexao = conn;
  }
  // The global is cleared before the connection it points to is deleted, and the connection goes
  // before the folder that holds its file. SetUpTestSuite released the pointer from its
  // unique_ptr, so this delete is what frees it.
  static void TearDownTestSuite() {
    nDMConexao = nullptr;
    delete conn;
    fs::remove_all(dir);
  }

  // The report object as the runner prepares it: layout, panel values, main data set, sink.
  struct Prepared {
    // Declared first, so it is destroyed last: the report, recorder and data set go while the
    // plug-in is still held.
    std::unique_ptr<LoadedPlugin> plugin = PluginLoader::Load("SampleReport");
    TnrwReport rep;
    RecorderSink rec;
    std::unique_ptr<TnClientDataSet> main;
    // Layout and panel values go in before OpenMainDataSet, which receives the report and so finds
    // both set. The report is handed plain pointers to the data set and the recorder; Prepared
    // owns them and must outlive the print.
    explicit Prepared(std::initializer_list<std::pair<const char*, const char*>> values = {}) {
      rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
      for (auto& [n, v] : values) rep.GetParams()->SetValues(n, v);
      main = OpenMainDataSet(rep);
      rep.SetDataSet(main.get());
      rep.SetSink(&rec);
    }
  };

  static inline fs::path dir;
  static inline TnDMConexao* conn = nullptr;
};

// No panel values are given, so the report's own defaults must select what the query below does:
// company 1, January 2026.
TEST_F(SamplePlugin, PrintsHeaderAndDetailsReadBySqlAndOverflowsToASecondPage) {
  Prepared p;
  p.plugin->Imprimir(&p.rep);

  // The entries the report should have printed, read here straight from the database.
  std::unique_ptr<TnClientDataSet> expected(Nutildb::ExecutarSQL(
      "SELECT L.CODIGOESTAB, L.DATALCTOFIS, L.NUMERONF, L.VALORCONTABIL FROM LCTOFISENT L "
      "WHERE L.CODIGOEMPRESA = 1 AND L.DATALCTOFIS BETWEEN :a AND :b ORDER BY L.CODIGOESTAB, L.DATALCTOFIS, L.NUMERONF",
      VarArrayOf({EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31)})));
  ASSERT_GT(expected->RecordCount(), 40) << "the demo month must fill more than a page";

  std::vector<RecordedEvent> details;
  for (const RecordedEvent& s : p.rec.Sections())
    if (s.Number == 4) details.push_back(s);
  // An assertion rather than an expectation, because the loop below advances the data set once per
  // printed detail and relies on equal counts. The comparison goes row by row, so the ORDER BY of
  // the query is checked as well.
  ASSERT_EQ(static_cast<int>(details.size()), expected->RecordCount());
  expected->First();
  // Kept now because the loop moves the cursor away from the first row; the heading check further
  // down needs it.
  const String firstEstab = expected->FieldByName("CODIGOESTAB")->AsString();
  for (const RecordedEvent& d : details) {
    EXPECT_EQ(d.Value("pData"), expected->FieldByName("DATALCTOFIS")->AsString());
    EXPECT_EQ(d.Value("pNota"), expected->FieldByName("NUMERONF")->AsString());
    EXPECT_EQ(d.Value("pValor"), FormatFloat("#,##0.00", expected->FieldByName("VALORCONTABIL")->AsFloat()));
    expected->Next();
  }

  // Every page starts with the header (section 1) and the column titles its handler prints (section 2).
  auto starts = p.rec.Of(RecordedEvent::PageStart);
  ASSERT_GE(starts.size(), 2u);
  String trace = p.rec.Trace();
  // rfind with position 0 is a prefix test. In the trace P and E open and close a page and S is a
  // section, so "E1 P2 S1 S2 " shows page 2 starting with header and titles again; its trailing
  // space demands that something follows them.
  EXPECT_EQ(trace.rfind("P1 S1 S2 S3 S4", 0), 0u) << trace;
  EXPECT_NE(trace.find("E1 P2 S1 S2 "), String::npos) << trace;
  for (const RecordedEvent& s : p.rec.Sections())
    if (s.Number == 1) {
      EXPECT_EQ(s.Value("etiPagina"), std::to_string(s.Page));
      EXPECT_EQ(s.Value("pPeriodo"), "Período: 01/01/2026 a 31/01/2026");
    }
  // A field of the main data set shows on the establishment heading.
  auto sections = p.rec.Sections();
  auto heading = std::find_if(sections.begin(), sections.end(), [](const RecordedEvent& s) { return s.Number == 3; });
  ASSERT_NE(heading, sections.end());
  EXPECT_EQ(heading->Value("lblEstab"), firstEstab);
  EXPECT_FALSE(heading->Value("pEstab").empty());

  auto messages = p.rec.Of(RecordedEvent::Message);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().Text, IntToStr(expected->RecordCount()) + " lançamentos no período.");
  // The Prepared object is still alive here, so a count of zero shows that Imprimir itself
  // released the instance.
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), 0);
}

// Each pass loads and drops its own handle on the plug-in while the outer one stays held, so the
// class reference must survive both the prints and the release of the other handles.
TEST_F(SamplePlugin, ClassDllIsTheSameReferenceBeforeAndAfterPrints) {
  auto plugin = PluginLoader::Load("SampleReport");
  const TnrwBaseDllClass* before = plugin->ClassDll();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->Versao(), "[versao: 1.0.0.0]");
  for (int i = 0; i < 2; ++i) {
    Prepared p;
    p.plugin->Imprimir(&p.rep);
  }
  EXPECT_EQ(plugin->ClassDll(), before);
}

TEST_F(SamplePlugin, RefusesAnObjectThatIsNotAReportAndCreatesNothing) {
  auto plugin = PluginLoader::Load("SampleReport");
  TnClientDataSet foreign;
  char expected[64];
  // The message carries the address as 16 upper-case hexadecimal digits padded with zeros: 0x7F00
  // would read 0000000000007F00.
  std::snprintf(expected, sizeof expected, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&foreign)));
  const int before = TnrwBaseDll::LiveInstances();
  try {
    plugin->Imprimir(&foreign);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), String("Erro: Endereço: ") + expected + " nao é de relatório.");
  }
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), before);
}

// This plug-in has the entry points, so loading succeeds and the null reference is refused only at
// Imprimir.
TEST_F(SamplePlugin, AnUnsetClassReferenceIsRefused) {
  auto plugin = PluginLoader::Load("NoClassReport");
  EXPECT_EQ(plugin->ClassDll(), nullptr);
  TnrwReport rep;
  try {
    plugin->Imprimir(&rep);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "FClassDll está nil.");
  }
}

TEST_F(SamplePlugin, AnExceptionInImprimirInternoFreesTheInstanceAndReachesTheCaller) {
  Prepared p({{"pFailWith", "Falha no relatório"}});
  try {
    p.plugin->Imprimir(&p.rep);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Falha no relatório");
  }
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), 0);
  // The handler the instance installed went with it.
  EXPECT_FALSE(p.rep.OnAfterSection.Assigned());
}

TEST_F(SamplePlugin, DialogsAreRecordedWithTheRun) {
  DialogService::Instance().Reset();
  DialogService::Instance().SetMode(DialogMode::Scripted);
  // The mode and the answer must be in place before Imprimir, which asks during the run. Answering
  // "Não" leaves the trace empty: no page is even opened.
  DialogService::Instance().QueueAnswers({"Não"});
  Prepared p({{"pConfirmar", "1"}});
  p.plugin->Imprimir(&p.rep);
  auto dialogs = p.rec.Of(RecordedEvent::Dialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].Text, "Deseja realmente imprimir o relatório?");
  EXPECT_EQ(dialogs[0].Answer, "Não");
  EXPECT_EQ(p.rec.Trace(), "");
  ASSERT_EQ(p.rep.Messages().size(), 1u);
  EXPECT_EQ(p.rep.Messages()[0].Text, "A impressão foi cancelada pelo usuário.");
  // Clears the singleton so the scripted mode does not carry over into later tests.
  DialogService::Instance().Reset();
}

// Imprimir is called without a try block: a cancelled run has to end as a message on the report,
// and an escaping exception would fail the test.
TEST_F(SamplePlugin, ProgressCanStopTheRun) {
  Prepared p;
  p.rep.Run().CancelAfter = 1;
  p.plugin->Imprimir(&p.rep);
  ASSERT_FALSE(p.rep.Messages().empty());
  EXPECT_EQ(p.rep.Messages().front().Kind, 0);
  EXPECT_EQ(p.rep.Messages().front().Text, "Impressão interrompida pelo usuário.");
}

TEST_F(SamplePlugin, CompanyHeaderPrintsItsSectionsOnceWithTheCompanyData) {
  const char* layout = R"({"title": "LIVRO DE TESTE", "page": {"portrait": {"lines": 30, "columns": 80}},
    "sections": [{"number": 1, "height": 1}, {"number": 2, "height": 1}, {"number": 8, "height": 2},
                 {"number": 9, "height": 1}],
    "labels": [{"name": "CabNomeEmpresa", "section": 8, "width": 60}, {"name": "CabEstab", "section": 8, "line": 1},
               {"name": "CabMunicipio", "section": 8, "line": 1, "col": 40}, {"name": "CabTitulo", "section": 9}]})";
  std::unique_ptr<TnClientDataSet> empresa(
      Nutildb::ExecutarSQL("SELECT NOMEEMPRESA FROM EMPRESA WHERE CODIGOEMPRESA = 1", Null));
  std::unique_ptr<TnClientDataSet> estab(
      Nutildb::ExecutarSQL("SELECT NOMEESTAB FROM ESTAB WHERE CODIGOEMPRESA = 1 AND CODIGOESTAB = 2", Null));
  // A single establishment shows its number and name; a list such as "1,2" or an empty text shows
  // "Diversos".
  struct Case {
    const char* estabText;
    String shown;
  } cases[] = {{"2", "2 - " + estab->FieldByName("NOMEESTAB")->AsString()}, {"1,2", "Diversos"}, {"", "Diversos"}};
  for (const Case& c : cases) {
    TnrwReport rep;
    rep.SetLayout(ReportLayout::Parse(layout, "header.json"));
    RecorderSink rec;
    rep.SetSink(&rec);
    // Section 9 appears twice in the list, yet the expected trace has S9 once: a repeated section
    // prints at its first position only, giving 9 then 8.
    TnCabecalhoRelatorio cab(&rep, false, false, false, false, false, VarArrayOf({9, 8, 9}), -1, 1, 1, c.estabText, "",
                             false);
    cab.Executar(1);
    // Reacting to section 1 alone keeps the sections the header prints from starting it again.
    rep.OnAfterSection.Set(nullptr, [&](TObject*, int n) {
      if (n == 1) cab.ImpressaoCabecalho();
    });
    // Printing section 2 opens the page, which brings section 1 first; its handler adds 9 and 8,
    // and only then does 2 appear. Hence s[1] below is section 9 and s[2] is section 8.
    rep.RepPrintSection(2);
    rep.ClosePage();
    EXPECT_EQ(rec.Trace(), "P1 S1 S9 S8 S2 E1") << c.estabText;
    auto s = rec.Sections();
    EXPECT_EQ(s[1].Value("CabTitulo"), "LIVRO DE TESTE");
    EXPECT_EQ(s[2].Value("CabNomeEmpresa"), empresa->FieldByName("NOMEEMPRESA")->AsString());
    EXPECT_EQ(s[2].Value("CabEstab"), c.shown) << c.estabText;
    EXPECT_FALSE(s[2].Value("CabMunicipio").empty());
  }
}

// Plug-ins are built with hidden visibility: the frame's two entry points are all they export. The
// undefined-behaviour checker adds the type information of polymorphic classes (_ZTI, _ZTS) it compares.
TEST(PluginExports, OnlyClassDllAndImprimir) {
  for (const char* name : {"SampleReport", "NoClassReport"}) {
    String cmd = String("nm -D --defined-only ") + FISREP_TEST_PLUGIN_DIR + "/" + name + ".so";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<String> symbols;
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
      String s = Trim(line);
      // nm ends each line with the symbol name, so the text after the last space is taken:
      // "0000000000001139 T Imprimir" yields "Imprimir".
      size_t sp = s.rfind(' ');
      if (sp == String::npos) continue;
      String symbol = s.substr(sp + 1);
#ifdef FISREP_SANITIZE
      if (symbol.rfind("_ZTI", 0) == 0 || symbol.rfind("_ZTS", 0) == 0) continue;
#endif
      symbols.insert(symbol);
    }
    EXPECT_EQ(pclose(pipe), 0);
    // Comparing whole sets fails on a missing entry point as well as on an extra export.
    EXPECT_EQ(symbols, (std::set<String>{"ClassDll", "Imprimir"})) << name;
  }
}

TEST(PluginLoading, MissingPluginAndMissingEntryPointsGiveClearErrors) {
  // Set here too, because this test does not use the fixture and may run without its set-up.
  setenv("FISREP_PLUGIN_PATH", FISREP_TEST_PLUGIN_PATH, 1);
  try {
    PluginLoader::Load("NoSuchReport");
    FAIL();
  } catch (const EPluginError& e) {
    EXPECT_EQ(e.Message(), "Plug-in NoSuchReport não encontrado");
  }
  EXPECT_THROW(PluginLoader::Load("../lib/fishost"), EPluginError);  // never a path
  setenv("FISREP_PLUGIN_PATH", FISREP_FOREIGN_DIR, 1);
  try {
    PluginLoader::Load("NotAPlugin");
    FAIL();
  } catch (const EPluginError& e) {
    EXPECT_EQ(e.Message(), "Plug-in NotAPlugin não exporta ClassDll");
  }
  // The variable belongs to the whole process, so the plug-in folder is put back before List and
  // for later tests.
  setenv("FISREP_PLUGIN_PATH", FISREP_TEST_PLUGIN_PATH, 1);
  auto list = PluginLoader::List();
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const PluginInfo& i) { return i.Name == "SampleReport"; }));
  // A library without a layout is not a report to list.
  EXPECT_FALSE(std::any_of(list.begin(), list.end(), [](const PluginInfo& i) { return i.Name == "NoClassReport"; }));
}

}  // namespace
