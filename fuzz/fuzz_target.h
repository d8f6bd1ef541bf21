#pragma once
// The entry libFuzzer calls with each input; the replay main calls it with each kept file.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
