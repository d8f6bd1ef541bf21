#include "recio/edit/list_input.h"

#include <array>
#include <bit>
#include <cstring>

#include "recio/edit/fast_routes/usual_list_real.h"
#include "recio/edit/number_conversion.h"

namespace recio {
namespace {

enum class CharClass : uint8_t { value, record_end, blank, comma, slash, asterisk, quote, open_paren, close_paren };

constexpr std::array<CharClass, 256> make_char_classes() {
  std::array<CharClass, 256> classes{};
  classes['\r'] = classes['\n'] = CharClass::record_end;
  classes[' '] = classes['\t'] = CharClass::blank;
  classes[','] = CharClass::comma;
  classes['/'] = CharClass::slash;
  classes['*'] = CharClass::asterisk;
  classes['\''] = classes['"'] = CharClass::quote;
  classes['('] = CharClass::open_paren;
  classes[')'] = CharClass::close_paren;
  return classes;
}

constexpr std::array<CharClass, 256> char_classes = make_char_classes();

class ValueScanner {
 public:
  ValueScanner(CharacterSource& source, ListInputState& state) : source_(source), state_(state) {}

  // Reads the characters of one value into value_text; returns when its separator is met.
  void scan_value() {
    state_.value_length = 0;
    state_.value_form = ValueForm::plain;
    state_.record_ended_in_value = false;
    for (;;) {
      unsigned char c = source_.peek();
      CharClass kind = char_classes[c];
      if (state_.value_form == ValueForm::quoted && kind != CharClass::record_end) {
        if (scan_quoted_char(c)) return;
        continue;
      }
      switch (kind) {
        case CharClass::value:
          append_run();
          break;
        case CharClass::record_end:
          if (end_record_in_value()) return;
          break;
        case CharClass::blank:
          if (!blank_ends_value()) {
            skip_blank_run();
            break;
          }
          source_.take();
          return end_with(' ');
        case CharClass::open_paren:
          source_.take();
          if (state_.value_length == 0) {
            state_.value_form = ValueForm::parenthesized;
          } else {
            append(static_cast<char>(c));
          }
          break;
        case CharClass::close_paren:
          source_.take();
          if (state_.value_form == ValueForm::parenthesized) return end_with(' ');
          append(static_cast<char>(c));
          break;
        case CharClass::quote:
          source_.take();
          if (state_.value_length == 0) {
            state_.value_form = ValueForm::quoted;
            quote_ = static_cast<char>(c);
          } else {
            append(static_cast<char>(c));
          }
          break;
        case CharClass::asterisk:
          source_.take();
          take_repeat_count();
          break;
        case CharClass::comma:
          source_.take();
          if (state_.value_length == 0 && state_.last_separator == ' ' && state_.repeat_left == 0) {
            state_.last_separator = ',';  // the comma belongs to the blank before it
          } else if (state_.value_form == ValueForm::parenthesized) {
            append(',');
          } else {
            return end_with(',');
          }
          break;
        case CharClass::slash:
          source_.take();
          return end_with('/');
      }
    }
  }

 private:
  bool blank_ends_value() const {
    if (state_.value_form == ValueForm::parenthesized) return false;
    return !(state_.value_length == 0 && state_.repeat_left == 0);
  }

  void end_with(char separator) { state_.last_separator = separator; }

  void append(char c) {
    if (state_.value_length == value_text_capacity) source_.fail(6511);
    state_.value_text[state_.value_length++] = c;
  }

  // The common case: a run of value characters taken in one go.
  void append_run() {
    const char* start = source_.next();
    const char* end = source_.end();
    const char* p = start;
    while (p < end && char_classes[static_cast<unsigned char>(*p)] == CharClass::value) ++p;
    const int n = static_cast<int>(p - start);
    if (n > value_text_capacity - state_.value_length) {
      source_.take_to(start + (value_text_capacity - state_.value_length));
      source_.fail(6511);
    }
    std::memcpy(state_.value_text + state_.value_length, start, static_cast<size_t>(n));
    state_.value_length += n;
    source_.take_to(p);
  }

  // Blanks before a value are skipped as a run.
  void skip_blank_run() {
    const char* p = source_.next();
    const char* end = source_.end();
    while (p < end && char_classes[static_cast<unsigned char>(*p)] == CharClass::blank) ++p;
    source_.take_to(p);
  }

  // A record end met while reading a value: in a quoted value the text goes on in the next
  // record; otherwise it counts as a blank. Returns true when it ends the value.
  bool end_record_in_value() {
    source_.skip_rest_of_record();
    if (state_.value_form == ValueForm::quoted) {
      source_.peek();
      source_.take();
      return false;
    }
    // A value or a repeat count's null values ended by the record end have used the record up.
    if (state_.value_length != 0 || state_.repeat_left != 0) state_.record_ended_in_value = true;
    if (!blank_ends_value()) return false;
    end_with(' ');
    return true;
  }

  // One character of a quoted value. Returns true when the value has ended.
  bool scan_quoted_char(unsigned char c) {
    source_.take();
    if (static_cast<char>(c) != quote_) {
      append(static_cast<char>(c));
      return false;
    }
    unsigned char next = source_.peek();
    if (static_cast<char>(next) == quote_) {  // a doubled quote stands for one
      source_.take();
      append(quote_);
      return false;
    }
    // The character after the closing quote is the separator; a record end stays to be read.
    CharClass kind = char_classes[next];
    if (kind == CharClass::record_end) {
      end_with(' ');
    } else {
      source_.take();
      end_with(kind == CharClass::comma ? ',' : kind == CharClass::slash ? '/' : ' ');
    }
    return true;
  }

  void take_repeat_count() {
    if (state_.repeat_left != 0) source_.fail(6503);
    IntegerConversion count = convert_integer(state_.value_text, state_.value_length);
    if (count.error != 0) source_.fail(count.error);
    // A count of zero, an asterisk with nothing before it, and a negative count are refused.
    if (count.value <= 0) source_.fail(6502);
    state_.repeat_left = count.value - 1;
    state_.value_length = 0;
  }

  CharacterSource& source_;
  ListInputState& state_;
  char quote_ = '\'';
};

// Reads the next value for an item and tells whether it holds a value to store.
bool next_value(CharacterSource& source, ListInputState& state) {
  if (state.repeat_left != 0) {
    --state.repeat_left;
    return state.value_length != 0;
  }
  if (state.last_separator == '/') return false;
  ValueScanner(source, state).scan_value();
  return state.value_length != 0;
}

// Any other real at hand: blanks, a number, and a blank, a comma or the record's end after it, all
// among the characters at hand and met where no repeat count or slash is pending. Takes it
// as the scanner would and converts it where it lies; false, having taken nothing, for
// anything else, which the scanner then reads.
bool read_real_where_it_lies(CharacterSource& source, ListInputState& state, float* target) {
  if (state.repeat_left != 0 || state.last_separator == '/') return false;
  const char* const end = source.end();
  const char* const start = skip_list_blanks(source.next(), end);
  RealConversion result;
  const char* const stop = convert_real_prefix(start, end, result);
  if (stop == nullptr || stop == end || stop - start > value_text_capacity) return false;
  switch (take_separator_after_value(source, state, stop)) {
    case SeparatorAfterValue::taken:
      break;
    case SeparatorAfterValue::record_end:
      source.take_to(stop);
      source.skip_rest_of_record();
      state.last_separator = ' ';
      state.record_ended_in_value = true;
      state.value_length = 0;
      state.value_form = ValueForm::plain;
      break;
    case SeparatorAfterValue::none:
      return false;
  }
  if (result.error != 0) source.fail(result.error);
  *target = result.value;
  return true;
}

void require_plain_number(CharacterSource& source, const ListInputState& state) {
  if (state.value_form != ValueForm::plain) source.fail(6504);
}

}  // namespace

bool next_list_value(CharacterSource& source, ListInputState& state) { return next_value(source, state); }

void start_list_input(ListInputState& state, bool records_end_at_line_feeds) {
  state.records_end_at_line_feeds = records_end_at_line_feeds;
  state.last_separator = ',';
  state.repeat_left = 0;
  state.value_length = 0;
  state.value_form = ValueForm::plain;
  state.record_ended_in_value = false;
}

void read_list_integer(CharacterSource& source, ListInputState& state, int32_t* target) {
  if (!next_value(source, state)) return;
  require_plain_number(source, state);
  IntegerConversion result = convert_integer(state.value_text, state.value_length);
  if (result.error != 0) source.fail(result.error);
  *target = result.value;
}

void read_list_real(CharacterSource& source, ListInputState& state, float* target) {
  if (read_usual_list_real_40_readable(source, state, target)) return;
  read_list_real_past_40_readable(source, state, target);
}

void read_list_real_past_40_readable(CharacterSource& source, ListInputState& state, float* target) {
  if (read_usual_list_real(source, state, target)) return;
  if (read_real_where_it_lies(source, state, target)) return;
  if (!next_value(source, state)) return;
  require_plain_number(source, state);
  RealConversion result = convert_real(state.value_text, state.value_length);
  if (result.error != 0) source.fail(result.error);
  *target = result.value;
}

}  // namespace recio
