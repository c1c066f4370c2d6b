// Entry points shared by the libFuzzer programs (soak run) and the corpus replay test (every
// run): each takes one input and must never crash, leak or trip a sanitizer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

int PrefabLoader(const uint8_t* data, size_t size);
int ConfigTables(const uint8_t* data, size_t size);
int UiPackage(const uint8_t* data, size_t size);
int Markup(const uint8_t* data, size_t size);
int ReplayFile(const uint8_t* data, size_t size);

}  // namespace fuzz
