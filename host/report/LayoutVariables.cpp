// The registry of layout variables.
#include "host/report/LayoutVariables.h"

#include "host/rtl/SysUtils.h"

TnLayoutVariables& TnLayoutVariables::Global() {
  static TnLayoutVariables v;
  return v;
}

// Replacing in place keeps the index, and new names go to the end, so an index obtained from
// IndexOf stays valid.
void TnLayoutVariables::Register(const String& name, LayoutVariableFn fn) {
  int i = IndexOf(name);
  if (i >= 0)
    FItems[static_cast<size_t>(i)].second = std::move(fn);
  else
    FItems.emplace_back(name, std::move(fn));
}

int TnLayoutVariables::IndexOf(const String& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameName(FItems[i].first, name)) return static_cast<int>(i);
  return -1;
}

String TnLayoutVariables::Evaluate(int index, TObject* context, const std::vector<Variant>& args) const {
  // The range is tested before the item is touched. A name registered with an empty function
  // counts as missing, since calling it would throw std::bad_function_call.
  if (index < 0 || index >= Count() || !FItems[static_cast<size_t>(index)].second)
    throw Exception("Variável de layout inexistente: " + IntToStr(index));
  return FItems[static_cast<size_t>(index)].second(context, args);
}
