// The data-set handle registry. Data sets leave it in their destructor, through the cursor's destroy hook.
#include "host/data/Handles.h"

#include <unordered_map>

#include "host/data/ClientDataSet.h"
#include "host/rtl/SysUtils.h"

namespace Handles {
namespace {

struct Registry {
  std::unordered_map<int, TnClientDataSet*> ById;
  std::unordered_map<TnClientDataSet*, int> ByDataSet;
  int Next = 0;
};

Registry& Reg() {
  static Registry r;
  return r;
}

void Forget(TnClientDataSet* ds) {
  Registry& r = Reg();
  auto it = r.ByDataSet.find(ds);
  if (it == r.ByDataSet.end()) return;
  r.ById.erase(it->second);
  r.ByDataSet.erase(it);
}

}  // namespace

int Register(TnClientDataSet* ds) {
  if (!ds) return 0;
  Registry& r = Reg();
  if (auto it = r.ByDataSet.find(ds); it != r.ByDataSet.end()) return it->second;
  TnClientDataSet::SetDestroyObserver(&Forget);
  // Ids only grow, so a stale id never names a later data set.
  const int id = ++r.Next;
  r.ById[id] = ds;
  r.ByDataSet[ds] = id;
  return id;
}

TnClientDataSet* Resolve(int id) {
  const Registry& r = Reg();
  auto it = r.ById.find(id);
  return it == r.ById.end() ? nullptr : it->second;
}

TnClientDataSet* ResolveOrRaise(int id) {
  if (TnClientDataSet* ds = Resolve(id)) return ds;
  throw Exception("Referência de conjunto de dados inválida: " + IntToStr(id));
}

TnClientDataSet* FromValue(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return nullptr;
  const String text = Trim(value.AsString());
  if (text.empty()) return nullptr;
  int id = 0;
  // A value that is not a whole number can name no data set: the same message as an unknown id.
  if (!TryStrToInt(text, id)) throw Exception("Referência de conjunto de dados inválida: " + text);
  return id == 0 ? nullptr : ResolveOrRaise(id);
}

}  // namespace Handles
