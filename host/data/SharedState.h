// Process-wide objects that cache what they read through the shared connection (option objects, settings)
// register a reset here, so that closing that connection or ending a run leaves nothing behind that still
// points at it, and the next run reads the database it is given.
#pragma once

#include "host/rtl/System.h"

namespace SharedState {
using ResetFn = void (*)();
FISHOST_API void RegisterReset(ResetFn fn);
// Runs every registered reset, in the reverse order of registration.
FISHOST_API void ResetAll();
}  // namespace SharedState
