#pragma once
// The usual list-directed real read where it lies among the characters at hand, inline so
// that the item call reads it without a call of its own: blanks, the usual real text, and a
// blank, a comma or a line end after it.

#include <bit>
#include <cstdint>

#include "recio/edit/character_source.h"
#include "recio/edit/digit_words.h"
#include "recio/edit/list_input_state.h"
#include "recio/edit/short_real_in_room.h"
#include "recio/edit/short_real_text.h"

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
  taken,       // a blank, a comma, or a line end whose next record follows at hand: taken
  record_end,  // a line end to be skipped by the source (nothing taken)
  none,        // a character that cannot follow a value (nothing taken)
};

// Takes the separator after a value as the scanner takes it, when it is at hand, and leaves
// the state as after a value.
inline SeparatorAfterValue take_separator_at_hand(CharacterSource& source, ListInputState& state,
                                                  const char* stop) {
  const char after = *stop;
  if (after == ' ' || after == ',' || after == '\t') {
    source.take_to(stop + 1);
    state.last_separator = after == ',' ? ',' : ' ';
    state.record_ended_in_value = false;
  } else if (after == '\r' || after == '\n') {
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
  if (stop == nullptr || take_separator_at_hand(source, state, stop) != SeparatorAfterValue::taken) return false;
  *target = value;
  return true;
}

// take_separator_at_hand for a blank, a comma, or a line end whose next record follows,
// where the two characters from stop on are at hand: true when it took one.
[[gnu::always_inline]] inline bool take_separator_in_room(CharacterSource& source, ListInputState& state,
                                                          const char* stop) {
  const char after = *stop;
  if (after == ' ' || after == ',') {
    source.take_to(stop + 1);
    state.last_separator = after;
    state.record_ended_in_value = false;
  } else if ((after == '\n' || (after == '\r' && stop[1] == '\n')) && state.records_end_at_line_feeds) {
    source.take_to(stop + (after == '\r' ? 2 : 1));
    state.last_separator = ' ';
    state.record_ended_in_value = true;
  } else {
    return false;
  }
  state.value_length = 0;
  state.value_form = ValueForm::plain;
  return true;
}

// The characters at hand read_usual_list_real_in_room needs: up to 15 blanks, then the text.
constexpr int list_real_room = 2 * word_digits + short_real_room;

// read_usual_list_real where list_real_room characters are at hand, with no check of where
// they end: fewer than 16 blanks, the text by read_short_real_in_room, and a separator.
// false, having taken nothing, for anything else.
[[gnu::always_inline]] inline bool read_usual_list_real_in_room(CharacterSource& source, ListInputState& state,
                                                                float* target) {
  constexpr uint64_t blanks = 0x2020202020202020;
  const char* p = source.next();
  if (source.end() - p < list_real_room || state.repeat_left != 0 || state.last_separator == '/') return false;
  uint64_t other = word_at(p) ^ blanks;  // zero bytes where the blanks are
  if (other == 0) {
    p += word_digits;
    other = word_at(p) ^ blanks;
    if (other == 0) return false;
  }
  float value;
  const char* const stop = read_short_real_in_room(p + std::countr_zero(other) / 8, value);
  if (stop == nullptr || !take_separator_in_room(source, state, stop)) return false;
  *target = value;
  return true;
}

}  // namespace recio
