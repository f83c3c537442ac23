// Sub-reports printed inline through the plug-in loader.
#include "host/report/DMReport.h"

#include <array>
#include <filesystem>
#include <utility>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"

TnDMReport::TnDMReport(const String& plugin, const String& layoutFile, TComponent* owner)
    : TComponent(owner), FPlugin(PluginLoader::Load(plugin)), FRep(std::make_unique<TnrwReport>()) {
  String path = FPlugin->Info().LayoutPath;
  // A named variant replaces the plug-in's own layout path and is looked up in the folder of its
  // library.
  if (!layoutFile.empty()) path = (std::filesystem::path(FPlugin->Info().Library).parent_path() / layoutFile).string();
  if (path.empty() || !std::filesystem::exists(path))
    throw ELayoutError("Plug-in " + plugin + " sem o layout " + (layoutFile.empty() ? plugin + ".json" : layoutFile));
  ReportLayout layout = ReportLayout::Load(path);
  // A layout without a name takes the plug-in's.
  if (layout.Name.empty()) layout.Name = FPlugin->Info().Name;
  FRep->SetLayout(layout);
}

TnDMReport::~TnDMReport() {
  // The report object goes before the plug-in whose code may still be referenced by its handlers.
  FRep.reset();
  // Freed after the report object, which holds a plain pointer to this data set. The plug-in is
  // released last, as a member, once this body ends.
  FMain.reset();
}

void TnDMReport::PrintInline(TnrwReport& outer) {
  // Joins the outer report's run before anything is opened or printed.
  FRep->ShareRunWith(outer);
  // The next assignment frees the data set of an earlier print, so the report lets go of its
  // pointer first.
  FRep->SetDataSet(nullptr);
  FMain = OpenMainDataSet(*FRep);
  FRep->SetDataSet(FMain.get());
  FPlugin->Imprimir(FRep.get());
}

// Defined here because BaseDll.h only forward declares TnDMReport. A null sub-report prints
// nothing.
void TnrwBaseDll::RepInterno(TnDMReport* sub) {
  if (sub) sub->PrintInline(*FRep);
}

namespace {

struct SubReportBinding {
  String Plugin, Layout;
};

std::vector<SubReportBinding>& Bindings() {
  // Built on the first call, so registrations made during static initialisation find the list
  // ready, whatever order the source files are initialised in.
  static std::vector<SubReportBinding> b;
  return b;
}

// The registry takes plain function pointers: one per binding slot.
template <size_t I>
TComponent* MakeSubReport(TComponent* owner) {
  // The binding is looked up when the module is created, not when the factory is made; at() throws
  // for a slot that was never bound.
  const SubReportBinding& b = Bindings().at(I);
  return new TnDMReport(b.Plugin, b.Layout, owner);
}

template <size_t... I>
constexpr std::array<Nutilform::ModuleFactory, sizeof...(I)> MakeSlots(std::index_sequence<I...>) {
  return {&MakeSubReport<I>...};
}

// The upper limit of bindings in the process. The ten registered below count towards it, which
// leaves 22.
constexpr size_t kSlots = 32;
constexpr auto kFactories = MakeSlots(std::make_index_sequence<kSlots>{});

// The sub-reports the books print inline. The layout variants lie beside the plug-in.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterSubReport("TermsSubReport", "OpeningClosingTerms", "OpeningClosingTerms.json");
  RegisterSubReport("TermsSubReportGrafico", "OpeningClosingTerms", "OpeningClosingTermsGrafico.json");
  RegisterSubReport("TermsSubReportPaisagem", "OpeningClosingTerms", "OpeningClosingTermsPaisagem.json");
  RegisterSubReport("TermsSubReportGraficoPaisagem", "OpeningClosingTerms", "OpeningClosingTermsGraficoPaisagem.json");
  RegisterSubReport("TermsSubReportGraficoP1", "OpeningClosingTerms", "OpeningClosingTermsGraficoP1.json");
  RegisterSubReport("TermsSubReportTextoP1", "OpeningClosingTerms", "OpeningClosingTermsTextoP1.json");
  RegisterSubReport("EntryBookSubReport", "EntryBook", "EntryBook.json");
  RegisterSubReport("EntryBookSubReportGrafico", "EntryBook", "EntryBookGrafico.json");
  RegisterSubReport("ExitBookSubReport", "ExitBook", "ExitBook.json");
  RegisterSubReport("ExitBookSubReportGrafico", "ExitBook", "ExitBookGrafico.json");
  return true;
}();

}  // namespace

void RegisterSubReport(const String& moduleName, const String& plugin, const String& layoutFile) {
  auto& bindings = Bindings();
  // Checked before the list grows, so a refused registration leaves the bindings unchanged.
  if (bindings.size() >= kSlots) throw Exception("Sub-relatórios demais: " + moduleName);
  bindings.push_back({plugin, layoutFile});
  // The factory index must equal the binding's position: the third registration uses
  // kFactories[2], which reads Bindings().at(2). Removing or reordering entries would make modules
  // create the wrong sub-report.
  Nutilform::RegisterModule(moduleName, kFactories[bindings.size() - 1]);
}
