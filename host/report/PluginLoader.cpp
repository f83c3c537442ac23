// Plug-in discovery and loading with dlopen.
#include "host/report/PluginLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Follows the kernel's link to the running binary, so the result does not depend on the working
// directory; "." stands in when the link cannot be read.
String ExeDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? String(".") : exe.parent_path().string();
}

// Accepts ASCII letters, digits, '_' and '-' only, so "../x" fails at its first dot and an
// accented letter fails too.
bool ValidName(const String& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

std::vector<String> PluginLoader::SearchPath() {
  std::vector<String> dirs;
  if (const char* env = std::getenv("FISREP_PLUGIN_PATH"); env && *env) {
    String s = env;
    size_t start = 0;
    // Empty items are dropped: "/a::/b" gives "/a" (0 to 2), nothing at 3, then "/b" (4 to 6). The
    // last item sets start to size + 1, which ends the loop.
    while (start <= s.size()) {
      size_t end = s.find(':', start);
      if (end == String::npos) end = s.size();
      if (end > start) dirs.push_back(s.substr(start, end - start));
      start = end + 1;
    }
  } else {
    // The ".." is folded in the text alone: /opt/x/bin becomes /opt/x/plugins.
    dirs.push_back((fs::path(ExeDir()) / ".." / "plugins").lexically_normal().string());
  }
  return dirs;
}

std::vector<PluginInfo> PluginLoader::List() {
  std::vector<PluginInfo> out;
  for (const String& dir : SearchPath()) {
    std::error_code ec;
    // With ec given, a folder that is missing or cannot be opened yields no entries instead of
    // throwing, so the search goes on to the next one.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (entry.path().extension() != ".so") continue;
      PluginInfo info;
      info.Name = entry.path().stem().string();
      fs::path layout = entry.path();
      layout.replace_extension(".json");
      if (!fs::exists(layout)) continue;
      bool seen = std::any_of(out.begin(), out.end(), [&](const PluginInfo& p) { return SameName(p.Name, info.Name); });
      if (seen) continue;  // an earlier folder of the path wins
      info.Library = entry.path().string();
      info.LayoutPath = layout.string();
      out.push_back(std::move(info));
    }
  }
  std::sort(out.begin(), out.end(), [](const PluginInfo& a, const PluginInfo& b) { return a.Name < b.Name; });
  return out;
}

// The first match in path order wins. Unlike List, it also accepts a library without a layout and
// leaves LayoutPath empty.
PluginInfo PluginLoader::Find(const String& name) {
  // Only plain names: a report name never becomes a path outside the plug-in folders.
  if (!ValidName(name)) return {};
  for (const String& dir : SearchPath()) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (entry.path().extension() != ".so" || !SameName(entry.path().stem().string(), name)) continue;
      PluginInfo info;
      info.Name = entry.path().stem().string();
      info.Library = entry.path().string();
      fs::path layout = entry.path();
      layout.replace_extension(".json");
      if (fs::exists(layout)) info.LayoutPath = layout.string();
      return info;
    }
  }
  return {};
}

std::unique_ptr<LoadedPlugin> PluginLoader::Load(const String& name) {
  PluginInfo info = Find(name);
  if (info.Name.empty()) throw EPluginError("Plug-in " + name + " não encontrado");
  return LoadFile(info);
}

std::unique_ptr<LoadedPlugin> PluginLoader::LoadFile(const PluginInfo& info) {
  // Clears any older error, so the message below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes an unresolved function fail here rather than in mid-report; RTLD_LOCAL keeps
  // the entry points, named alike in each plug-in, out of the others' symbol lookup.
  void* handle = dlopen(info.Library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* err = dlerror();
    throw EPluginError("Plug-in " + info.Name + " não pôde ser carregado: " + (err ? err : "?"));
  }
  // The object owns the handle before the symbols are looked up, so the throw below also closes
  // the library.
  std::unique_ptr<LoadedPlugin> p(new LoadedPlugin());
  p->FInfo = info;
  p->FHandle = handle;
  p->FClassDll = reinterpret_cast<ClassDllFn>(dlsym(handle, "ClassDll"));
  p->FImprimir = reinterpret_cast<ImprimirFn>(dlsym(handle, "Imprimir"));
  if (!p->FClassDll || !p->FImprimir)
    throw EPluginError("Plug-in " + info.Name + " não exporta " + (!p->FClassDll ? "ClassDll" : "Imprimir"));
  return p;
}

std::vector<String> PluginLoader::SiblingLayouts(const PluginInfo& info) {
  std::vector<String> out;
  const fs::path dir = fs::path(info.LayoutPath).parent_path();
  std::error_code ec;
  std::vector<String> others;
  // With plug-ins Livro and LivroFiscal, a search for Livro leaves LivroFiscalA.json to
  // LivroFiscal and keeps LivroResumo.json.
  for (const PluginInfo& p : List())
    if (p.Name.size() > info.Name.size() && p.Name.rfind(info.Name, 0) == 0) others.push_back(p.Name);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& f = entry.path();
    const String stem = f.stem().string();
    if (f.extension() != ".json" || stem == info.Name || stem.rfind(info.Name, 0) != 0) continue;
    if (std::any_of(others.begin(), others.end(), [&](const String& o) { return stem.rfind(o, 0) == 0; })) continue;
    out.push_back(stem);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Pointers into the library, such as the one ClassDll returns, must not be used after this.
LoadedPlugin::~LoadedPlugin() {
  if (FHandle) dlclose(FHandle);
}

String HostVersion() { return FISHOST_VERSION; }
