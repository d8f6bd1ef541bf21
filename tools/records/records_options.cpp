/*
 * Turns the argument list into checked options or a one-line message. A single pass collects the
 * file, form and record length in whatever order they come. Whether form and length fit together
 * is settled only after that pass, since either may be given first. The form's name, given or
 * chosen by default, is looked up in one table, which also says whether it needs a length.
 */
#include "records_options.h"

#include <array>
#include <optional>
#include <string_view>

namespace recio::records {
namespace {

struct FormName {
  std::string_view name;
  RecordsForm form;
  bool needs_recl;
};

constexpr std::array<FormName, 4> form_names{{
    {"unformatted", RecordsForm::unformatted, false},
    {"direct", RecordsForm::direct, true},
    {"direct-formatted", RecordsForm::direct_formatted, true},
    {"binary", RecordsForm::binary, false},
}};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid
// after the call; null means an unknown name.
const FormName* find_form(std::string_view name) {
  for (const FormName& f : form_names)
    if (f.name == name) return &f;
  return nullptr;
}

// A record length: decimal digits only, 1 to max_record_length.
std::optional<std::uint64_t> parse_recl(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so value is at most 2147483647 before the next multiplication and
    // cannot overflow 64 bits, however long the text: 2147483648 is refused at its last digit.
    if (value > max_record_length) return std::nullopt;
  }
  // Leading zeros are accepted, so 007 gives 7, but 0 and 000 end here.
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace

const char usage_line[] =
    "usage: recio-records FILE [--form unformatted|direct|direct-formatted|binary] [--recl N]";

const char help_text[] =
    "usage: recio-records FILE [--form unformatted|direct|direct-formatted|binary] [--recl N]\n"
    "  --form unformatted                sequential unformatted records (the default)\n"
    "  --form direct --recl N            records of exactly N bytes (the default with --recl)\n"
    "  --form direct-formatted --recl N  records of N characters, each followed by CR LF\n"
    "  --form binary                     a stream of bytes without records\n"
    "  --version                         print the version of recio this tool belongs to\n"
    "Lists every record: its number, its length, its bytes in hex and as text.\n"
    "Exit status: 0 listed, 1 the file does not have this form, 2 wrong command line,\n"
    "3 the file could not be opened or read, or the listing could not be written.\n";

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  ParsedCommandLine p;
  const FormName* form = nullptr;
  std::optional<std::uint64_t> recl;
  bool have_file = false;
  auto fail = [&p](std::string why) {
    p.error = std::move(why);
    return p;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help") {
      // Returns at once, so arguments after it are not checked and no file is needed; a mistake
      // before it has already returned its error.
      p.help = true;
      return p;
    } else if (arg == "--version") {
      p.version = true;
      return p;
    } else if (arg == "--form") {
      if (form) return fail("--form is given twice");
      if (!has_value) return fail("--form needs a value");
      // The next argument is the value whatever it looks like: in "--form --recl 80" the form is
      // "--recl", which find_form refuses.
      const std::string_view value = argv[++i];
      form = find_form(value);
      if (!form)
        return fail("--form must be unformatted, direct, direct-formatted or binary, not \"" +
                    std::string(value) + "\"");
    } else if (arg == "--recl") {
      if (recl) return fail("--recl is given twice");
      if (!has_value) return fail("--recl needs a value");
      const std::string_view value = argv[++i];
      recl = parse_recl(value);
      if (!recl)
        return fail("--recl must be a whole number from 1 to 2147483647, not \"" +
                    std::string(value) + "\"");
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and is taken as a file name.
      return fail("unknown option \"" + std::string(arg) + "\"");
    } else {
      if (have_file) return fail("one file only, but \"" + std::string(arg) + "\" is a second");
      p.options.file = std::string(arg);
      have_file = true;
    }
  }
  if (!have_file) return fail("no file given");
  // "x.dat --recl 80" is thus walked as direct, and "x.dat" alone as unformatted. Both names must
  // stay in form_names, because form is dereferenced next.
  if (!form) form = find_form(recl ? "direct" : "unformatted");
  if (form->needs_recl && !recl) return fail("--form " + std::string(form->name) + " needs --recl N");
  if (!form->needs_recl && recl)
    return fail("--recl is for --form direct and direct-formatted, not " + std::string(form->name));
  p.options.form = form->form;
  p.options.recl = recl.value_or(0);
  return p;
}

}  // namespace recio::records
