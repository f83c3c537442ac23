// The stop flag.
#include "host/rtl/Stop.h"

#include <atomic>

namespace {
// Asked for, then raised once: the clean-up that runs while EStopped unwinds (a destructor walking a cursor, a
// query that frees a work table) runs as in any other failure.
enum State : int { kNone, kAsked, kRaised };
std::atomic<int> state{kNone};
std::atomic<StopHook> stopHook{nullptr};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");
}  // namespace

const char* EStopped::what() const noexcept { return "stopped by the user"; }

void RequestStop() {
  int none = kNone;
  state.compare_exchange_strong(none, kAsked);
  if (StopHook hook = stopHook.load()) hook();
}

void SetStopHook(StopHook hook) { stopHook.store(hook); }
bool StopRequested() { return state.load() != kNone; }
bool StopPending() { return state.load() == kAsked; }
void ClearStop() { state.store(kNone); }

void CheckStop() {
  int asked = kAsked;
  if (state.compare_exchange_strong(asked, kRaised)) throw EStopped();
}
