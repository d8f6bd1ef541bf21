// OPEN: the specifier values checked against their keywords in a fixed order, the defaults
// filled in, the file name settled, and the unit connected.

#include <array>
#include <string_view>

#include "recio/io/connect_unit.h"
#include "recio/io/file_name.h"
#include "recio/io/io_statement.h"
#include "recio/io/keyword.h"
#include "recio/io/statement_stack.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio {
namespace {

template <typename Value>
struct Keyword {
  std::string_view word;
  Value value;
};

constexpr std::array<Keyword<OpenStatus>, 5> status_keywords{{
    {"OLD", OpenStatus::old_file},
    {"NEW", OpenStatus::new_file},
    {"SCRATCH", OpenStatus::scratch},
    {"REPLACE", OpenStatus::replace},
    {"UNKNOWN", OpenStatus::unknown},
}};

constexpr std::array<Keyword<OpenPosition>, 3> position_keywords{{
    {"ASIS", OpenPosition::asis},
    {"REWIND", OpenPosition::rewind},
    {"APPEND", OpenPosition::append},
}};

enum class Access : uint8_t { sequential, direct, append };
constexpr std::array<Keyword<Access>, 3> access_keywords{{
    {"SEQUENTIAL", Access::sequential},
    {"DIRECT", Access::direct},
    {"APPEND", Access::append},
}};

enum class Form : uint8_t { formatted, unformatted, binary, count };  // count: the number of forms
constexpr std::array<Keyword<Form>, 3> form_keywords{{
    {"FORMATTED", Form::formatted},
    {"UNFORMATTED", Form::unformatted},
    {"BINARY", Form::binary},
}};

constexpr std::array<Keyword<BlankMode>, 2> blank_keywords{{
    {"NULL", BlankMode::null},
    {"ZERO", BlankMode::zero},
}};

constexpr std::array<Keyword<Action>, 3> action_keywords{{
    {"READWRITE", Action::readwrite},
    {"READ", Action::read},
    {"WRITE", Action::write},
}};

constexpr std::array<Keyword<DelimiterMode>, 3> delim_keywords{{
    {"NONE", DelimiterMode::none},
    {"APOSTROPHE", DelimiterMode::apostrophe},
    {"QUOTE", DelimiterMode::quote},
}};

constexpr std::array<Keyword<PadMode>, 2> pad_keywords{{
    {"YES", PadMode::yes},
    {"NO", PadMode::no},
}};

constexpr std::array<Keyword<CarriageControl>, 2> carriage_control_keywords{{
    {"CLASSIC", CarriageControl::first_character},
    {"LIST", CarriageControl::list},
}};

constexpr std::array<Keyword<ShareMode>, 5> share_keywords{{
    {"DENYNONE", ShareMode::denynone},
    {"COMPAT", ShareMode::denynone},
    {"DENYRD", ShareMode::denyrd},
    {"DENYWR", ShareMode::denywr},
    {"DENYRW", ShareMode::denyrw},
}};

// UnitKind by access (sequential or direct) and form: indexed by Form.
constexpr std::array sequential_kinds{UnitKind::sequential_formatted, UnitKind::sequential_unformatted,
                                      UnitKind::sequential_binary};
constexpr std::array direct_kinds{UnitKind::direct_formatted, UnitKind::direct_unformatted,
                                  UnitKind::direct_binary};
static_assert(sequential_kinds.size() == static_cast<size_t>(Form::count) &&
                  direct_kinds.size() == static_cast<size_t>(Form::count),
              "a unit kind per Form");

constexpr int32_t formatted_sequential_record_length = 1024;
constexpr int32_t other_sequential_record_length = 65536;
// The CR LF that each record of a direct formatted file carries after its RECL characters.
constexpr int32_t direct_record_line_end = 2;
constexpr int32_t block_granule = 512;
constexpr int32_t largest_block_size = 2147483136;

// The value of the keyword the text matches; an unmatched text raises the specifier's
// error with the generic label.
template <typename Value, size_t N>
Value keyword_value(OpenText text, const std::array<Keyword<Value>, N>& keywords, int32_t bad_value) {
  for (const Keyword<Value>& keyword : keywords)
    if (keyword_matches(text.text, text.length, keyword.word)) return keyword.value;
  raise_io_failure(bad_value, ErrorLabel::generic);
}

bool given(OpenText text) { return text.text != nullptr; }

std::string_view text_of(OpenText text) {
  return {text.text, static_cast<size_t>(text.length < 0 ? 0 : text.length)};
}

// The buffer size for a BLOCKSIZE= value: rounded up to a multiple of 512, within the
// largest block; a value below 1 takes the smallest block.
int32_t block_size_for(int32_t value) {
  if (value < 1) return block_granule;
  if (value > largest_block_size) return largest_block_size;
  return static_cast<int32_t>((static_cast<int64_t>(value) + block_granule - 1) / block_granule * block_granule);
}

struct OpenArguments {
  int32_t unit;
  OpenText file, status, access, form;
  const int32_t* recl;
  OpenText blank, position, action, delim, pad;
  const int32_t* blocksize;
  OpenText carriagecontrol;
  const int32_t* iofocus;
  OpenText mode, share, title;
};

// The file name when FILE= is not given: the unit's own connection, the console for the
// numbers that stand for it, else a name made up for a scratch file (empty here).
std::string name_without_file(int32_t number) {
  if (const UnitSlot* slot = find_unit_slot(number)) return slot->unit.console_alias ? "CON" : slot->unit.name;
  if (number == 0 || number == 5 || number == 6) return "CON";
  return {};
}

OpenRequest checked_request(const OpenArguments& a) {
  OpenRequest request;
  request.unit_number = a.unit;
  // Reports with the OPEN label name the file as given, until it is settled.
  const std::string given_name = given(a.file) ? trimmed_file_name(text_of(a.file)) : std::string();

  request.status = given(a.status) ? keyword_value(a.status, status_keywords, 6304)
                                   : given(a.file) ? OpenStatus::unknown : OpenStatus::scratch;
  if (given(a.position)) request.position = keyword_value(a.position, position_keywords, 6793);
  const Access access = given(a.access) ? keyword_value(a.access, access_keywords, 6306) : Access::sequential;
  const bool direct = access == Access::direct;
  const Form form = given(a.form) ? keyword_value(a.form, form_keywords, 6308)
                                  : direct ? Form::unformatted : Form::formatted;
  const bool formatted = form == Form::formatted;
  request.kind = (direct ? direct_kinds : sequential_kinds)[static_cast<size_t>(form)];
  request.append = access == Access::append || request.position == OpenPosition::append;

  if (a.recl != nullptr) {
    if (*a.recl < 1) raise_io_failure(6315, ErrorLabel::open, given_name);
    request.record_length = *a.recl;
  } else if (direct) {
    raise_io_failure(6311, ErrorLabel::generic);
  } else {
    request.record_length = formatted ? formatted_sequential_record_length : other_sequential_record_length;
  }
  if (request.kind == UnitKind::direct_formatted && request.record_length <= INT32_MAX - direct_record_line_end)
    request.record_length += direct_record_line_end;

  if (given(a.blank)) request.blank = keyword_value(a.blank, blank_keywords, 6307);
  if (given(a.action)) request.action = keyword_value(a.action, action_keywords, 6794);
  if (given(a.delim)) {
    if (!formatted) raise_io_failure(6795, ErrorLabel::generic);
    request.delimiter = keyword_value(a.delim, delim_keywords, 6796);
  }
  if (given(a.pad)) {
    if (!formatted) raise_io_failure(6797, ErrorLabel::generic);
    request.pad = keyword_value(a.pad, pad_keywords, 6798);
  }
  if (a.blocksize != nullptr) request.buffer_size = block_size_for(*a.blocksize);
  if (given(a.carriagecontrol))
    request.carriage_control = keyword_value(a.carriagecontrol, carriage_control_keywords, 6799);
  if (given(a.mode)) {
    // MODE says what ACTION says; ACTION wins when both are given.
    const Action mode = keyword_value(a.mode, action_keywords, 6305);
    if (!request.action) request.action = mode;
  }
  if (given(a.share)) request.share = keyword_value(a.share, share_keywords, 6309);
  if (a.iofocus != nullptr) raise_io_failure(6211, ErrorLabel::open, given_name);
  if (given(a.title)) raise_io_failure(6213, ErrorLabel::open, given_name);

  if (given(a.file) && request.status == OpenStatus::scratch) raise_io_failure(6301, ErrorLabel::open, given_name);
  if (given(a.file)) {
    request.file_name = given_name.empty() ? ask_file_name(a.unit) : given_name;
  } else {
    request.file_name = name_without_file(a.unit);
  }
  return request;
}

void run_open(void* context) {
  const OpenArguments& arguments = *static_cast<const OpenArguments*>(context);
  // A READ or WRITE in progress on the number keeps its connection: OPEN between its calls
  // would send its records to another file, or take its unit away while it reads. This is
  // settled before a missing name is asked for.
  if (unit_in_use_beneath_top(arguments.unit)) {
    const std::string name = given(arguments.file) ? trimmed_file_name(text_of(arguments.file))
                                                   : name_without_file(arguments.unit);
    raise_io_failure(6439, ErrorLabel::open, name);
  }
  const OpenRequest request = checked_request(arguments);
  connect_unit(arguments.unit, request);
}

}  // namespace

int32_t open_unit(int32_t unit, OpenText file, OpenText status, OpenText access, OpenText form,
                  const int32_t* recl, OpenText blank, OpenText position, OpenText action,
                  OpenText delim, OpenText pad, const int32_t* blocksize,
                  OpenText carriagecontrol, const int32_t* iofocus, OpenText mode,
                  OpenText share, OpenText title, int32_t flags) {
  // A number that no unit can have connects nothing and is not reported.
  if (unit < lowest_unit_number || unit > highest_unit_number) return 6314;
  OpenArguments arguments{unit,      file,     status, access,          form,    recl,
                          blank,     position, action, delim,           pad,     blocksize,
                          carriagecontrol,     iofocus, mode,           share,   title};
  return run_unit_statement(ErrorLabel::open, flags != 0, run_open, &arguments);
}

int32_t open_unit(int32_t unit, const char* file_name, int32_t length) {
  const OpenText none;
  return open_unit(unit, OpenText{file_name, length}, none, none, none, nullptr, none, none, none, none,
                   none, nullptr, none, nullptr, none, none, none, 0);
}

}  // namespace recio
