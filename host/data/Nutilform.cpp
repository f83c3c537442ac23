// The module registry and the named-instance table.
#include "host/data/Nutilform.h"

#include <map>
#include <utility>

namespace {

struct Registry {
  std::map<String, std::pair<String, Nutilform::ModuleFactory>> factories;  // folded name -> (name, factory)
  // (folded class, folded instance) -> module
  std::map<std::pair<String, String>, TComponent*> instances;
  std::vector<String> log;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// Owned by a module of the instance table: dies with it, however the module is freed (DestruirDM, a
// FreeAndNil in the report, its owner), and takes its table entry along so the table never dangles.
class InstanceGuard : public TComponent {
 public:
  InstanceGuard(TComponent* module, std::pair<String, String> key) : TComponent(module), FKey(std::move(key)) {}
  ~InstanceGuard() override {
    auto& inst = Reg().instances;
    auto it = inst.find(FKey);
    if (it != inst.end() && it->second == Owner()) inst.erase(it);
  }

 private:
  std::pair<String, String> FKey;
};

}  // namespace

namespace Nutilform {

void RegisterModule(const String& className, ModuleFactory factory) {
  if (className.empty() || !factory) throw Exception("Registro de módulo inválido: " + className);
  // Two families declaring the same module would silently replace each other's cursors.
  if (!Reg().factories.emplace(FoldCase(className), std::make_pair(className, factory)).second)
    throw Exception("Módulo registrado duas vezes: " + className);
}

ModuleFactory SubstituirModulo(const String& className, ModuleFactory factory) {
  auto& slot = Reg().factories[FoldCase(className)];
  ModuleFactory before = slot.second;
  if (factory)
    slot = {className, factory};
  else
    Reg().factories.erase(FoldCase(className));
  return before;
}

bool ModuleRegistered(const String& className) { return Reg().factories.count(FoldCase(className)) != 0; }

TComponent* CriarDMNovo(const String& className, TComponent* owner) {
  auto it = Reg().factories.find(FoldCase(className));
  if (it == Reg().factories.end()) throw Exception("Módulo não registrado: " + className);
  TComponent* m = it->second.second(owner);
  if (!m) throw Exception("Módulo não registrado: " + className);
  return m;
}

TComponent* CriarDM(const String& className, TComponent* owner, const String& instanceName) {
  auto key = std::make_pair(FoldCase(className), FoldCase(instanceName));
  auto& inst = Reg().instances;
  auto it = inst.find(key);
  if (it != inst.end()) return it->second;
  TComponent* m = CriarDMNovo(className, owner);
  inst[key] = m;
  new InstanceGuard(m, key);
  return m;
}

void DestruirDM(const String& className, const String& instanceName) {
  auto& inst = Reg().instances;
  auto it = inst.find({FoldCase(className), FoldCase(instanceName)});
  if (it == inst.end()) {
    Reg().log.push_back("DestruirDM: nenhum módulo " + className + " com a instância '" + instanceName + "'");
    return;
  }
  TComponent* m = it->second;
  inst.erase(it);
  delete m;
}

void DestruirDMDefinitivo(TComponent*& m) {
  if (!m) return;
  auto& inst = Reg().instances;
  for (auto it = inst.begin(); it != inst.end(); ++it)
    if (it->second == m) {
      inst.erase(it);
      break;
    }
  FreeAndNil(m);
}

void DestruirTodosDM() {
  auto& inst = Reg().instances;
  while (!inst.empty()) {
    TComponent* m = inst.begin()->second;
    inst.erase(inst.begin());
    delete m;
  }
}

std::vector<String> TakeLog() { return std::exchange(Reg().log, {}); }

}  // namespace Nutilform
