#pragma once
// The compiled form of a format specification: an ordered list of entries, with the
// characters of all literals kept in one pool.

#include <cstdint>
#include <string>
#include <vector>

namespace recio {

// Groups may nest this deep inside the outermost parentheses.
constexpr int max_group_depth = 16;

enum class FormatEntryKind : uint8_t {
  literal,
  scale_factor,
  group_start,
  group_end,
  end_of_format,
  skip_right,       // nX, X, TRn
  tab_to_column,    // Tn
  skip_left,        // TLn
  end_record,       // /
  stop_if_no_items, // :
  keep_record_open, // $ or backslash
  plus_sign_on,     // SP
  plus_sign_off,    // S, SS
  blank_mode,       // BN, BZ
  // The data edit descriptors, from here to characters_remaining.
  integer,
  fixed,
  exponent,
  double_exponent,
  general,
  engineering,
  scientific,
  logical,
  character,
  hexadecimal,
  octal,
  base_two,
  characters_remaining,  // Q
  error,  // the last kind: tables indexed by the kind are sized by it
};

constexpr bool is_data_edit_descriptor(FormatEntryKind kind) {
  return kind >= FormatEntryKind::integer && kind <= FormatEntryKind::characters_remaining;
}

// Bits of FormatEntry::flags.
namespace entry_flag {
constexpr uint8_t has_repeat = 1;           // a repeat count was written
constexpr uint8_t repeat_is_marker = 2;     // repeat holds the position of a variable count marker
constexpr uint8_t has_w = 4;                // the first operand was written
constexpr uint8_t w_is_marker = 8;          // w holds the position of a variable count marker
constexpr uint8_t negative_marker = 16;     // -^P: the looked-up scale factor is negated
constexpr uint8_t exponent_letter_d = 32;   // Ew.dDe, Gw.dDe
constexpr uint8_t stretch_has_data = 64;    // end of format: the reverted stretch holds a data edit descriptor
// Group start: the group holds no data edit descriptor and no slash, so that none of its
// passes takes an item or ends a record.
constexpr uint8_t group_without_items = 128;
}  // namespace entry_flag

// One entry. Fields that a kind does not use keep their defaults. Three kinds put their
// own values into the operand fields (use the accessors below):
//   literal        repeat = its length, w = offset of its characters in the pool
//   end_of_format  w = index of the reversion point, -1 for none
//   error          w = the run-time error number
//   blank_mode     w = blank_zero_mode for BZ, 0 for BN
struct FormatEntry {
  int32_t repeat = 0;  // repeat count; for P the scale factor
  int32_t w = 0;       // first operand: width, or n of nX, Tn, TLn, TRn
  int32_t d = 1;       // second operand: d, or m of Iw.m, Zw.m, Ow.m, Bw.m
  int32_t e = 2;       // third operand: exponent digits
  FormatEntryKind kind = FormatEntryKind::error;
  uint8_t flags = 0;

  bool has(uint8_t flag) const { return (flags & flag) != 0; }
};

struct CompiledFormat {
  std::vector<FormatEntry> entries;
  std::string pool;  // characters of every literal, one after another
};

constexpr int32_t no_reversion_point = -1;
constexpr int32_t blank_zero_mode = 1;

inline int32_t reversion_point(const FormatEntry& entry) { return entry.w; }
inline int32_t error_number(const FormatEntry& entry) { return entry.w; }
inline const char* literal_chars(const CompiledFormat& format, const FormatEntry& entry) {
  return format.pool.data() + entry.w;
}
inline int32_t literal_length(const FormatEntry& entry) { return entry.repeat; }

// Compiles a format text of length bytes (-1: up to its first NUL byte) into out, reusing
// out's storage. Never fails here: a text with a fault compiles into the entries before
// the fault followed by one error entry, raised only when interpretation reaches it.
void compile_format(const char* text, int32_t length, CompiledFormat& out);

}  // namespace recio
