// Exceptions, TObject and the component ownership model.
#include "host/rtl/System.h"

#include <cxxabi.h>

#include <algorithm>
#include <typeinfo>

#include "host/rtl/SysUtils.h"

// Implements the exception base, class names for messages, the rounding into Currency and the
// ownership tree of components. A component's FOwner and its place in the owner's FComponents form
// one link, which InsertComponent and RemoveComponent change together. Constructor and destructor
// go through these two, so deleting an owner frees its children and deleting a child detaches it.
Exception::Exception(String message) : FMessage(std::move(message)) {}
Exception::~Exception() = default;

void Abort() { throw EAbort(); }

TObject::~TObject() = default;

// Reads the dynamic type, so a derived object reports its own class. The demangled buffer comes
// from malloc and must be freed; if demangling fails, the mangled name is used.
String TObject::ClassName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  String name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == String::npos ? name : name.substr(colon + 2);
}

// Needs a non-null object, which As ensures by returning early for nil.
void RaiseInvalidCast(const TObject* o, const char* target) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(target, nullptr, nullptr, &status);
  String t = (status == 0 && demangled) ? demangled : target;
  std::free(demangled);
  throw EInvalidCast("Invalid class typecast: " + o->ClassName() + " as " + t);
}

Currency Currency::FromDouble(double v) {
  // Adding half before the cut rounds halves away from zero: 1.23456 scales to 12345.6, then
  // 12346.1, and is stored as 12346.
  double scaled = v * 10000.0 + (v < 0 ? -0.5 : 0.5);
  // Outside the 64-bit range (and NaN) the cast is undefined: refuse, as the other conversions do.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
    throw EConvertError(FloatToStr(v) + " is out of the Currency range");
  Currency c;
  c.Scaled = static_cast<int64_t>(scaled);
  return c;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Last created first; each leaves our list as it dies.
  while (!FComponents.empty()) delete FComponents.back();
}

TComponent* TComponent::Components(int i) const {
  if (i < 0 || i >= ComponentCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return FComponents[static_cast<size_t>(i)];
}

TComponent* TComponent::FindComponent(const String& name) const {
  // Components without a name are never found by an empty search.
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameName(c->Name(), name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  // Leaving the former owner first keeps a component from being in two lists and deleted twice.
  if (c->FOwner) c->FOwner->RemoveComponent(c);
  c->FOwner = this;
  FComponents.push_back(c);
}

// Only unlinks; the component is not freed and no longer has an owner to free it.
void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(FComponents.begin(), FComponents.end(), c);
  if (it != FComponents.end()) FComponents.erase(it);
  c->FOwner = nullptr;
}
