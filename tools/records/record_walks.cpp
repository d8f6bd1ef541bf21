#include "record_walks.h"

#include <array>

namespace recio::records {
namespace {

constexpr std::size_t marker_bytes = 4;

std::string num(std::uint64_t n) { return std::to_string(n); }

std::string record_at(std::uint64_t number) { return "record " + num(number) + ": "; }

WalkResult malformed(std::string message) { return {WalkEnd::malformed, std::move(message)}; }

WalkResult unreadable(const ByteSource& in) {
  return {WalkEnd::unreadable, "cannot be read at byte " + num(in.offset())};
}

std::uint64_t little_endian(const std::array<unsigned char, marker_bytes>& b) {
  return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 | std::uint64_t{b[2]} << 16 |
         std::uint64_t{b[3]} << 24;
}

// Each record: its byte count in 4 bytes little-endian, its bytes, the same count again.
WalkResult walk_unformatted(ByteSource& in, Listing& out) {
  std::uint64_t number = 1;
  for (;; ++number) {
    const std::uint64_t start = in.offset();
    std::array<unsigned char, marker_bytes> marker{};
    const std::size_t got = in.take(marker.data(), marker_bytes);
    if (in.failed()) return unreadable(in);
    if (got == 0) break;
    if (got < marker_bytes)
      return malformed(record_at(number) + "the length marker at byte " + num(start) +
                       " is cut off by the end of the file at byte " + num(in.offset()));
    const std::uint64_t length = little_endian(marker);
    out.header(number, length, start + marker_bytes);
    const std::uint64_t listed = out.bytes(in, length, 0);
    std::array<unsigned char, marker_bytes> twin{};
    const std::size_t twin_got = listed == length ? in.take(twin.data(), marker_bytes) : 0;
    if (in.failed()) return unreadable(in);
    if (twin_got < marker_bytes)
      return malformed(record_at(number) + "the length marker at byte " + num(start) + " says " +
                       num(length) + " bytes, and the record is cut off by the end of the file at byte " +
                       num(in.offset()));
    if (little_endian(twin) != length)
      return malformed(record_at(number) + "the length marker at byte " + num(start) + " says " +
                       num(length) + " bytes, its twin at byte " + num(start + marker_bytes + length) +
                       " says " + num(little_endian(twin)));
    if (out.failed()) return {};
  }
  out.summary(number - 1, in.offset());
  return {};
}

std::string hex_pair(unsigned char a, unsigned char b) {
  constexpr char digits[] = "0123456789abcdef";
  return {digits[a >> 4], digits[a & 0xf], ' ', digits[b >> 4], digits[b & 0xf]};
}

// Records of RECL bytes one after the other; a direct formatted record is followed by CR LF,
// which is checked and not listed.
WalkResult walk_direct(ByteSource& in, std::uint64_t recl, bool ends_in_cr_lf, Listing& out) {
  const std::uint64_t on_disk = recl + (ends_in_cr_lf ? 2 : 0);
  std::uint64_t number = 1;
  for (;; ++number) {
    const std::uint64_t start = in.offset();
    // A record is listed only once its first byte is there, so that a file ending after a whole
    // record does not show an empty one.
    if (in.at_end()) {
      if (in.failed()) return unreadable(in);
      break;
    }
    out.header(number, recl, start);
    const std::uint64_t listed = out.bytes(in, recl, 0);
    if (in.failed()) return unreadable(in);
    std::array<unsigned char, 2> end{};
    const std::size_t end_got = ends_in_cr_lf && listed == recl ? in.take(end.data(), 2) : 0;
    if (in.failed()) return unreadable(in);
    const std::uint64_t have = listed + end_got;
    if (have < on_disk)
      return malformed(record_at(number) + "the record at byte " + num(start) +
                       " is cut off by the end of the file at byte " + num(in.offset()) + " (" +
                       num(have) + " of its " + num(on_disk) + " bytes)");
    if (ends_in_cr_lf && (end[0] != '\r' || end[1] != '\n'))
      return malformed(record_at(number) + "the record at byte " + num(start) + " ends in " +
                       hex_pair(end[0], end[1]) + ", not CR LF (0d 0a)");
    if (out.failed()) return {};
  }
  out.summary(number - 1, in.offset());
  return {};
}

WalkResult walk_binary(ByteSource& in, Listing& out) {
  // The whole file is one run of bytes; its offsets are file offsets. The count asked for is
  // larger than any file, so only the end of the file stops it.
  out.bytes(in, UINT64_MAX, 0);
  if (in.failed()) return unreadable(in);
  out.summary(in.offset());
  return {};
}

}  // namespace

WalkResult walk_records(ByteSource& in, const RecordsOptions& options, Listing& out) {
  switch (options.form) {
    case RecordsForm::unformatted: return walk_unformatted(in, out);
    case RecordsForm::direct: return walk_direct(in, options.recl, false, out);
    case RecordsForm::direct_formatted: return walk_direct(in, options.recl, true, out);
    case RecordsForm::binary: return walk_binary(in, out);
  }
  return {};
}

}  // namespace recio::records
