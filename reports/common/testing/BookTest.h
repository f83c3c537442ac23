// What every book's tests share: a plug-in printed as the runner prints it and read back from the recorder,
// the fixture database of a test on either backend (SQLite, and PostgreSQL when FISREP_TEST_PG is set), the
// parameter panel, and the helpers that read printed text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "db/testing/DemoDatabase.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"
#include "host/report/Ndialogs.h"
#include "host/report/PluginLoader.h"
#include "host/util/internal/TestDatabase.h"

namespace booktest {

using Values = std::vector<std::pair<String, String>>;
using Lista = std::vector<String>;

// The terms justify their text: compare with single blanks.
inline String Plain(const String& s) {
  String out;
  for (char c : s) {
    const bool blank = c == ' ' || c == '\r' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// An amount as the registers print it.
inline String Money(double v) { return v == 0 ? "0,00" : FormatFloat("##,###,##0.00", v); }

// The texts of the terms printed in a pass (-1: the drawing one, 0: every pass), blanks collapsed.
inline Lista Termos(const RecorderSink& rec, int pass = -1) {
  Lista out;
  for (const RecordedEvent& s : rec.Sections(pass))
    if ((pass >= 0 || s.Drawing) && s.Owner == "OpeningClosingTerms" && !s.Value("pTextoTermo").empty())
      out.push_back(Plain(s.Value("pTextoTermo")));
  return out;
}

// The sections numbered numero among those given, in order.
inline std::vector<RecordedEvent> DoNumero(const std::vector<RecordedEvent>& secoes, int numero) {
  std::vector<RecordedEvent> out;
  for (const RecordedEvent& s : secoes)
    if (s.Number == numero) out.push_back(s);
  return out;
}

// The value of the label or parameter nome in each section given.
inline Lista Valores(const std::vector<RecordedEvent>& secoes, const char* nome) {
  Lista out;
  for (const RecordedEvent& s : secoes) out.push_back(s.Value(nome));
  return out;
}

// The recorder, keeping also the rules each section drew (a graphic layout is told apart by them).
class ShapeRecorder : public RecorderSink {
 public:
  void Section(const PrintedSection& section) override {
    RecorderSink::Section(section);
    FShapes.push_back(section.Shapes);
  }
  // Every section of the drawing pass with the rules it drew.
  std::vector<std::pair<RecordedEvent, std::vector<PlacedShape>>> Drawn() const {
    std::vector<std::pair<RecordedEvent, std::vector<PlacedShape>>> out;
    size_t i = 0;
    for (const RecordedEvent& e : Events()) {
      if (e.What != RecordedEvent::Section) continue;
      if (e.Drawing && e.Pass == LastPass()) out.emplace_back(e, FShapes[i]);
      ++i;
    }
    return out;
  }

 private:
  std::vector<std::vector<PlacedShape>> FShapes;
};

inline bool Drew(const std::vector<PlacedShape>& shapes, const String& name) {
  return std::any_of(shapes.begin(), shapes.end(), [&](const PlacedShape& s) { return s.Name == name; });
}

// One print of a plug-in and what the recorder kept of it.
template <class Sink = RecorderSink>
struct PluginRun {
  explicit PluginRun(const String& book) : Book(book), plugin(PluginLoader::Load(book)) {}

  String Book;
  std::unique_ptr<LoadedPlugin> plugin;
  TnrwReport rep;
  Sink rec;
  std::unique_ptr<TnClientDataSet> main;
  std::unique_ptr<TnrwBaseDll> panel;

  Lista Terms(int pass = -1) const { return Termos(rec, pass); }

  // The book's own sections of the drawing pass, in any of its layouts (the terms are another plug-in's).
  std::vector<RecordedEvent> Drawn() const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(-1))
      if (s.Drawing && s.Owner.rfind(Book, 0) == 0) out.push_back(s);
    return out;
  }
  std::vector<RecordedEvent> Sections(int numero) const { return DoNumero(Drawn(), numero); }
  Lista Values(int numero, const char* nome) const { return Valores(Sections(numero), nome); }
};

// The database of a test on the backend ("sqlite", or "pg": null when FISREP_TEST_PG is not set) with the
// schema; the loader looks in the plug-ins' folder and no dialog has been asked yet.
inline std::unique_ptr<fixture::TestDatabase> AbrirBanco(const String& backend) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto db = fixture::TestDatabase::CreateCached(backend, "schema",
                                                [](fixture::TestDatabase& d) { fisdb::CreateSchema(d.Conn()); });
  if (!db) return nullptr;
  DialogService::Instance().Reset();
  return db;
}

// A fresh copy of the demo office of `fisrep init-demo` on the backend, as AbrirBanco gives a database.
inline std::unique_ptr<fixture::TestDatabase> AbrirDemo(const String& backend, int scale = 1) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto db = fisdb::testing::DemoDatabase(backend, scale);
  DialogService::Instance().Reset();
  return db;
}

// The demo with its amounts and quantities at their widest (fisdb::testing::LargeAmountsDemo), as AbrirDemo.
inline std::unique_ptr<fixture::TestDatabase> AbrirDemoValoresAltos(const String& backend) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto db = fisdb::testing::LargeAmountsDemo(backend);
  DialogService::Instance().Reset();
  return db;
}

// The plug-in's layout, or another layout file of the plug-ins folder when given.
inline ReportLayout CarregarLayout(const LoadedPlugin& plugin, const String& layoutFile = "") {
  return ReportLayout::Load(layoutFile.empty() ? plugin.Info().LayoutPath
                                               : String(FISREP_PLUGIN_DIR) + "/" + layoutFile);
}

// Prints as the runner does with the given layout: the panel, the parameters and the main data set.
template <class Run>
void ImprimirLayout(Run& r, const ReportLayout& layout, const Values& values) {
  r.rep.SetLayout(layout);
  r.panel.reset(r.plugin->ClassDll()->Create(&r.rep));
  r.panel->AntesConfigurar();
  r.panel->DepoisConfigurar(nullptr);
  for (const auto& [n, v] : values) r.rep.GetParams()->SetValues(n, v);
  r.main = OpenMainDataSet(r.rep);
  r.rep.SetDataSet(r.main.get());
  r.rep.SetSink(&r.rec);
  r.plugin->Imprimir(&r.rep);
}

// Prints with the plug-in's layout (another file of the plug-ins folder when given, with another page length
// when given).
template <class Run>
void Imprimir(Run& r, const Values& values, const String& layoutFile = "", int linhasPagina = 0) {
  ReportLayout layout = CarregarLayout(*r.plugin, layoutFile);
  if (linhasPagina > 0) layout.Page.Portrait.Lines = linhasPagina;
  ImprimirLayout(r, layout, values);
}

// The period's dates and more values.
inline Values Periodo(const String& ini, const String& fim, Values extra = {}) {
  Values v{{"pDataInicial", ini}, {"pDataFinal", fim}};
  v.insert(v.end(), extra.begin(), extra.end());
  return v;
}
inline Values Jan(Values extra = {}) { return Periodo("01/01/2026", "31/01/2026", std::move(extra)); }

// A book's parameter panel as the host shows it, and the user changing it.
struct Painel {
  explicit Painel(const String& book) : plugin(Carregar(book)) {
    rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
    panel.reset(plugin->ClassDll()->Create(&rep));
    panel->DepoisConfigurar(nullptr);
  }
  void Mudar(const char* nome, const char* valor) {
    rep.GetParams()->Param(nome)->SetValue(valor);
    panel->DoParamChange(&rep, rep.GetParams()->Param(nome));
  }
  bool Habilitado(const char* nome) { return rep.GetParams()->Param(nome)->Enabled(); }
  static std::unique_ptr<LoadedPlugin> Carregar(const String& book) {
    setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
    return PluginLoader::Load(book);
  }

  std::unique_ptr<LoadedPlugin> plugin;
  TnrwReport rep;
  std::unique_ptr<TnrwBaseDll> panel;
};

// A test run on each backend with its own database: rows go in with bound values.
class DatabaseTest : public ::testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = AbrirBanco(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG is not set";
  }
  void TearDown() override { DialogService::Instance().Reset(); }

  void Exec(const String& sql, std::initializer_list<Variant> values = {}) {
    db->Conn().ExecSQL(sql, values.size() ? VarArrayOf(std::vector<Variant>(values)) : Variant());
  }
  // The first column of the first row, 0 when there is none or it is null.
  double Scalar(const String& sql) {
    std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(sql, Variant()));
    return c->IsEmpty() || c->Fields(0)->IsNull() ? 0 : c->Fields(0)->AsFloat();
  }

  std::unique_ptr<fixture::TestDatabase> db;
};

}  // namespace booktest
