// Layout variables: names a layout or a report evaluates through host callbacks ("gemVTextoTermo",
// "gemVDadosTermo"), registered by the services that know how to compute them.
#pragma once

#include <functional>
#include <vector>

#include "host/rtl/Variant.h"

using LayoutVariableFn = std::function<String(TObject* context, const std::vector<Variant>& args)>;

class FISHOST_API TnLayoutVariables {
 public:
  static TnLayoutVariables& Global();
  void Register(const String& name, LayoutVariableFn fn);  // a second registration replaces the first
  int IndexOf(const String& name) const;                   // -1 when unknown
  int Count() const { return static_cast<int>(FItems.size()); }
  // "Variável de layout inexistente: <index>" for a bad index.
  String Evaluate(int index, TObject* context, const std::vector<Variant>& args) const;

 private:
  std::vector<std::pair<String, LayoutVariableFn>> FItems;
};
