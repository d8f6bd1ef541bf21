#include "recio/io/connection.h"

#include "recio/io/connect_unit.h"
#include "recio/io/file_name.h"
#include "recio/io/unit_table.h"

namespace recio {

Unit& connect_implicitly(int32_t number, bool for_input) {
  OpenRequest request;
  request.unit_number = number;
  request.file_name = ask_file_name(number);
  request.status = for_input ? OpenStatus::old_file : OpenStatus::unknown;
  Unit& unit = connect_unit(number, request);
  if (!unit.console_alias) return unit;
  // A name that stands for the console routes the statement like unit *.
  return for_input ? console_input_unit() : console_output_unit();
}

}  // namespace recio
