// Shared by the fuzz targets: the libFuzzer entry point's signature and the rule that only the host's own
// clear errors may leave a parser; anything else (a foreign exception, a crash) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzutil {

inline String Text(const uint8_t* data, size_t size) { return String(reinterpret_cast<const char*>(data), size); }

// Stops the run loudly: libFuzzer and the replay both report an abort with the input that caused it.
[[noreturn]] inline void Fail(const char* what, const String& detail) {
  std::fprintf(stderr, "fuzz finding: %s: %s\n", what, detail.c_str());
  std::abort();
}

inline bool StartsWith(const String& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace fuzzutil
