// Finding and loading report plug-ins: each is <Name>.so with its layout <Name>.json beside it, in the
// folders of FISREP_PLUGIN_PATH or else <runner dir>/../plugins. The runner and sub-report modules share it.
#pragma once

#include <memory>
#include <vector>

#include "host/report/Layout.h"

class TnrwBaseDllClass;

// The version of the host library the plug-ins run in ("fisrep --version").
FISHOST_API String HostVersion();

using ClassDllFn = const TnrwBaseDllClass* (*)();
using ImprimirFn = void (*)(TObject*);

// Raised for a plug-in that is missing, cannot be loaded or lacks an entry point.
class FISHOST_API EPluginError : public Exception {
 public:
  using Exception::Exception;
};

struct PluginInfo {
  String Name;        // the report name: the file name without ".so"
  String Library;     // full path of the .so
  String LayoutPath;  // full path of the .json beside it ("" when there is none)
};

class FISHOST_API LoadedPlugin {
 public:
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  const PluginInfo& Info() const { return FInfo; }
  const TnrwBaseDllClass* ClassDll() const { return FClassDll(); }
  void Imprimir(TObject* report) const { FImprimir(report); }

 private:
  friend class PluginLoader;
  LoadedPlugin() = default;
  PluginInfo FInfo;
  void* FHandle = nullptr;
  ClassDllFn FClassDll = nullptr;
  ImprimirFn FImprimir = nullptr;
};

class FISHOST_API PluginLoader {
 public:
  // The folders searched, in order: FISREP_PLUGIN_PATH (":"-separated) or else <exe dir>/../plugins.
  static std::vector<String> SearchPath();
  // Every plug-in with a layout beside it, sorted by name.
  static std::vector<PluginInfo> List();
  // nullopt-like: Name empty when not found.
  static PluginInfo Find(const String& name);
  // dlopen(RTLD_NOW | RTLD_LOCAL) and both entry points; EPluginError naming what was wrong.
  static std::unique_ptr<LoadedPlugin> Load(const String& name);
  static std::unique_ptr<LoadedPlugin> LoadFile(const PluginInfo& info);
  // The layouts beside a report's own, by file name without ".json": <Name><Suffix>.json in its folder that no
  // plug-in of a longer name claims (the graphic model, the templates of a report printed in several forms), sorted.
  static std::vector<String> SiblingLayouts(const PluginInfo& info);
};
