// libFuzzer target for the filter parser, built only for fuzzing (FISREP_FUZZ, -fsanitize=fuzzer); the
// corpus is Filter_corpus/, which Filter_test replays on every test run.
#ifdef FISREP_FUZZ
#include <cstddef>
#include <cstdint>

#include "host/data/FilterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFilterFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
#endif
