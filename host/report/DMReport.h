// TnDMReport: a sub-report module. It holds a report object of its own (layout, values, main data set,
// handlers) bound to another report plug-in, and prints inline on the output of the report that prints it.
#pragma once

#include <memory>

#include "host/report/PluginLoader.h"
#include "host/report/Report.h"

class FISHOST_API TnDMReport : public TComponent {
 public:
  // Loads the plug-in (EPluginError "Plug-in <name> não encontrado") and its layout; layoutFile names a
  // layout variant beside the plug-in ("" = <plugin>.json).
  TnDMReport(const String& plugin, const String& layoutFile = "", TComponent* owner = nullptr);
  ~TnDMReport() override;

  TnrwReport* Rep() { return FRep.get(); }
  TnpqPowerParam* GetParams() { return FRep->GetParams(); }
  // Opens the main data set with the current values and runs the plug-in's Imprimir on the outer output:
  // same pages, page counter and pass. Its last page is closed when it returns.
  void PrintInline(TnrwReport& outer);

 private:
  std::unique_ptr<LoadedPlugin> FPlugin;
  std::unique_ptr<TnrwReport> FRep;
  std::unique_ptr<TnClientDataSet> FMain;
};

// Binds a sub-report module name ("TermsSubReport") to a plug-in and a layout file beside it, registered
// in the module registry so that reports create it by name with Nutilform::CriarDMNovo.
FISHOST_API void RegisterSubReport(const String& moduleName, const String& plugin, const String& layoutFile = "");
