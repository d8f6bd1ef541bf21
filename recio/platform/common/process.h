#pragma once
// What the shared steps of the seam need from each system's implementation.

#include <cstdint>

namespace recio::platform {

// A number of the running process (its id), for the names of scratch files.
uint64_t process_number();

}  // namespace recio::platform
