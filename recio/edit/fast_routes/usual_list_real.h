#pragma once
// The usual list-directed real read where it lies among the characters at hand, where no
// repeat count or slash is pending: blanks, the usual real text (read_short_real's), and the
// separator after it. Two routes, inline so that the item call reads the value without a call
// of its own: where 40 characters are readable from the next one on, with no check of where
// they end, and within the characters at hand. read_list_real (list_input.h) tries them in
// that order and the general routes after them.

#include <bit>
#include <cstdint>

#include "recio/edit/character_source.h"
#include "recio/edit/digit_words.h"
#include "recio/edit/fast_routes/exact_real_text.h"
#include "recio/edit/fast_routes/exact_real_text_24_readable.h"
#include "recio/edit/list_input_state.h"

namespace recio {

// Blanks (and tabs) at p, eight at a time while eight are at hand: the first character at
// or after p that is neither, or end.
inline const char* skip_list_blanks(const char* p, const char* end) {
  constexpr uint64_t blanks = 0x2020202020202020;
  while (end - p >= word_digits) {
    const uint64_t other = word_at(p) ^ blanks;  // zero bytes where the blanks are
    if (other == 0) {
      p += word_digits;
      continue;
    }
    p += std::countr_zero(other) / 8;
    if (*p != '\t') return p;
    ++p;
  }
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

// What follows a value that stops at `stop`, before end.
enum class SeparatorAfterValue : uint8_t {
  taken,       // a blank or tab, a comma, or a line end whose next record follows at hand: taken
  record_end,  // a line end to be skipped by the source (nothing taken)
  none,        // a character that cannot follow a value (nothing taken)
};

// Takes the separator after a value that stops at `stop`, before end, as the scanner takes
// it, and leaves the state as after a value. A blank, a tab (a blank too) and a comma are
// taken. A line feed, or a carriage return with a line feed after it at hand, ends the record
// and is taken when the next record follows at hand. A carriage return with anything else
// after it, or none at hand, ends the record as well, but the rest of its line is dropped:
// that skip is the source's, so it is left as record_end, nothing taken.
[[gnu::always_inline]] inline SeparatorAfterValue take_separator_after_value(CharacterSource& source,
                                                                             ListInputState& state, const char* stop) {
  const char after = *stop;
  if (after == ' ' || after == ',' || after == '\t') {
    source.take_to(stop + 1);
    state.last_separator = after == ',' ? ',' : ' ';
    state.record_ended_in_value = false;
  } else if (after == '\n' || after == '\r') {
    const int line_end = after == '\n' ? 1 : source.end() - stop >= 2 && stop[1] == '\n' ? 2 : 0;
    if (!state.records_end_at_line_feeds || line_end == 0) return SeparatorAfterValue::record_end;
    source.take_to(stop + line_end);
    state.last_separator = ' ';
    state.record_ended_in_value = true;
  } else {
    return SeparatorAfterValue::none;
  }
  // The text stays where it was read: value_text holds the values the scanner read.
  state.value_length = 0;
  state.value_form = ValueForm::plain;
  return SeparatorAfterValue::taken;
}

// Where no repeat count or slash is pending: blanks, the usual real text (read_short_real),
// and a separator at hand after it. Takes them as the scanner would and stores the value;
// false, having taken nothing, for anything else. Never fails the source.
[[gnu::always_inline]] inline bool read_usual_list_real(CharacterSource& source, ListInputState& state,
                                                        float* target) {
  if (state.repeat_left != 0 || state.last_separator == '/') return false;
  const char* const end = source.end();
  float value;
  const char* const stop = read_short_real(skip_list_blanks(source.next(), end), end, value);
  if (stop == nullptr || take_separator_after_value(source, state, stop) != SeparatorAfterValue::taken) return false;
  *target = value;
  return true;
}

// The characters at hand read_usual_list_real_40_readable needs: up to 15 blanks, then the
// text and its separator.
constexpr int usual_list_real_readable = 2 * word_digits + short_real_readable;
static_assert(usual_list_real_readable == 40, "the route is named by the characters it reads");

// read_usual_list_real where usual_list_real_readable characters are at hand, with no check of
// where they end: fewer than 16 blanks, the text by read_short_real_24_readable, and a
// separator. false, having taken nothing, for anything else.
[[gnu::always_inline]] inline bool read_usual_list_real_40_readable(CharacterSource& source, ListInputState& state,
                                                                    float* target) {
  constexpr uint64_t blanks = 0x2020202020202020;
  const char* p = source.next();
  if (source.end() - p < usual_list_real_readable || state.repeat_left != 0 || state.last_separator == '/') return false;
  uint64_t other = word_at(p) ^ blanks;  // zero bytes where the blanks are
  if (other == 0) {
    p += word_digits;
    other = word_at(p) ^ blanks;
    if (other == 0) return false;
  }
  float value;
  const char* const stop = read_short_real_24_readable(p + std::countr_zero(other) / 8, value);
  if (stop == nullptr || take_separator_after_value(source, state, stop) != SeparatorAfterValue::taken) return false;
  *target = value;
  return true;
}

}  // namespace recio
