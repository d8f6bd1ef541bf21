#pragma once
// List-directed input: values separated by commas, blanks or record ends, with null values,
// repeat counts and the slash, each converted to the type of the item that receives it.

#include <cstdint>

#include "recio/edit/character_source.h"
#include "recio/edit/list_input_state.h"

namespace recio {

// Separators and repeat counts start afresh with every statement.
void start_list_input(ListInputState& state);

// Reads the statement's next value from the source into the item; a null value, or an item
// after a slash, leaves it unchanged. A faulty value fails the source with its error.
void read_list_integer(CharacterSource& source, ListInputState& state, int32_t* target);
void read_list_real(CharacterSource& source, ListInputState& state, float* target);

}  // namespace recio
