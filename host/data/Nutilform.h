// The module registry: calculation, export and sub-report modules created by registered class name
// (case-insensitive exact keys; nothing is ever loaded by name), and the named-instance table.
#pragma once

#include "host/rtl/Classes.h"

namespace Nutilform {

using ModuleFactory = TComponent* (*)(TComponent* owner);

// A name registered twice raises "Módulo registrado duas vezes: <name>" (at start-up, for the static
// registrations), so that no module is ever declared by two families.
FISHOST_API void RegisterModule(const String& className, ModuleFactory factory);
// Tests: puts another factory under the name (nullptr removes it) and gives back the one it replaced.
FISHOST_API ModuleFactory SubstituirModulo(const String& className, ModuleFactory factory);
FISHOST_API bool ModuleRegistered(const String& className);
// A new module owned by the caller (or by owner); unknown name: Exception "Módulo não registrado: <name>".
FISHOST_API TComponent* CriarDMNovo(const String& className, TComponent* owner = nullptr);
// A module kept in the host's instance table under (class, instance); the same pair gives the same object.
FISHOST_API TComponent* CriarDM(const String& className, TComponent* owner = nullptr, const String& instanceName = "");
// Frees the (class, instance) module; an unknown pair is a logged no-op.
FISHOST_API void DestruirDM(const String& className, const String& instanceName = "");
// Frees and sets nil; nil accepted. Leaves the instance table too when the module was made by CriarDM.
FISHOST_API void DestruirDMDefinitivo(TComponent*& m);
template <class T>
void DestruirDMDefinitivo(T*& m) {
  TComponent* c = m;
  m = nullptr;
  DestruirDMDefinitivo(c);
}
// Frees every module of the instance table (the end of a run).
FISHOST_API void DestruirTodosDM();
// Messages of the registry that the runner shows at the end (the logged no-ops).
FISHOST_API std::vector<String> TakeLog();

}  // namespace Nutilform
