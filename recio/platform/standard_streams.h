#pragma once
// The three standard streams, made sure of before anything else runs.

namespace recio::platform {

// Opens the null device on each of descriptors 0, 1 and 2 that is not open (0 for reading,
// 1 and 2 for writing), so that no file opened later takes a standard descriptor and gets
// the console's bytes. Returns false when one cannot be opened.
bool open_missing_standard_streams();

}  // namespace recio::platform
