// The driver for libFuzzer: every input in one process. FUZZ_TARGET names the target function.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return FUZZ_TARGET(data, size); }
