/*
 * Turns the text of a format into a flat list of entries plus a pool of literal characters, in one
 * pass from left to right. Each round of the main loop reads an optional leading number, then one
 * descriptor, and appends its entry; groups become a start and an end entry rather than a tree.
 * The round that meets the outer closing parenthesis ends the list with an entry telling where
 * reversion resumes. A fault is not returned to the caller: it becomes an error entry at the end
 * of the list, behind what was compiled before it.
 */
#include "recio/edit/format_compile.h"

#include <cstring>

namespace recio {
namespace {

// Run-time error numbers of format faults.
constexpr int fault_d_above_w = 6971;            // EN, ES
constexpr int fault_exponent_digits_zero = 6972; // EN, ES
constexpr int fault_number_missing = 6980;
constexpr int fault_no_opening_parenthesis = 6981;
constexpr int fault_not_p_or_zero_tab = 6982;
constexpr int fault_repeat_not_allowed = 6983;
constexpr int fault_h_or_p_without_number = 6984;
constexpr int fault_too_deep = 6986;
constexpr int fault_point_missing = 6987;
constexpr int fault_text_ended = 6988;
constexpr int fault_misplaced = 6989;
constexpr int fault_m_above_w = 6990;
constexpr int fault_number_too_large = 6991;

constexpr int64_t largest_number = 2147483647;
// Cannot be mistaken for a character, since peek gives those as 0 to 255.
constexpr int end_of_text = -1;

// A number token: digits, or a variable count marker (value is then its position).
struct Number {
  // For a marker this is its place among the markers of the text, counted from 0, not a width or a
  // count.
  int32_t value = 0;
  bool marker = false;
};

constexpr bool is_ignored(int c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool starts_number(int c) { return is_digit(c) || c == '^'; }
constexpr int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// What a repeat count may stand in front of.
constexpr bool takes_repeat_count(int c) {
  // For X, H and P the number is no repetition but the blanks to skip, the length of the text and
  // the scale factor; it is read the same way because the letter comes after it.
  switch (upper(c)) {
    case 'X': case 'H': case 'P': case 'I': case 'F': case 'E': case 'D': case 'G':
    case 'L': case 'A': case 'Z': case 'O': case 'B': case '/': case '(':
      return true;
    default:
      return false;
  }
}

// A marker outside the repeat count and the first operand is never looked up; it
// counts as 0 there.
constexpr int32_t plain_value(Number n) { return n.marker ? 0 : n.value; }

// One use compiles one text: the cursor, the marker count and the group state start at zero and
// are not reset by run. The methods that compile an entry return 0, or the fault number that ends
// the compilation.
class FormatCompiler {
 public:
  FormatCompiler(const char* text, int32_t length, CompiledFormat& out)
      : text_(text), length_(length), out_(out) {}

  void run() {
    out_.entries.clear();
    out_.pool.clear();
    // Any other start, an empty text included, leaves a single entry, the error 6981.
    if (peek() != '(') {
      append_error(fault_no_opening_parenthesis);
      return;
    }
    ++pos_;
    skip_one_comma();
    for (bool finished = false; !finished;) {
      // Entries made before the fault stay in the list, so the error entry comes after them.
      if (int fault = compile_next(finished)) {
        append_error(fault);
        return;
      }
    }
  }

 private:
  // The next character that is not ignored, as 0..255, or end_of_text; the cursor rests on it.
  int peek() {
    while (pos_ < length_ && is_ignored(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    // The cast keeps a byte of 255 from becoming -1, which would read as the end of the text where
    // char is signed.
    return pos_ < length_ ? static_cast<unsigned char>(text_[pos_]) : end_of_text;
  }

  // Takes the letter, given in upper case, only when it is there; otherwise the cursor stays
  // before it, so alternatives can be tried in turn. Blanks in between do not matter: "B N" is BN.
  bool next_is(int letter) {
    if (upper(peek()) != letter) return false;
    ++pos_;
    return true;
  }

  // Commas are optional between entries, but only one is passed over: in "(I3,,I4)" the second
  // reaches compile_entry and gives 6989.
  void skip_one_comma() {
    if (peek() == ',') ++pos_;
  }

  // Reads a number at the cursor, which rests on a digit or a marker.
  int read_number(Number& n) {
    // Every marker takes the next position, even where its value is later dropped, so that
    // positions keep matching the order of the markers in the text.
    if (peek() == '^') {
      ++pos_;
      n = Number{markers_++, true};
      return 0;
    }
    int64_t value = 0;
    // peek passes over blanks between digits, so "1 2" is 12. The limit is checked after each
    // digit, so value stays far inside 64 bits: 2147483648 stops at its last digit with 6991.
    while (is_digit(peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > largest_number) return fault_number_too_large;
    }
    n = Number{static_cast<int32_t>(value), false};
    return 0;
  }

  int required_number(Number& n) {
    if (!starts_number(peek())) return fault_number_missing;
    return read_number(n);
  }

  static void set_w(FormatEntry& entry, Number w) {
    entry.w = w.value;
    entry.flags |= entry_flag::has_w;
    if (w.marker) entry.flags |= entry_flag::w_is_marker;
  }

  // The error number travels in w.
  void append_error(int number) {
    FormatEntry entry;
    entry.kind = FormatEntryKind::error;
    entry.w = number;
    out_.entries.push_back(entry);
  }

  // The reverted stretch counts the entries that give reversion a reason to happen.
  void note_counting_entry() { stretch_counts_ = true; }
  void note_data_descriptor() {
    stretch_counts_ = true;
    stretch_has_data_ = true;
    note_item_or_record_end();
  }
  // The innermost open group takes items or ends records, and so do the groups around it.
  void note_item_or_record_end() {
    // Only the innermost group is marked here; close_group hands the mark on to the group around
    // it when this one closes.
    if (depth_ > 0) group_takes_items_[depth_ - 1] = true;
  }

  int compile_next(bool& finished) {
    int c = peek();
    if (c == end_of_text) return fault_text_ended;
    FormatEntry entry;
    if (starts_number(c)) {
      Number repeat;
      if (int fault = read_number(repeat)) return fault;
      entry.repeat = repeat.value;
      entry.flags |= entry_flag::has_repeat;
      if (repeat.marker) entry.flags |= entry_flag::repeat_is_marker;
      // A number must be followed by something that can use it: "3T5" and a number before a quoted
      // literal give 6983.
      c = peek();
      if (c == end_of_text || !takes_repeat_count(c)) return fault_repeat_not_allowed;
    }
    // The cursor must rest directly behind the character before compile_entry runs: literals take
    // what follows as it stands, blanks included.
    ++pos_;
    if (int fault = compile_entry(c, entry, finished)) return fault;
    // Nothing after the outer closing parenthesis is looked at.
    if (!finished) skip_one_comma();
    return 0;
  }

  int compile_entry(int c, FormatEntry& entry, bool& finished) {
    switch (upper(c)) {
      case '(': return open_group(entry);
      case ')': return close_group(entry, finished);
      case '\'': case '"': return quoted_literal(c);
      case '/':
        note_item_or_record_end();
        return simple(entry, FormatEntryKind::end_record, true);
      case ':': return simple(entry, FormatEntryKind::stop_if_no_items, false);
      case '$': case '\\': return simple(entry, FormatEntryKind::keep_record_open, false);
      case '+': case '-': return signed_scale_factor(c == '-');
      case 'X':
        entry.kind = FormatEntryKind::skip_right;
        // The number moves from the repeat count to w, so 3X is one skip of 3 and X alone a skip
        // of 1. The repeat flags are cleared below, or the skip would also carry a repeat count.
        set_w(entry, entry.has(entry_flag::has_repeat)
                         ? Number{entry.repeat, entry.has(entry_flag::repeat_is_marker)}
                         : Number{1, false});
        entry.repeat = 0;
        entry.flags &= static_cast<uint8_t>(~(entry_flag::has_repeat | entry_flag::repeat_is_marker));
        note_counting_entry();
        return push(entry);
      case 'H': return counted_literal(entry);
      case 'P':
        // The number stays in repeat, where signed_scale_factor puts its value too.
        if (!entry.has(entry_flag::has_repeat)) return fault_h_or_p_without_number;
        entry.kind = FormatEntryKind::scale_factor;
        note_counting_entry();
        return push(entry);
      case 'I': return whole_number(entry, FormatEntryKind::integer, true);
      case 'F': return real(entry, FormatEntryKind::fixed);
      case 'D': return real(entry, FormatEntryKind::double_exponent);
      case 'E': case 'G': {
        FormatEntryKind kind = upper(c) == 'E' ? FormatEntryKind::exponent : FormatEntryKind::general;
        if (next_is('N')) kind = FormatEntryKind::engineering;
        else if (next_is('S')) kind = FormatEntryKind::scientific;
        return real(entry, kind);
      }
      case 'L': {
        Number w;
        if (int fault = required_number(w)) return fault;
        entry.kind = FormatEntryKind::logical;
        set_w(entry, w);
        note_data_descriptor();
        return push(entry);
      }
      case 'A':
        entry.kind = FormatEntryKind::character;
        // A without a width leaves has_w unset, which tells it from a width given as 0.
        if (starts_number(peek())) {
          Number w;
          if (int fault = read_number(w)) return fault;
          set_w(entry, w);
        }
        note_data_descriptor();
        return push(entry);
      case 'Z': return whole_number(entry, FormatEntryKind::hexadecimal, false);
      case 'O': return whole_number(entry, FormatEntryKind::octal, false);
      case 'B':
        // N and Z are tried before a width, so a Z right behind B always makes BZ.
        if (next_is('N')) return simple(entry, FormatEntryKind::blank_mode, false);
        if (next_is('Z')) {
          entry.w = blank_zero_mode;
          return simple(entry, FormatEntryKind::blank_mode, false);
        }
        return whole_number(entry, FormatEntryKind::base_two, false);
      case 'Q': entry.kind = FormatEntryKind::characters_remaining; note_data_descriptor(); return push(entry);
      case 'S':
        if (next_is('P')) return simple(entry, FormatEntryKind::plus_sign_on, false);
        (void)next_is('S');
        return simple(entry, FormatEntryKind::plus_sign_off, false);
      case 'T':
        if (next_is('L')) return position(entry, FormatEntryKind::skip_left);
        if (next_is('R')) return position(entry, FormatEntryKind::skip_right);
        return position(entry, FormatEntryKind::tab_to_column);
      default:
        return fault_misplaced;
    }
  }

  int push(const FormatEntry& entry) {
    out_.entries.push_back(entry);
    return 0;
  }

  int simple(FormatEntry& entry, FormatEntryKind kind, bool counts) {
    entry.kind = kind;
    if (counts) note_counting_entry();
    return push(entry);
  }

  int open_group(FormatEntry& entry) {
    // Also keeps the two arrays below within bounds. The outer parentheses are not counted in the
    // depth.
    if (depth_ == max_group_depth) return fault_too_deep;
    entry.kind = FormatEntryKind::group_start;
    if (depth_ == 0) {
      // The last group opened at the top level starts the stretch that reversion repeats.
      reversion_start_ = static_cast<int32_t>(out_.entries.size());
      // What came before this group lies outside the stretch, so its notes are dropped: in
      // "(I5,('a'))" the I5 no longer counts and the format ends with no_reversion_point.
      stretch_counts_ = false;
      stretch_has_data_ = false;
    } else {
      note_counting_entry();
    }
    // Taken before the push, the size is the index this group's start entry will get.
    group_starts_[depth_] = static_cast<int32_t>(out_.entries.size());
    group_takes_items_[depth_] = false;
    ++depth_;
    return push(entry);
  }

  int close_group(FormatEntry& entry, bool& finished) {
    if (depth_ > 0) {
      // Lowered first, so that depth_ indexes the group being closed, and note_item_or_record_end
      // then marks the one around it.
      --depth_;
      if (!group_takes_items_[depth_]) {
        out_.entries[static_cast<size_t>(group_starts_[depth_])].flags |= entry_flag::group_without_items;
      } else {
        note_item_or_record_end();
      }
      entry.kind = FormatEntryKind::group_end;
      return push(entry);
    }
    entry.kind = FormatEntryKind::end_of_format;
    // "(I5)" reverts to entry 0; "(I5,2(F8.2))" reverts to entry 1, the group start with its count
    // 2.
    entry.w = stretch_counts_ ? reversion_start_ : no_reversion_point;
    if (stretch_has_data_) entry.flags |= entry_flag::stretch_has_data;
    finished = true;
    return push(entry);
  }

  // The offset must be taken before the characters are added to the pool: the length, kept in
  // repeat, is what the pool has grown by since.
  int append_literal_entry(int32_t offset) {
    FormatEntry entry;
    entry.kind = FormatEntryKind::literal;
    entry.w = offset;
    entry.repeat = static_cast<int32_t>(out_.pool.size()) - offset;
    return push(entry);
  }

  // The characters between delimiters are taken as they are; a doubled delimiter is one.
  int quoted_literal(int delimiter) {
    const int32_t offset = static_cast<int32_t>(out_.pool.size());
    for (;;) {
      // Reads the text directly rather than through peek, which would drop blanks and tabs.
      // 'it''s' gives the four characters it's.
      if (pos_ >= length_) return fault_text_ended;
      const char c = text_[pos_++];
      if (static_cast<unsigned char>(c) == delimiter) {
        if (pos_ < length_ && static_cast<unsigned char>(text_[pos_]) == delimiter) {
          ++pos_;
        } else {
          break;
        }
      }
      out_.pool.push_back(c);
    }
    return append_literal_entry(offset);
  }

  int counted_literal(const FormatEntry& counted) {
    if (!counted.has(entry_flag::has_repeat)) return fault_h_or_p_without_number;
    const int32_t n = counted.has(entry_flag::repeat_is_marker) ? 0 : counted.repeat;
    // Compared as a difference, since pos_ + n could overflow for a count near 2147483647.
    if (length_ - pos_ < n) return fault_text_ended;
    const int32_t offset = static_cast<int32_t>(out_.pool.size());
    out_.pool.append(text_ + pos_, static_cast<size_t>(n));
    pos_ += n;
    note_counting_entry();
    return append_literal_entry(offset);
  }

  int signed_scale_factor(bool negative) {
    if (!starts_number(peek())) return fault_number_missing;
    Number k;
    if (int fault = read_number(k)) return fault;
    if (!next_is('P')) return fault_not_p_or_zero_tab;
    FormatEntry entry;
    entry.kind = FormatEntryKind::scale_factor;
    entry.repeat = negative ? -k.value : k.value;
    entry.flags |= entry_flag::has_repeat;
    // The sign of a marker goes into a flag, since repeat holds its position and position 0 could
    // not carry a minus.
    if (k.marker) {
      entry.repeat = k.value;
      entry.flags |= entry_flag::repeat_is_marker;
      if (negative) entry.flags |= entry_flag::negative_marker;
    }
    return push(entry);
  }

  int real(FormatEntry& entry, FormatEntryKind kind) {
    const bool exponent_part = kind != FormatEntryKind::fixed && kind != FormatEntryKind::double_exponent;
    const bool engineering_like = kind == FormatEntryKind::engineering || kind == FormatEntryKind::scientific;
    entry.kind = kind;
    Number w, d;
    if (int fault = required_number(w)) return fault;
    set_w(entry, w);
    if (!next_is('.')) return fault_point_missing;
    if (int fault = required_number(d)) return fault;
    // A marker's value is not known yet, so the check is made only when both numbers are written
    // out.
    if (engineering_like && !w.marker && !d.marker && d.value > w.value) return fault_d_above_w;
    entry.d = plain_value(d);
    if (exponent_part) {
      const bool letter_e = next_is('E');
      // After E or G a D here belongs to the same descriptor, so a D descriptor that follows needs
      // its comma: "(E12.4D10.3)" takes 10 as exponent digits and then fails at the point with
      // 6989.
      const bool letter_d = !letter_e && !engineering_like && next_is('D');
      if (letter_e || letter_d) {
        Number e;
        if (int fault = required_number(e)) return fault;
        if (engineering_like && !e.marker && e.value == 0) return fault_exponent_digits_zero;
        entry.e = plain_value(e);
        if (letter_d) entry.flags |= entry_flag::exponent_letter_d;
      }
    }
    note_data_descriptor();
    return push(entry);
  }

  // Iw.m, Zw.m, Ow.m, Bw.m. Only I needs its w; Z, O and B without one take none, and then
  // no .m either. The m given must not pass the w given.
  int whole_number(FormatEntry& entry, FormatEntryKind kind, bool w_required) {
    entry.kind = kind;
    if (w_required || starts_number(peek())) {
      Number w;
      if (int fault = required_number(w)) return fault;
      set_w(entry, w);
      if (next_is('.')) {
        Number m;
        if (int fault = required_number(m)) return fault;
        // I3.5 gives 6990, I5.5 passes.
        if (!w.marker && !m.marker && m.value > w.value) return fault_m_above_w;
        entry.d = plain_value(m);
      }
    }
    note_data_descriptor();
    return push(entry);
  }

  // Tn, TLn, TRn. TR is a skip right but, written so, gives reversion no reason.
  int position(FormatEntry& entry, FormatEntryKind kind) {
    Number n;
    if (int fault = required_number(n)) return fault;
    // T0, TL0 and TR0 are faults; a marker passes, as its value is unknown here.
    if (!n.marker && n.value == 0) return fault_not_p_or_zero_tab;
    entry.kind = kind;
    set_w(entry, n);
    return push(entry);
  }

  const char* text_;
  int32_t length_;
  CompiledFormat& out_;
  int32_t pos_ = 0;
  int32_t markers_ = 0;
  int depth_ = 0;
  int32_t reversion_start_ = 0;
  bool stretch_counts_ = false;
  bool stretch_has_data_ = false;
  // For each open group: its group start entry, and whether it takes items or ends records.
  int32_t group_starts_[max_group_depth] = {};
  bool group_takes_items_[max_group_depth] = {};
};

}  // namespace

void compile_format(const char* text, int32_t length, CompiledFormat& out) {
  // A null text counts as empty and so yields the error entry 6981. For a negative length the
  // search for the NUL stops at 2147483647 bytes, so the result fits the 4-byte length.
  if (text == nullptr) length = 0;
  else if (length < 0) length = static_cast<int32_t>(strnlen(text, largest_number));
  FormatCompiler(text, length, out).run();
}

}  // namespace recio
