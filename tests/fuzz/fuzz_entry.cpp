// One libFuzzer program per target: built with -DFUZZ_TARGET=<function name>.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FUZZ_TARGET(data, size);
}
