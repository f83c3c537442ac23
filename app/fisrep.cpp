// fisrep: the command-line host. Lists the report plug-ins, shows a report's parameter panel, prints a
// report on a database to a file, and creates the demo database.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/ConnectionTarget.h"
#include "host/data/DBXDataModel.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Postgres.h"
#include "host/data/SQLDataSet.h"
#include "host/data/SchemaCatalog.h"
#include "host/data/SqliteWorkTable.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/modules/DMPowerParamTab.h"
#include "host/report/BaseDll.h"
#include "host/report/FrmVisual.h"
#include "host/report/MainData.h"
#include "host/report/Ndialogs.h"
#include "host/report/ParamCheck.h"
#include "host/report/PdfSink.h"
#include "host/report/PluginLoader.h"
#include "host/report/Progress.h"
#include "host/report/Report.h"
#include "host/rtl/Stop.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kReportFailed = 1;
constexpr int kBadInput = 2;

// A failure of the command line or of its input: one line on stderr, exit 2.
struct BadInput {
  String Message;
};

// Every line the runner prints may quote a connection text: passwords never reach the terminal or a log.
// A database error carries its statement after "\nSQL: ": that is for a developer's log (the file FISREP_SQL_LOG
// names), never for the terminal.
void Err(const String& line) {
  String shown = line;
  if (const size_t at = line.find("\nSQL: "); at != String::npos) {
    shown.resize(at);
    if (const char* log = std::getenv("FISREP_SQL_LOG"); log && *log)
      std::ofstream(log, std::ios::app) << MaskConnectionPasswords(line) << "\n\n";
  }
  std::cerr << MaskConnectionPasswords(shown) << '\n';
}
void Say(const String& line) { Err("fisrep: " + line); }

// The first line of an engine error: the statement that follows it (a whole DDL for the schema) is no help
// on the terminal.
String FirstLine(const String& message) { return message.substr(0, message.find('\n')); }

struct Loaded {
  PluginInfo Info;
  ReportLayout Layout;
};

ReportLayout LoadLayout(const String& path, const String& name) {
  try {
    ReportLayout layout = ReportLayout::Load(path);
    if (layout.Name.empty()) layout.Name = name;
    return layout;
  } catch (const ELayoutError& e) {
    throw BadInput{"bad layout: " + e.Message()};
  }
}

bool OffersChoice(const ReportLayout& layout, const String& param, const String& value) {
  const ParamDef* def = layout.FindParam(param);
  if (!def) return false;
  return std::any_of(def->Choices.begin(), def->Choices.end(), [&](const ParamChoice& c) { return c.Value == value; });
}

// The graphic model of a book is a layout of its own beside the text one.
String GraphicLayoutPath(const PluginInfo& info) {
  fs::path p = fs::path(info.LayoutPath).parent_path() / (info.Name + "Grafico.json");
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? p.string() : String();
}

// "--layout NAME": one of the report's sibling layouts, by file name with or without ".json".
String SiblingLayoutPath(const PluginInfo& info, const String& given) {
  String name = Trim(given);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
  const std::vector<String> siblings = PluginLoader::SiblingLayouts(info);
  if (std::find(siblings.begin(), siblings.end(), name) == siblings.end()) {
    String known;
    for (const String& s : siblings) known += (known.empty() ? "" : ", ") + s;
    throw BadInput{"report " + info.Name + " has no layout \"" + EchoText(given) + "\"" +
                   (known.empty() ? String(": it has none beside its own") : " (its layouts: " + known + ")")};
  }
  return (fs::path(info.LayoutPath).parent_path() / (name + ".json")).string();
}

// The value given for "ReportFor" on the command line, "" when none.
String GivenReportFor(const std::vector<String>& given) {
  String value;
  for (const String& p : given) {
    size_t eq = p.find('=');
    if (eq != String::npos && SameName(Trim(p.substr(0, eq)), "ReportFor")) value = Trim(p.substr(eq + 1));
  }
  return value;
}

// A report printed in one form per value of a list parameter (the option list, one per tax kind) keeps a layout per
// value beside its own, <Name>-<value>.json: a value given on the command line that the panel offers chooses it.
// Only a value among the layout's own choices names a file.
String FormLayoutPath(const PluginInfo& info, const ReportLayout& layout, const std::vector<String>& given) {
  for (const String& p : given) {
    const size_t eq = p.find('=');
    if (eq == String::npos) continue;
    const String name = Trim(p.substr(0, eq)), value = Trim(p.substr(eq + 1));
    const ParamDef* def = layout.FindParam(name);
    if (!def || def->Kind != ParamKind::List || value.empty() || !OffersChoice(layout, def->Name, value)) continue;
    const fs::path f = fs::path(info.LayoutPath).parent_path() / (info.Name + "-" + value + ".json");
    std::error_code ec;
    if (fs::is_regular_file(f, ec)) return f.string();
  }
  return String();
}

// "-p ReportFor=1" asks for the graphic model: when the text layout does not offer that value and the
// report has a graphic layout that does, the graphic layout is the one loaded. "--layout" names the layout.
Loaded FindReport(const String& name, const std::vector<String>& given = {}, const String& sibling = "") {
  PluginInfo info = PluginLoader::Find(name);
  if (info.Name.empty()) throw BadInput{"unknown report \"" + EchoText(name) + "\" (fisrep list shows the reports)"};
  if (info.LayoutPath.empty()) throw BadInput{"report " + info.Name + " has no layout " + info.Name + ".json"};
  if (!sibling.empty()) {
    info.LayoutPath = SiblingLayoutPath(info, sibling);
    return {info, LoadLayout(info.LayoutPath, info.Name)};
  }
  ReportLayout layout = LoadLayout(info.LayoutPath, info.Name);
  const String model = GivenReportFor(given);
  if (!model.empty() && !OffersChoice(layout, "ReportFor", model)) {
    if (String graphic = GraphicLayoutPath(info); !graphic.empty()) {
      ReportLayout alt = LoadLayout(graphic, info.Name);
      if (OffersChoice(alt, "ReportFor", model)) {
        info.LayoutPath = graphic;
        layout = std::move(alt);
      }
    }
  }
  if (const String form = FormLayoutPath(info, layout, given); !form.empty()) {
    info.LayoutPath = form;
    layout = LoadLayout(form, info.Name);
  }
  return {info, std::move(layout)};
}

std::unique_ptr<LoadedPlugin> LoadPlugin(const PluginInfo& info) {
  try {
    return PluginLoader::LoadFile(info);
  } catch (const EPluginError& e) {
    throw BadInput{e.Message()};
  }
}

// -p NAME=VALUE checked against the panel before the report runs, as every report's are.
std::vector<std::pair<const ParamDef*, String>> CheckParams(const ReportLayout& layout,
                                                            const std::vector<String>& given) {
  std::vector<std::pair<const ParamDef*, String>> out;
  try {
    for (const GivenParam& p : CheckRunParams(layout, given)) out.emplace_back(p.Def, p.Value);
  } catch (const EParamError& e) {
    throw BadInput{e.Message()};
  }
  return out;
}

// The panel: a report instance on the report object, configured (on the panel's form, when given, where the
// report adds its toolbar actions), with the given values applied through the panel operations, as an
// interactive panel would.
std::unique_ptr<TnrwBaseDll> BuildPanel(TnrwReport& rep, const LoadedPlugin* plugin,
                                        const std::vector<std::pair<const ParamDef*, String>>& values,
                                        TnFrmVisual* form = nullptr) {
  std::unique_ptr<TnrwBaseDll> panel;
  if (plugin && plugin->ClassDll()) {
    panel.reset(plugin->ClassDll()->Create(&rep));
    panel->AntesConfigurar();
    panel->DepoisConfigurar(form);
  }
  // In layout order, as a user filling the panel top to bottom.
  for (const ParamDef& def : rep.Layout().Params) {
    for (const auto& [d, value] : values) {
      if (!SameName(d->Name, def.Name)) continue;
      TnpqParamItem* item = rep.GetParams()->Param(def.Name);
      if (panel) panel->DoParamEnter(&rep, item);
      item->SetValue(value);
      if (panel) panel->DoParamChange(&rep, item);
      if (panel) panel->DoParamExit(&rep, item);
    }
  }
  return panel;
}

// A list value given must still be one of the choices the panel offers once the report's panel rules ran (a
// report may narrow one parameter's choices by another's value).
void CheckPanelChoices(TnrwReport& rep, const std::vector<std::pair<const ParamDef*, String>>& values) {
  for (const auto& [def, value] : values) {
    if (def->Kind != ParamKind::List) continue;
    TnpqParamItem* item = rep.GetParams()->ParamUnCheck(def->Name);
    if (!item || !item->Enabled() || item->Choices().empty()) continue;
    ParamDef offered = *def;
    offered.Choices = item->Choices();
    if (const String fault = ParamValueFault(offered, value); !fault.empty()) throw BadInput{fault};
  }
}

void CheckRequired(TnrwReport& rep) {
  TnpqPowerParam* params = rep.GetParams();
  for (int i = 0; i < params->Count(); ++i) {
    TnpqParamItem* item = params->Items(i);
    if (item->Declared() && item->Enabled() && item->Required() && Trim(item->GetAsString()).empty())
      throw BadInput{"parameter " + item->Name() + " is required"};
  }
}

std::unique_ptr<TnDMConexao> OpenDatabase(const String& target, bool create) {
  const bool server = IsPostgresTarget(target);
  if (!server && !create) {
    std::error_code ec;
    const String file = EchoText(target);
    if (!fs::exists(target, ec)) throw BadInput{"database file not found: " + file};
    if (!fs::is_regular_file(target, ec)) throw BadInput{"not a database file: " + file};
    if (access(target.c_str(), R_OK) != 0) throw BadInput{"cannot read the database file: " + file};
  }
  std::unique_ptr<TnDMConexao> conn;
  try {
    conn = TnDMConexao::Open(target, create);
  } catch (const Exception& e) {
    const String shown = server ? "(" + DescribeTarget(target) + ")" : DescribeTarget(target);
    throw BadInput{"cannot open the database " + shown + ": " + FirstLine(e.Message())};
  }
  // Every report reads the fiscal tables: without them the first query would fail with its SQL text.
  if (!create && !fisdb::HasFiscalSchema(*conn))
    throw BadInput{"the database has no fiscal schema (fisrep schema --db DATABASE creates it on an empty database)"};
  return conn;
}

// The run's message list, then the dialogs that took their default answer without asking.
void PrintMessages(const TnrwReport& rep) {
  for (const RunMessage& m : rep.Messages()) Err((m.Kind == 1 ? "aviso: " : "mensagem: ") + m.Text);
  for (const DialogRecord& d : DialogService::Instance().Asked())
    if (d.Automatic) Err("Diálogo respondido automaticamente: " + d.Text + " -> " + d.Answer);
}

// Ctrl-C (or SIGTERM, SIGHUP) stops the run: the engine, the cursors, the queries and the modules notice it between
// rows, sections and steps, and the run ends without output; what still runs after a second (a long computation in
// memory) is ended by the watchdog below. A second signal ends the run at once. Either way the half-written output
// is removed and nothing is recorded.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* kStoppedLine = "fisrep: stopped by the user; no output written\n";
volatile sig_atomic_t interrupts = 0;
char interruptedTemp[4096] = "";
void OnInterrupt(int) {
  RequestReportStop();
  interrupts = interrupts + 1;
  if (interrupts < 2) return;
  if (interruptedTemp[0]) unlink(interruptedTemp);
  _exit(130);
}

// Ends the run a second after the user's stop if it has not ended by itself by then, unless the output and the
// book record are being committed (they take no time, and must not be cut in half).
class StopWatchdog {
 public:
  StopWatchdog()
      : FThread([this] {
          std::unique_lock<std::mutex> lock(FMutex);
          while (!FDone) {
            FWake.wait_for(lock, std::chrono::milliseconds(50));
            if (FDone || !ReportStopRequested()) continue;
            if (!FStopSeen) FStopSeen = std::chrono::steady_clock::now();
            if (FCommitting || std::chrono::steady_clock::now() - *FStopSeen < std::chrono::seconds(1)) continue;
            if (interruptedTemp[0]) unlink(interruptedTemp);
            std::error_code ec;
            fs::remove_all(WorkFiles::Dir(), ec);
            if (write(STDERR_FILENO, kStoppedLine, std::strlen(kStoppedLine)) < 0) {
            }
            _exit(kReportFailed);
          }
        }) {}
  ~StopWatchdog() {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FDone = true;
    }
    FWake.notify_one();
    FThread.join();
  }
  // From here on the run commits what it printed: a stop is too late.
  void Committing() {
    std::lock_guard<std::mutex> lock(FMutex);
    FCommitting = true;
  }

 private:
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDone = false, FCommitting = false;
  std::optional<std::chrono::steady_clock::time_point> FStopSeen;
  std::thread FThread;
};

// The output goes to a temporary file beside the target, renamed over it only when the run succeeded. What
// the target held before is kept aside until the run is over, so that a run failing after the rename (its
// book record not committed) can put it back.
class OutputFile {
 public:
  explicit OutputFile(const String& target) : FTarget(target) {
    fs::path dir = fs::path(target).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw BadInput{"output folder does not exist: " + EchoText(dir.string())};
    if (fs::is_directory(target, ec)) throw BadInput{"the output is a folder: " + EchoText(target)};
    FTemp = MakeTemp(dir, "");
    FStream.open(FTemp, std::ios::binary | std::ios::trunc);
  }
  ~OutputFile() {
    std::error_code ec;
    if (!FDone) {
      FStream.close();
      fs::remove(FTemp, ec);
    }
    if (!FPrevious.empty()) fs::remove(FPrevious, ec);
  }
  std::ostream& Stream() { return FStream; }
  const String& TempPath() const { return FTemp; }
  void Commit() {
    FStream.close();
    if (!FStream) throw Exception("cannot write " + FTarget);
    std::error_code ec;
    if (fs::is_regular_file(FTarget, ec)) {
      // A second name for the old file: the rename below replaces the target's name, not the file.
      String keep =
          MakeTemp(fs::path(FTarget).parent_path().empty() ? fs::path(".") : fs::path(FTarget).parent_path(), ".prev");
      fs::remove(keep, ec);
      if (link(FTarget.c_str(), keep.c_str()) == 0) FPrevious = keep;
    }
    fs::rename(FTemp, FTarget);
    FDone = true;
  }
  // The run failed after Commit: the target is what it was before the run.
  void Restore() {
    if (!FDone) return;
    std::error_code ec;
    if (!FPrevious.empty()) {
      fs::rename(FPrevious, FTarget, ec);
      if (!ec) FPrevious.clear();
    } else {
      fs::remove(FTarget, ec);
    }
  }

 private:
  String MakeTemp(const fs::path& dir, const String& suffix) {
    String pattern = (dir / ("." + fs::path(FTarget).filename().string() + suffix + ".XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data());
    if (fd < 0) throw BadInput{"cannot write in " + EchoText(dir.string())};
    // mkstemp makes the file private; the printed report gets the permissions of any file the user creates.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return buf.data();
  }

  String FTarget, FTemp, FPrevious;
  std::ofstream FStream;
  bool FDone = false;
};

// What a run leaves behind in the host, released whatever way the run ends: the modules of the instance
// table, the host data modules, the global filter values and the work files. The registry's log (modules
// freed twice or never made) goes to stderr.
struct EndOfRun {
  EndOfRun() = default;
  EndOfRun(const EndOfRun&) = delete;
  EndOfRun& operator=(const EndOfRun&) = delete;
  ~EndOfRun() {
    // A numbering the run did not commit (it failed, or was stopped) is never recorded.
    Step([] { Ndmcontrolelivro_u::BookRecord::Rollback(); });
    Step([] { Ndmcontrolelivro_u::BookRecord::SetDeferred(false); });
    Step([] { Nutilform::DestruirTodosDM(); });
    Step([] { Nutildb::DestruirDataModules(); });
    Step([] {
      if (nDMDBXDataModel) nDMDBXDataModel->LimparFiltrosGlobais();
    });
    Step([] { WorkFiles::Cleanup(); });
    Step([] { Nutil::SetUnattended(false); });
    for (const String& line : Nutilform::TakeLog()) Err(line);
  }
  template <class F>
  static void Step(F f) {
    try {
      f();
    } catch (const Exception& e) {
      Say("end of run: " + FirstLine(e.Message()));
    } catch (const std::exception& e) {
      Say(String("end of run: ") + e.what());
    }
  }
};

// The user recorded with the book numbering: the login name, cut to its column (VARCHAR(30)).
String RunUser() {
  const char* user = std::getenv("USER");
  if (!user || !*user) user = std::getenv("LOGNAME");
  if (!user || !*user) return Ndmcontrolelivro_u::GetCodigoUsuario();
  String name = user;
  size_t chars = 0, i = 0;
  for (; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++chars > 30) break;
  }
  return name.substr(0, i);
}

// The output must not be the database file, however the two are spelt.
void CheckOutputIsNotTheDatabase(const String& output, const String& db) {
  if (IsPostgresTarget(db)) return;
  std::error_code ec;
  if (fs::exists(output, ec) && fs::exists(db, ec) && fs::equivalent(output, db, ec))
    throw BadInput{"the output " + EchoText(output) + " is the database file itself"};
}

// A book asked to record its numbering must be able to write it: found out before printing, not after.
void CheckRecordingCanWrite(TnrwReport& rep, TnDMConexao& conn) {
  TnpqParamItem* item = rep.GetParams()->ParamUnCheck("pAtualizarControleLivro");
  if (!item || Trim(item->GetAsString()) != "1" || !conn.Catalog().HasTable("CONTROLELIVROPERIODO")) return;
  if (!conn.CanWrite("CONTROLELIVROPERIODO"))
    throw BadInput{
        "the database cannot be written, and pAtualizarControleLivro=1 records the book's numbering in "
        "it: print with pAtualizarControleLivro=0 or on a database you can write"};
}

struct RunOptions {
  String Report, Db, Output, Layout;
  std::vector<String> Params;
  std::vector<String> Answers;
  bool Unattended = false, Continuous = false;
  int CancelAfter = -1;
};

int Run(const RunOptions& o) {
  Loaded r = FindReport(o.Report, o.Params, o.Layout);
  auto values = CheckParams(r.Layout, o.Params);
  String ext = LowerCase(fs::path(o.Output).extension().string());
  if (ext != ".txt" && ext != ".pdf")
    throw BadInput{"output must end in .txt or .pdf (got \"" + EchoText(o.Output) + "\")"};
  CheckOutputIsNotTheDatabase(o.Output, o.Db);
  // A terminal closed or a service manager's stop ends the run as Ctrl-C does, from here on.
  ClearReportStop();
  for (int sig : kStopSignals) std::signal(sig, OnInterrupt);
  struct RestoreSignal {
    ~RestoreSignal() {
      for (int sig : kStopSignals) std::signal(sig, SIG_DFL);
      interruptedTemp[0] = '\0';
    }
  } restoreSignal;
  OutputFile out(o.Output);
  std::snprintf(interruptedTemp, sizeof interruptedTemp, "%s", out.TempPath().c_str());
  StopWatchdog watchdog;
  auto conn = OpenDatabase(o.Db, false);
  auto plugin = LoadPlugin(r.Info);

  nDMConexao = conn.get();
  TnDMSQLDataSet sqlDataSet(nullptr, conn.get());
  nDMSQLDataSet = &sqlDataSet;
  struct Reset {
    ~Reset() {
      nDMConexao = nullptr;
      nDMSQLDataSet = nullptr;
    }
  } reset;
  // Declared after the connection and the plug-in: it runs while both are still there.
  EndOfRun endOfRun;

  // On a terminal the run asks; otherwise, or with --unattended, every dialog takes its default and the
  // reports take their unattended path.
  DialogService& dialogs = DialogService::Instance();
  dialogs.Reset();
  const bool scripted = !o.Answers.empty();
  const bool interactive = !scripted && !o.Unattended && isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
  if (scripted) {
    dialogs.SetMode(DialogMode::Scripted);
    dialogs.QueueAnswers(o.Answers);
  } else if (interactive) {
    dialogs.SetMode(DialogMode::Interactive);
  }
  Nutil::SetUnattended(o.Unattended || (!scripted && !interactive));
  Ndmcontrolelivro_u::SetCodigoUsuario(RunUser());

  TnrwReport rep;
  rep.SetLayout(r.Layout);
  auto panel = BuildPanel(rep, plugin.get(), values);
  CheckPanelChoices(rep, values);
  CheckRequired(rep);
  CheckRecordingCanWrite(rep, *conn);

  std::unique_ptr<TnClientDataSet> main;
  try {
    main = OpenMainDataSet(rep);
  } catch (const ELayoutError& e) {
    throw BadInput{"bad layout: " + e.Message()};
  } catch (const Exception& e) {
    Say("the main data set could not be opened: " + e.Message());
    return kReportFailed;
  }
  rep.SetDataSet(main.get());

  std::unique_ptr<OutputSink> sink;
  if (ext == ".pdf")
    sink = std::make_unique<PdfSink>(out.Stream(), r.Layout.Title.empty() ? r.Info.Name : r.Layout.Title);
  else
    sink = std::make_unique<TextSink>(out.Stream());
  rep.SetSink(sink.get());
  rep.SetCSLContinuo(o.Continuous);
  rep.Run().CancelAfter = o.CancelAfter;
  ProgressLine progress(std::cerr);
  if (isatty(STDERR_FILENO)) rep.Run().Progress = &progress;
  // The book record is committed here, once the output is in place.
  Ndmcontrolelivro_u::BookRecord::SetDeferred(true);

  const auto stopped = [&] {
    PrintMessages(rep);
    Say("stopped by the user; no output written");
    return kReportFailed;
  };
  try {
    plugin->Imprimir(&rep);
  } catch (const EStopped&) {
    return stopped();
  } catch (const EAbort&) {
    if (ReportStopRequested()) return stopped();
    // The silent abort: the report chose to print nothing (a question answered, say), which is no failure.
    PrintMessages(rep);
    return kOk;
  } catch (const Exception& e) {
    // A query the stop cancelled fails with the server's words: the stop is what happened.
    if (ReportStopRequested()) return stopped();
    PrintMessages(rep);
    Err(e.Message());
    return kReportFailed;
  } catch (const std::exception& e) {
    if (ReportStopRequested()) return stopped();
    PrintMessages(rep);
    Err(e.what());
    return kReportFailed;
  }
  watchdog.Committing();
  if (ReportStopRequested() || (o.CancelAfter >= 0 && rep.Run().ProgressCalls >= o.CancelAfter)) return stopped();
  PrintMessages(rep);
  // A print without a page is no output: an empty file would pass for a report printed.
  if (rep.Run().PagesThisPass == 0) {
    Say("report " + r.Info.Name + " printed no page for these parameters; no output written");
    return kOk;
  }
  sink->Finish();
  // The output first, then the record: a crash in between leaves a printed book without its record (a re-print
  // gives it again, identical), never sheets recorded for a book that is not there.
  out.Commit();
  try {
    Ndmcontrolelivro_u::BookRecord::Commit();
  } catch (const Exception& e) {
    out.Restore();
    Say("the book's numbering could not be recorded, so the output was not kept: " + FirstLine(e.Message()));
    return kReportFailed;
  }
  return kOk;
}

int List() {
  for (const PluginInfo& info : PluginLoader::List()) {
    String title, version = "-";
    try {
      title = ReportLayout::Load(info.LayoutPath).Title;
    } catch (const ELayoutError&) {
      title = "(bad layout)";
    }
    try {
      auto p = PluginLoader::LoadFile(info);
      if (p->ClassDll()) version = p->ClassDll()->Versao();
    } catch (const EPluginError&) {
      version = "(cannot load)";
    }
    std::cout << info.Name << "  " << version << "  " << title << '\n';
  }
  return kOk;
}

// An action by the name a report gave its button ("actConfiguracao" is "Configuracao").
String ActionName(const TAction* a) {
  return a->Name.size() > 3 && SameText(a->Name.substr(0, 3), "act") ? a->Name.substr(3) : a->Name;
}

int Params(const String& report, const std::vector<String>& given, const String& sibling) {
  Loaded r = FindReport(report, given, sibling);
  auto values = CheckParams(r.Layout, given);
  auto plugin = LoadPlugin(r.Info);
  TnrwReport rep;
  rep.SetLayout(r.Layout);
  TnFrmVisual form;
  auto panel = BuildPanel(rep, plugin.get(), values, &form);
  std::cout << r.Info.Name;
  if (!r.Layout.Title.empty()) std::cout << " - " << r.Layout.Title;
  if (!sibling.empty()) std::cout << "  (layout " << fs::path(r.Info.LayoutPath).filename().string() << ")";
  std::cout << '\n';
  TnpqPowerParam* params = rep.GetParams();
  for (int i = 0; i < params->Count(); ++i) {
    TnpqParamItem* p = params->Items(i);
    if (!p->Declared()) continue;
    const ParamDef* def = r.Layout.FindParam(p->Name());
    const String bounds = def ? ParamBounds(r.Layout, *def) : String();
    std::cout << "  " << p->Name() << " (" << ParamKindName(p->Kind()) << (bounds.empty() ? "" : " " + bounds)
              << (def && def->Range ? ", range" : "") << (p->MultiSelecao() ? ", multi" : "")
              << (p->Required() ? ", required" : "") << (p->Enabled() ? "" : ", disabled") << ")  " << p->Caption();
    if (!p->GetAsString().empty()) std::cout << "  = " << p->GetAsString();
    std::cout << '\n';
    for (const ParamChoice& c : p->Choices())
      std::cout << "      " << c.Value << (c.Caption != c.Value ? "  " + c.Caption : String()) << '\n';
    if (SameName(p->Name(), "ReportFor")) {
      if (String graphic = GraphicLayoutPath(r.Info); !graphic.empty() && graphic != r.Info.LayoutPath) {
        const ReportLayout altLayout = LoadLayout(graphic, r.Info.Name);
        const ParamDef* alt = altLayout.FindParam("ReportFor");
        for (const ParamChoice& c : alt ? alt->Choices : std::vector<ParamChoice>{})
          if (!OffersChoice(r.Layout, "ReportFor", c.Value))
            std::cout << "      " << c.Value << "  " << c.Caption << "  (layout "
                      << fs::path(graphic).filename().string() << ")\n";
      }
    }
  }
  String siblings;
  for (const String& s : PluginLoader::SiblingLayouts(r.Info)) siblings += (siblings.empty() ? "" : ", ") + s;
  if (!siblings.empty()) std::cout << "  layouts (--layout): " << siblings << '\n';
  TnActionList* actions = form.ActionList();
  if (actions->Count()) std::cout << "  actions (fisrep action):\n";
  for (int i = 0; i < actions->Count(); ++i) {
    const TAction* a = actions->Actions(i);
    std::cout << "    " << ActionName(a) << "  " << a->Caption;
    if (a->ShortCut) std::cout << "  " << ShortCutToText(a->ShortCut);
    std::cout << (a->Enabled ? "  enabled" : "  disabled") << '\n';
  }
  return kOk;
}

struct ActionOptions {
  String Report, Action, Db, Output, PrintOutput;
  std::vector<String> Params;
  bool Unattended = false;
};

// The file an action exports to: a file in an existing folder, not a folder, not the database.
void CheckExportTarget(const String& output, const String& db) {
  if (Trim(output).empty()) throw BadInput{"-o needs the file the action writes"};
  fs::path dir = fs::path(output).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw BadInput{"output folder does not exist: " + EchoText(dir.string())};
  if (fs::is_directory(output, ec)) throw BadInput{"the output is a folder: " + EchoText(output)};
  CheckOutputIsNotTheDatabase(output, db);
}

// Fires a toolbar action of a report's panel. A disabled action that a print enables gets that print first, on
// the same instance (into --print-output, or discarded); an export form, run headless, writes its module's
// default export into -o and nowhere else.
int RunAction(const ActionOptions& o) {
  Loaded r = FindReport(o.Report, o.Params);
  auto values = CheckParams(r.Layout, o.Params);
  CheckExportTarget(o.Output, o.Db);
  String printExt;
  if (!o.PrintOutput.empty()) {
    printExt = LowerCase(fs::path(o.PrintOutput).extension().string());
    if (printExt != ".txt" && printExt != ".pdf")
      throw BadInput{"--print-output must end in .txt or .pdf (got \"" + EchoText(o.PrintOutput) + "\")"};
    CheckOutputIsNotTheDatabase(o.PrintOutput, o.Db);
    if (fs::path(o.PrintOutput) == fs::path(o.Output)) throw BadInput{"--print-output and -o name the same file"};
  }
  ClearReportStop();
  auto conn = OpenDatabase(o.Db, false);
  auto plugin = LoadPlugin(r.Info);
  nDMConexao = conn.get();
  TnDMSQLDataSet sqlDataSet(nullptr, conn.get());
  nDMSQLDataSet = &sqlDataSet;
  struct Reset {
    ~Reset() {
      nDMConexao = nullptr;
      nDMSQLDataSet = nullptr;
      Exportacao::Limpar();
    }
  } reset;
  EndOfRun endOfRun;
  DialogService& dialogs = DialogService::Instance();
  dialogs.Reset();
  const bool interactive = !o.Unattended && isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
  if (interactive) dialogs.SetMode(DialogMode::Interactive);
  Nutil::SetUnattended(!interactive);
  Ndmcontrolelivro_u::SetCodigoUsuario(RunUser());

  TnrwReport rep;
  rep.SetLayout(r.Layout);
  TnFrmVisual form;
  auto panel = BuildPanel(rep, plugin.get(), values, &form);
  String wanted = Trim(o.Action);
  TAction* action = form.ActionList()->FindAction("act" + wanted);
  if (!action && wanted.size() > 3 && SameText(wanted.substr(0, 3), "act")) action = form.ActionList()->FindAction(wanted);
  if (!action || !panel) {
    String known;
    for (int i = 0; i < form.ActionList()->Count(); ++i)
      known += (known.empty() ? "" : ", ") + ActionName(form.ActionList()->Actions(i));
    throw BadInput{"report " + r.Info.Name + " has no action \"" + EchoText(wanted) + "\"" +
                   (known.empty() ? String(": its panel has none") : " (its actions: " + known + ")")};
  }
  const String name = ActionName(action);

  if (!action->Enabled) {
    // The print that may enable it, on the panel's own instance.
    CheckRequired(rep);
    std::unique_ptr<TnClientDataSet> main;
    try {
      main = OpenMainDataSet(rep);
    } catch (const ELayoutError& e) {
      throw BadInput{"bad layout: " + e.Message()};
    } catch (const Exception& e) {
      Say("the main data set could not be opened: " + e.Message());
      return kReportFailed;
    }
    rep.SetDataSet(main.get());
    std::unique_ptr<OutputFile> out;
    std::ostringstream discarded;
    if (!o.PrintOutput.empty()) out = std::make_unique<OutputFile>(o.PrintOutput);
    std::ostream& stream = out ? out->Stream() : static_cast<std::ostream&>(discarded);
    std::unique_ptr<OutputSink> sink;
    if (printExt == ".pdf")
      sink = std::make_unique<PdfSink>(stream, r.Layout.Title.empty() ? r.Info.Name : r.Layout.Title);
    else
      sink = std::make_unique<TextSink>(stream);
    rep.SetSink(sink.get());
    try {
      rep.PrintReport(*panel);
    } catch (const Exception& e) {
      PrintMessages(rep);
      Err(e.Message());
      return kReportFailed;
    }
    PrintMessages(rep);
    sink->Finish();
    if (out) out->Commit();
  }
  if (!action->Enabled)
    throw BadInput{"action " + name + " of report " + r.Info.Name + " is disabled: the print found nothing for it"};

  Exportacao::DefinirDestino(o.Output);
  try {
    action->Execute();
  } catch (const Exception& e) {
    Err(e.Message());
    return kReportFailed;
  }
  const Exportacao::Resultado feito = Exportacao::UltimaExportacao();
  if (feito.Registros < 0) {
    Say("action " + name + " wrote no file");
    return kReportFailed;
  }
  Say(EchoText(feito.Arquivo) + ": " + IntToStr(feito.Registros) + " registro(s)");
  return kOk;
}

// The schema goes on an empty database only.
void CheckEmptyForSchema(TnDMConexao& conn) {
  const SchemaCatalog& catalog = conn.Catalog();
  if (catalog.TableCount() == 0) return;
  if (catalog.HasTable("ESTADO") && catalog.HasTable("CONTROLELIVROPERIODO"))
    throw BadInput{"the database already has the schema"};
  throw BadInput{"the database is not empty: the schema goes on an empty database"};
}

int InitDemo(const String& file, int scale) {
  std::error_code ec;
  if (fs::exists(file, ec)) throw BadInput{"refusing to overwrite " + EchoText(file) + ": it already exists"};
  auto conn = OpenDatabase(file, true);
  const bool server = IsPostgresTarget(file);
  try {
    CheckEmptyForSchema(*conn);
  } catch (const BadInput&) {
    conn.reset();
    if (!server) fs::remove(file, ec);
    throw;
  }
  try {
    fisdb::CreateSchema(*conn);
    fisdb::CreateDemo(*conn, scale);
  } catch (const Exception& e) {
    conn.reset();
    if (!server) fs::remove(file, ec);
    Say("cannot create the demo database: " + FirstLine(e.Message()));
    return kReportFailed;
  }
  std::cout << "Demo database written to " << DescribeTarget(file) << '\n';
  return kOk;
}

int Schema(const String& db) {
  auto conn = OpenDatabase(db, true);
  CheckEmptyForSchema(*conn);
  try {
    fisdb::CreateSchema(*conn);
  } catch (const Exception& e) {
    Say("cannot create the schema: " + FirstLine(e.Message()));
    return kReportFailed;
  }
  return kOk;
}

// CLI11's message may quote an argument: each is shown as any echoed value, a connection text as its target.
String QuotingArguments(String message, int argc, char** argv) {
  std::vector<String> args(argv + 1, argv + argc);
  std::sort(args.begin(), args.end(), [](const String& a, const String& b) { return a.size() > b.size(); });
  for (const String& arg : args) {
    const size_t eq = arg.find('=');
    const bool option = arg.rfind("-", 0) == 0 && eq != String::npos;  // --db=TARGET
    const String value = option ? arg.substr(eq + 1) : arg;
    const String shown = IsPostgresTarget(value) ? DescribeTarget(value) : EchoText(value);
    if (!value.empty() && shown != value) message = StringReplace(message, value, shown, rfReplaceAll);
  }
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"fisrep: fiscal report plug-ins and their host"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "fisrep " + HostVersion());

  auto* list = app.add_subcommand("list", "List the reports");

  String paramsReport;
  std::vector<String> paramsGiven;
  auto* params = app.add_subcommand("params", "Show the parameter panel of a report");
  params->add_option("REPORT", paramsReport, "Report name")->required();
  params->add_option("-p,--param", paramsGiven, "NAME=VALUE applied to the panel first");
  String paramsLayout;
  params->add_option("--layout", paramsLayout, "A layout beside the report's own (its file name)");

  RunOptions ro;
  auto* run = app.add_subcommand("run", "Print a report");
  run->add_option("REPORT", ro.Report, "Report name")->required();
  run->add_option("--db", ro.Db, "SQLite file or PostgreSQL connection")->required();
  run->add_option("-p,--param", ro.Params, "Parameter NAME=VALUE (repeatable)");
  run->add_option("-o,--output", ro.Output, "Output file (.txt or .pdf)")->required();
  run->add_option("--layout", ro.Layout, "A layout beside the report's own (its file name)");
  run->add_option("--answer", ro.Answers, "Answer the next dialog (a button: sim, nao, ok...; repeatable)");
  run->add_flag("--unattended", ro.Unattended, "Never ask: dialogs take their default answer");
  run->add_flag("--continuous", ro.Continuous, "One endless page: no automatic page breaks");
  run->add_option("--cancel-after", ro.CancelAfter, "Ask the report to stop at the Nth progress step (tests)");

  ActionOptions ao;
  auto* actionCmd = app.add_subcommand("action", "Fire a toolbar action of a report's panel (an export)");
  actionCmd->add_option("REPORT", ao.Report, "Report name")->required();
  actionCmd->add_option("ACTION", ao.Action, "Action name (fisrep params REPORT lists them)")->required();
  actionCmd->add_option("--db", ao.Db, "SQLite file or PostgreSQL connection")->required();
  actionCmd->add_option("-p,--param", ao.Params, "Parameter NAME=VALUE (repeatable)");
  actionCmd->add_option("-o,--output", ao.Output, "The file the action writes")->required();
  actionCmd->add_option("--print-output", ao.PrintOutput, "Where the print that enables the action goes (.txt or .pdf)");
  actionCmd->add_flag("--unattended", ao.Unattended, "Never ask: dialogs take their default answer");

  String demoFile;
  int scale = 1;
  auto* demo = app.add_subcommand("init-demo", "Create a database with the schema and a demo office");
  demo->add_option("FILE", demoFile, "SQLite file to create")->required();
  demo->add_option("--scale", scale, "Documents per month multiplier")->check(CLI::Range(1, 1000));

  String schemaDb;
  auto* schema = app.add_subcommand("schema", "Create the schema on a database");
  schema->add_option("--db", schemaDb, "SQLite file or PostgreSQL connection")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 may quote an argument it did not expect, a connection text among them.
    std::ostringstream out, err;
    int rc = app.exit(e, out, err);
    std::cout << out.str();
    std::cerr << MaskConnectionPasswords(QuotingArguments(err.str(), argc, argv));
    return rc == 0 ? kOk : kBadInput;
  }

  try {
    if (*list) return List();
    if (*params) return Params(paramsReport, paramsGiven, paramsLayout);
    if (*run) return Run(ro);
    if (*actionCmd) return RunAction(ao);
    if (*demo) return InitDemo(demoFile, scale);
    if (*schema) return Schema(schemaDb);
  } catch (const BadInput& e) {
    Say(e.Message);
    return kBadInput;
  } catch (const EStopped&) {
    Say("stopped by the user; no output written");
    return kReportFailed;
  } catch (const Exception& e) {
    Say(e.Message());
    return kReportFailed;
  } catch (const std::exception& e) {
    Say(e.what());
    return kReportFailed;
  }
  return kBadInput;
}
