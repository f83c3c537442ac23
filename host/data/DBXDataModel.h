// The host's data module nDMDBXDataModel: the global filter values (a name=value list) that a report sets
// around module runs and that the accounting balance module honours.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "host/rtl/Classes.h"

class FISHOST_API TnDMDBXDataModel : public TComponent {
 public:
  explicit TnDMDBXDataModel(TComponent* owner = nullptr) : TComponent(owner) {}
  // name=value lines, e.g. "gFiltroLctoCtbDataInicial", "gFiltroLctoCtbDataFinal", "gFiltroLctoCtb".
  TStringList* FiltrosGlobais() { return &FFiltros; }
  String FiltroGlobal(const String& name) const { return FFiltros.Values(name); }
  void SetFiltroGlobal(const String& name, const String& value) { FFiltros.SetValues(name, value); }
  // The end of a run: no filter value survives into the next report.
  void LimparFiltrosGlobais() { FFiltros.Clear(); }

 private:
  TStringList FFiltros;
};

// Always present (a host singleton); never freed by callers.
FISHOST_API extern TnDMDBXDataModel* nDMDBXDataModel;

// Sets name=value pairs on nDMDBXDataModel for a scope and puts every one back to "" when it ends, whatever
// happens: the form reports use around accounting-module runs.
class FISHOST_API TnFiltroGlobalScope {
 public:
  TnFiltroGlobalScope(std::initializer_list<std::pair<String, String>> values);
  ~TnFiltroGlobalScope();
  TnFiltroGlobalScope(const TnFiltroGlobalScope&) = delete;
  TnFiltroGlobalScope& operator=(const TnFiltroGlobalScope&) = delete;

 private:
  std::vector<String> FNames;
};
