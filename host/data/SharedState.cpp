// Reset registry of the process-wide cached objects.
#include "host/data/SharedState.h"

#include <vector>

namespace SharedState {
namespace {
std::vector<ResetFn>& Resets() {
  static std::vector<ResetFn> resets;
  return resets;
}
}  // namespace

void RegisterReset(ResetFn fn) { Resets().push_back(fn); }

void ResetAll() {
  const auto& resets = Resets();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}
}  // namespace SharedState
