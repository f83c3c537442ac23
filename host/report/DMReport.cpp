// Sub-reports printed inline through the plug-in loader.
#include "host/report/DMReport.h"

#include <filesystem>

#include "host/data/ClientDataSet.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"

TnDMReport::TnDMReport(const String& plugin, const String& layoutFile, TComponent* owner)
    : TComponent(owner), FPlugin(PluginLoader::Load(plugin)), FRep(std::make_unique<TnrwReport>()) {
  String path = FPlugin->Info().LayoutPath;
  if (!layoutFile.empty())
    path = (std::filesystem::path(FPlugin->Info().Library).parent_path() / layoutFile).string();
  if (path.empty()) throw ELayoutError("Plug-in " + plugin + " não tem layout");
  ReportLayout layout = ReportLayout::Load(path);
  if (layout.Name.empty()) layout.Name = FPlugin->Info().Name;
  FRep->SetLayout(layout);
}

TnDMReport::~TnDMReport() {
  // The report object goes before the plug-in whose code may still be referenced by its handlers.
  FRep.reset();
  FMain.reset();
}

void TnDMReport::PrintInline(TnrwReport& outer) {
  FRep->ShareRunWith(outer);
  FRep->SetDataSet(nullptr);
  FMain = OpenMainDataSet(*FRep);
  FRep->SetDataSet(FMain.get());
  FPlugin->Imprimir(FRep.get());
}

void TnrwBaseDll::RepInterno(TnDMReport* sub) {
  if (sub) sub->PrintInline(*FRep);
}
