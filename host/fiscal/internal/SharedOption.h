// The one process-wide instance of an option class: made on first use, freed by its Destroy or when the shared
// state is reset (the connection it read from is gone), so that the next use reads the database it is given.
#pragma once

#include "host/data/SharedState.h"

namespace fiscal_internal {

template <class T>
class SharedOption {
 public:
  static T* Get() {
    static const bool registered = (SharedState::RegisterReset(&Destroy), true);
    (void)registered;
    if (!FInstance) FInstance = new T();
    return FInstance;
  }
  static void Destroy() {
    T* p = FInstance;
    FInstance = nullptr;
    delete p;
  }

 private:
  static inline T* FInstance = nullptr;
};

}  // namespace fiscal_internal
