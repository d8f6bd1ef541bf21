#pragma once
// Reading and writing a descriptor, in recio's terms: counts are 64-bit, a failure's cause is
// in last_failure() (failure.h), and interrupted calls, short writes and non-blocking
// descriptors are dealt with here, never above.

#include <cstddef>
#include <cstdint>
#include <string>

namespace recio::platform {

// Writes every byte (a short write goes on with the rest, an interrupted call is retried, a
// non-blocking descriptor that is full is waited for). Returns false when a real error
// stopped it; last_failure() then tells its cause (done for a write that took no byte and
// gave none). When written is given it receives the count of bytes the descriptor took, also
// when the write failed part-way.
bool write_all(int descriptor, const char* bytes, size_t size, size_t* written = nullptr);

// One read of at most size bytes: an interrupted call is retried, a non-blocking descriptor
// with nothing to read is waited for. The count (0 at the end of the input), or -1.
int64_t read_once(int descriptor, char* buffer, size_t size);

// Waits until the non-blocking descriptor can be read (or written); false when the wait
// itself failed.
bool wait_until_ready(int descriptor, bool for_writing);

// Reads until size bytes have arrived, the bytes end in a line feed, or the input ends
// (then input_ended is set); an interrupted call is retried, a non-blocking descriptor with
// nothing to read is waited for. Returns the count, or -1 for a failed read.
int64_t read_some_lines(int descriptor, char* buffer, size_t size, bool& input_ended);

// One console line from a terminal: the terminal delivers its line end as LF; the line is
// handed on with CR LF, as a console delivers it, at most size bytes.
int64_t read_terminal_line(int descriptor, char* buffer, size_t size);

// Whether the descriptor is a terminal (a console).
bool is_terminal(int descriptor);

// Removes the file of the name; false with the cause in last_failure.
bool remove_file(const std::string& name);

}  // namespace recio::platform
