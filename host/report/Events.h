// Event slots of the report object: a handler together with the object that installed it, so that a
// report instance can clear, when it dies, every slot that still points into it.
#pragma once

#include <functional>
#include <utility>

#include "host/rtl/System.h"

template <class... Args>
class TnEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Set(TObject* object, Handler handler) {
    FObject = handler ? object : nullptr;
    FHandler = std::move(handler);
  }
  // Rep()->OnAfterSection.Bind(this, &TMyReport::DoAfterSection)
  template <class C>
  void Bind(C* object, void (C::*method)(Args...)) {
    Set(object, [object, method](Args... args) { (object->*method)(args...); });
  }
  void Clear() {
    FHandler = nullptr;
    FObject = nullptr;
  }
  TnEvent& operator=(std::nullptr_t) {
    Clear();
    return *this;
  }

  bool Assigned() const { return static_cast<bool>(FHandler); }
  explicit operator bool() const { return Assigned(); }
  TObject* Object() const { return FObject; }

  // A copy runs, so a handler may clear or replace its own slot while it runs.
  void operator()(Args... args) const {
    if (!FHandler) return;
    Handler h = FHandler;
    h(args...);
  }

 private:
  Handler FHandler;
  TObject* FObject = nullptr;
};
