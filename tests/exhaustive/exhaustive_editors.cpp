// Checks F editing and the list-directed text of all 2^32 four-byte real patterns: the
// editors (rounding by scaling, direct rounding of few digits, the whole F field) against
// the general route (all 17 digits, then shortened, then the same layout and placing). Also
// counts the patterns the direct rounding left to the general route, and the patterns the
// whole F field took.
// Usage: recio-exhaustive-editors [threads] [first_pattern_hex] [last_pattern_hex]

#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/fast_routes/normal_real4_list_field.h"
#include "recio/edit/fast_routes/scaled_fixed_field.h"
#include "recio/edit/fast_routes/seven_digit_rounding.h"
#include "recio/edit/field_editors.h"
#include "recio/edit/list_fields.h"
#include "tests/exhaustive/pattern_blocks.h"

namespace {

constexpr int max_reported_mismatches = 20;

constexpr recio::RealEditing fixed(int32_t w, int32_t d, bool plus_sign = false) {
  return {recio::RealDescriptor::fixed, w, d, 2, 0, plus_sign, 'E'};
}

// F7.5 first: the undecided count below is of it.
constexpr recio::RealEditing fixed_descriptors[] = {fixed(7, 5), fixed(7, 5, true), fixed(1, 0), fixed(3, 0),
                                                     fixed(4, 1), fixed(5, 2),       fixed(8, 0), fixed(8, 3),
                                                     fixed(8, 7), fixed(10, 3),      fixed(12, 7), fixed(16, 9)};
constexpr size_t descriptor_count = std::size(fixed_descriptors);
// Matched to fixed_descriptors by index, so a change to one list needs the same change in the
// other. A name too few would still compile and leave a null pointer for the reports to print.
const char* const descriptor_names[descriptor_count] = {"F7.5", "SP F7.5", "F1.0", "F3.0", "F4.1",  "F5.2",
                                                         "F8.0", "F8.3",    "F8.7", "F10.3", "F12.7", "F16.9"};

std::atomic<uint64_t> mismatches{0};
std::atomic<uint64_t> undecided_f7_5{0};
std::atomic<uint64_t> undecided_list{0};
// Static storage starts these at zero without an initializer.
std::atomic<uint64_t> whole_fields_taken[descriptor_count];

// The w characters of a field as placing it gives them.
std::string placed_field(const recio::FieldText& text, int32_t w) {
  // Blanks and text are joined so that the result can be compared with the characters
  // edit_fixed_field_word writes: a text of 5 characters placed with 2 blanks gives a string of 7.
  const recio::PlacedField placed = recio::place_field(text, w);
  return std::string(static_cast<size_t>(placed.blanks), ' ') + std::string(placed.chars, static_cast<size_t>(placed.length));
}

// Stricter than comparing the placed characters: the overflow flag and the leading blanks must
// agree too. Equal lengths are settled before memcmp reads a.length characters from both.
bool same_field(const recio::FieldText& a, const recio::FieldText& b) {
  return a.overflow == b.overflow && a.length == b.length && a.leading_blanks == b.leading_blanks &&
         std::memcmp(a.chars, b.chars, static_cast<size_t>(a.length)) == 0;
}

// Both texts come with their lengths because they need not end in a null character.
void report(uint64_t pattern, const char* what, const char* direct, int direct_length, const char* general,
            int general_length) {
  if (mismatches > max_reported_mismatches) return;
  std::lock_guard<std::mutex> guard(recio::exhaustive::output_lock());
  std::printf("mismatch at %08" PRIX64 " (%s): direct \"%.*s\", general \"%.*s\"\n", pattern, what, direct_length,
              direct, general_length, general);
}

// Whether the direct rounding decides n digits of the value (what the editors ask it for).
bool decides(float value, int n_for_p(int)) {
  recio::Real4Parts real;
  // A value without such parts counts as decided, which keeps it out of the F7.5 undecided count.
  if (!recio::real4_parts_of(value, real)) return true;
  recio::DecimalDigits digits;
  bool carry = false;
  // Only the answer matters here; the digits and the carry are dropped.
  return recio::round_to_seven_digits_at_most(real, n_for_p(real.p), digits, carry);
}

// Five decimals ask for p + 5 digits: p = -2 gives 3, while p = -6 would give -1 and is raised to
// 0. Large p is held at the most digits the direct rounding takes.
int f7_5_digits(int p) { return std::clamp(p + 5, 0, recio::max_directly_rounded_digits); }

// The patterns from begin up to end; the whole fields are prepared once a block.
void check_block(uint64_t begin, uint64_t end) {
  recio::FixedFieldWord field_words[descriptor_count];
  bool whole_field_applies[descriptor_count];
  for (size_t i = 0; i < descriptor_count; ++i) {
    // The preparation depends on the descriptor alone, so one result serves the whole block. A
    // descriptor it refuses is still checked through edit_real; only its whole-field check is
    // skipped and its taken count stays 0.
    whole_field_applies[i] = recio::prepare_fixed_field_word(fixed_descriptors[i], field_words[i]);
  }
  recio::FieldText direct;
  recio::FieldText general;
  char list_direct[recio::list_field_capacity];
  char list_general[recio::list_field_capacity];
  // Local counts spare the shared atomics an update at each pattern. They count failed
  // comparisons, not patterns: one pattern can add up to 26, two for each of the 12 descriptors
  // and two for the list-directed forms.
  uint64_t local_mismatches = 0;
  uint64_t local_undecided_f = 0;
  uint64_t local_undecided_list = 0;
  uint64_t local_taken[descriptor_count] = {};
  for (uint64_t pattern = begin; pattern < end; ++pattern) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(pattern));
    // Made once for each pattern, then shared by the general route of all the descriptors.
    const recio::DecimalDigits digits = recio::to_decimal_digits(value);
    for (size_t i = 0; i < descriptor_count; ++i) {
      const recio::RealEditing& how = fixed_descriptors[i];
      const recio::FixedFieldWord& prepared = field_words[i];
      recio::edit_real(value, how, direct);
      recio::edit_real_from_decimal_digits(digits, how, general);
      if (!same_field(direct, general)) {
        ++local_mismatches;
        report(pattern, descriptor_names[i], direct.chars, direct.length, general.chars, general.length);
      }
      char whole[recio::fixed_field_word_room];
      // A refusal is no mismatch: the whole-field route may leave a value to the other routes, and
      // edit_real has already been checked for it above.
      if (!whole_field_applies[i] || !recio::edit_fixed_field_word(value, prepared, whole)) continue;
      ++local_taken[i];
      const std::string reference = placed_field(general, how.w);
      // The size is tested first so that a reference of another width counts as a mismatch and is
      // not compared. The explicit length matters because the array may be larger than the w
      // characters of the field.
      if (reference.size() != static_cast<size_t>(how.w) || reference.compare(0, reference.size(), whole, reference.size()) != 0) {
        ++local_mismatches;
        report(pattern, descriptor_names[i], whole, how.w, reference.data(), static_cast<int>(reference.size()));
      }
    }
    const int listed = recio::list_real_text(value, list_direct);
    const int reference = recio::list_real_text_by_decimal_digits(value, list_general);
    // memcmp runs only when the lengths are equal, so one length serves both texts.
    if (listed != reference || std::memcmp(list_direct, list_general, static_cast<size_t>(listed)) != 0) {
      ++local_mismatches;
      report(pattern, "list-directed", list_direct, listed, list_general, reference);
    }
    // The one-step field: the same text right-justified in its 16 columns.
    char field[recio::four_byte_list_field_width];
    const int field_text = recio::four_byte_list_field(value, field);
    // Zero means the one-step route gave no field; the pattern is counted as undecided and nothing
    // is compared.
    if (field_text == 0) {
      ++local_undecided_list;
    } else {
      // Built from the general text, not from list_direct, so this check does not depend on the
      // other direct route. A text of 9 characters gets 7 blanks in front.
      const std::string justified = std::string(static_cast<size_t>(recio::four_byte_list_field_width - reference), ' ') +
                                    std::string(list_general, static_cast<size_t>(reference));
      // The returned length is checked as well as the characters: it must be that of the text
      // without its blanks.
      if (field_text != reference || justified.compare(0, justified.size(), field, justified.size()) != 0) {
        ++local_mismatches;
        report(pattern, "list-directed field", field, recio::four_byte_list_field_width, justified.data(),
               static_cast<int>(justified.size()));
      }
    }
    // Asked apart from the comparisons above, for every pattern, so this count says how often the
    // direct rounding declines and never marks a mismatch.
    local_undecided_f += decides(value, f7_5_digits) ? 0 : 1;
  }
  // Shared totals change only here, once a block, so main's figures are complete only when all the
  // blocks have ended.
  for (size_t i = 0; i < descriptor_count; ++i) whole_fields_taken[i] += local_taken[i];
  mismatches += local_mismatches;
  undecided_f7_5 += local_undecided_f;
  undecided_list += local_undecided_list;
}

}  // namespace

int main(int argc, char** argv) {
  recio::exhaustive::PatternRange range;
  if (!recio::exhaustive::parse_pattern_range(argc, argv, range)) return 2;
  const uint64_t checked = recio::exhaustive::check_pattern_blocks(range, mismatches, check_block);
  std::printf("done: %" PRIu64 " patterns checked, %" PRIu64 " mismatches; left to the general route: %" PRIu64
              " for F7.5 (direct rounding), %" PRIu64 " for the list-directed field (zero, subnormals and markers included)\n",
              checked, mismatches.load(), undecided_f7_5.load(), undecided_list.load());
  for (size_t i = 0; i < descriptor_count; ++i) {
    std::printf("%s: %" PRIu64 " patterns as a whole field\n", descriptor_names[i], whole_fields_taken[i].load());
  }
  // Only mismatches decide between 0 and 1; patterns left undecided or not taken as whole fields
  // are reported without failing the check.
  return mismatches == 0 ? 0 : 1;
}
