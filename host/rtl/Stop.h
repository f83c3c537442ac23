// The user's stop (Ctrl-C, SIGTERM, SIGHUP on the runner): one flag, set from a signal handler, that the engine,
// the cursors, the SQL drivers and the modules test between rows, sections and steps, ending the run at once.
#pragma once

#include <exception>

#include "host/rtl/System.h"

// Raised where a stop is found. Not an Exception: a report's handler of failures must not take it for one of
// its own and carry on.
class FISHOST_API EStopped : public std::exception {
 public:
  const char* what() const noexcept override;
};

// Safe to call from a signal handler.
FISHOST_API void RequestStop();
// Asked for, whether raised already or not.
FISHOST_API bool StopRequested();
// Asked for and not raised yet.
FISHOST_API bool StopPending();
FISHOST_API void ClearStop();
// Raises EStopped once a stop was asked for: the first call after it, only.
FISHOST_API void CheckStop();

// Runs in RequestStop, so in a signal handler: only what is safe there (a database server's query cancel). One
// hook; a later one replaces it.
using StopHook = void (*)();
FISHOST_API void SetStopHook(StopHook hook);
