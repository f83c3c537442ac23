// The global filter values module.
#include "host/data/DBXDataModel.h"

namespace {

TnDMDBXDataModel& Instance() {
  static auto* m = new TnDMDBXDataModel(nullptr);  // never freed: modules may read it during teardown
  return *m;
}

}  // namespace

TnDMDBXDataModel* nDMDBXDataModel = &Instance();

TnFiltroGlobalScope::TnFiltroGlobalScope(std::initializer_list<std::pair<String, String>> values) {
  for (const auto& [name, value] : values) {
    FNames.push_back(name);
    nDMDBXDataModel->SetFiltroGlobal(name, value);
  }
}

TnFiltroGlobalScope::~TnFiltroGlobalScope() {
  for (const String& name : FNames) nDMDBXDataModel->SetFiltroGlobal(name, "");
}
