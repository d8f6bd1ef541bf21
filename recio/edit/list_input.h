#pragma once
// List-directed input: values separated by commas, blanks or record ends, with null values,
// repeat counts and the slash, each converted to the type of the item that receives it.

#include <cstdint>

#include "recio/edit/character_source.h"
#include "recio/edit/input_item.h"
#include "recio/edit/list_input_state.h"

namespace recio {

// Separators and repeat counts start afresh with every statement. records_end_at_line_feeds:
// the source's records end at their first LF and the next record follows it at hand (see
// ListInputState).
void start_list_input(ListInputState& state, bool records_end_at_line_feeds);

// Reads the statement's next value from the source into the item; a null value, or an item
// after a slash, leaves it unchanged. A faulty value fails the source with its error.
void read_list_integer(CharacterSource& source, ListInputState& state, int32_t* target);

// A 4-byte real item: each route tried once, in turn, the first that can read the value
// reading it: the usual text where 40 characters are readable, the usual text within the
// characters at hand, any other real text converted where it lies among them, then the
// scanner. Every route reads what the scanner reads; a route that cannot takes nothing.
void read_list_real(CharacterSource& source, ListInputState& state, float* target);

// read_list_real for a caller that has tried its first route, read_usual_list_real_40_readable
// (inline, so that the common item call makes no call for it): the routes after it.
void read_list_real_past_40_readable(CharacterSource& source, ListInputState& state, float* target);

// The same for an item of any kind. A logical value is an optional point and T or F, the
// rest of it not looked at; a character value is quoted, or the characters up to the next
// separator, and fills the target from the left, padded with blanks or cut at its length; a
// complex value is a parenthesized pair of reals.
void read_list_item(CharacterSource& source, ListInputState& state, const InputItem& item);

// Reads the next value into state.value_text (or takes the one a repeat count holds); false
// for a null value and for an item after a slash.
bool next_list_value(CharacterSource& source, ListInputState& state);

}  // namespace recio
