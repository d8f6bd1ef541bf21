#pragma once
// recio statements as C++ objects: a typed layer over the plain calls of recio.h.
//
//     recio::Write(recio::default_unit) << "Resenje sistema je" << x(1) << x(2) << x(3);
//
//     float k1, k2;
//     recio::Read(recio::default_unit) >> k1 >> k2;
//
//     recio::Write(20, "(F7.5)") << forces;            // every element, in order
//
// A statement object is the statement: constructing it is the begin call, each << or >> is
// one item call, and its end (end(), or the destructor at the latest) is end_statement. So a
// statement written on one line ends at the end of that line, and none can be left open.
// Every typed call is exactly one plain call (an array one call per element, or one put_bytes
// or get_bytes in an unformatted statement), made in the order the program makes them, so a
// program written with this layer writes the same bytes as one written with the plain calls.
//
// The C++ type of an item picks its kind: float is a 4-byte real, double an 8-byte real,
// int32_t, int16_t and int8_t integers of 4, 2 and 1 bytes, std::complex<float> and
// std::complex<double> complex values, recio::Logical a logical, and char, const char*,
// std::string_view and std::string texts. Any other type (bool, long, size_t, long double,
// unsigned types, ...) does not compile, with a message naming the kinds that exist. Arrays
// (recio::Array, recio::Matrix column by column, recio::IntegerArray, C arrays, std::array,
// std::span, std::vector) put or get every element in order. A character variable is a
// char array or a std::array of char: read, it is filled and padded with blanks.
//
// Direct access names its record, and an unformatted statement moves its items as their bytes
// (an array that lies contiguous in memory in one put_bytes or get_bytes):
//
//     recio::Write(30, recio::Record{5}, "(I4)") << n;
//     recio::Write(40, recio::unformatted) << n << samples;
//     recio::Read(40, recio::unformatted, recio::Record{2}) >> n >> samples;
//
// A character buffer can serve as a file (an internal file):
//
//     char line[20];
//     recio::Write(recio::internal_file(line), "(I5,F8.2)") << n << x;
//     recio::Read(recio::internal_text("   42"), "(I5)") >> n;

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "recio/recio.h"

namespace recio {

// Unit * of a statement: the default output unit for Write, the default input unit for Read.
struct DefaultUnit {};
inline constexpr DefaultUnit default_unit{};

// A 4-byte logical value: shown T when its low byte is not zero, F otherwise.
struct Logical {
  int32_t value = 0;
  constexpr Logical() = default;
  constexpr explicit Logical(bool truth) : value(truth ? 1 : 0) {}
  constexpr explicit operator bool() const { return (value & 0xFF) != 0; }
};

// The result of a statement or an OPEN that asked for error or end return: 0 when it
// succeeded, -1 at end of file, -2 at the end of a record met without advancing, otherwise
// the number of the error that stopped it.
// Without error return every error is reported and ends the program, so the result is ok.
struct Status {
  int32_t number = 0;

  static const Status ok;
  static const Status end_of_file;
  static const Status end_of_record;

  // The one-line message of the number, as the error report would show it; empty for ok.
  std::string_view message() const { return error_message(number); }
  friend constexpr bool operator==(Status, Status) = default;
};
inline constexpr Status Status::ok{0};
inline constexpr Status Status::end_of_file{-1};
inline constexpr Status Status::end_of_record{-2};

// REC=: the record of a direct-access statement, from 1 on.
struct Record {
  int32_t number = 0;
};

// An unformatted statement: its items move as their bytes in memory order.
struct Unformatted {
  constexpr explicit Unformatted(int) {}  // no default: {} stays a format
};
inline constexpr Unformatted unformatted{0};

// ADVANCE=: absent means YES.
enum class Advance { yes, no };

struct WriteOptions {
  std::optional<Advance> advance = std::nullopt;
  bool error_return = false;  // ERR=: errors of the statement come back as its Status
};

struct ReadOptions {
  std::optional<Advance> advance = std::nullopt;
  int32_t* size = nullptr;     // SIZE=, only with Advance::no: the characters read, set at end()
  bool end_return = false;     // END=: end of file comes back as Status::end_of_file
  bool record_return = false;  // EOR=: the end of record comes back as Status::end_of_record
  bool error_return = false;   // ERR=
};

// A character buffer used as a file: record_count records of record_length characters each,
// one after another. Nothing outside the buffer is read or written.
struct InternalFile {
  char* records = nullptr;
  int32_t record_length = 0;
  int32_t record_count = 1;
};
// The same for reading only.
struct InternalText {
  const char* records = nullptr;
  int32_t record_length = 0;
  int32_t record_count = 1;
};

struct InternalWriteOptions {
  bool error_return = false;
};
struct InternalReadOptions {
  bool end_return = false;
  bool error_return = false;
};

namespace detail {

template <typename>
inline constexpr bool always_false = false;

// Texts and formats are sized by 32-bit lengths; a longer one is cut at the largest length,
// which no record can hold anyway (an output record holds at most 16777216 characters).
constexpr int32_t length_of(std::size_t size) {
  return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
}

inline const char* advance_text(const std::optional<Advance>& advance) {
  if (!advance) return nullptr;
  return *advance == Advance::no ? "NO" : "YES";
}
inline int32_t advance_length(const std::optional<Advance>& advance) {
  if (!advance) return 0;
  return *advance == Advance::no ? 2 : 3;
}

// A null format (a default string_view) is list-directed.
inline const char* format_text(std::string_view format) { return format.data(); }

template <typename T>
struct is_recio_array : std::false_type {};
template <typename E, int32_t N>
struct is_recio_array<Array<E, N>> : std::true_type {};
template <typename E, int32_t R, int32_t C>
struct is_recio_array<Matrix<E, R, C>> : std::true_type {};

// A char buffer holds its text up to its first NUL, or all of it.
template <std::size_t N>
constexpr std::string_view text_of_chars(const char (&chars)[N]) {
  std::size_t n = 0;
  while (n < N && chars[n] != '\0') ++n;
  return {chars, n};
}

template <typename T>
concept TextItem = std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string> ||
                   std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

// A character variable of fixed length: all its characters are its text.
template <typename T>
struct is_char_variable : std::false_type {};
template <std::size_t N>
struct is_char_variable<std::array<char, N>> : std::true_type {};
template <std::size_t N>
struct is_char_variable<char[N]> : std::true_type {};

template <typename T>
concept ElementRange = std::ranges::input_range<const T> && !TextItem<T> && !std::is_array_v<T> &&
                       !is_char_variable<T>::value;

// An array whose elements lie one after another in memory, of an item kind that is not text:
// an unformatted statement moves it as one run of bytes.
template <typename E>
inline constexpr bool is_byte_element = std::is_arithmetic_v<E> && !std::is_same_v<E, char> && !std::is_same_v<E, bool>;
template <typename E>
inline constexpr bool is_byte_element<std::complex<E>> = true;
template <>
inline constexpr bool is_byte_element<Logical> = true;

template <typename T>
concept ByteArray = (std::is_array_v<T> && is_byte_element<std::remove_all_extents_t<T>>) ||
                    (std::ranges::contiguous_range<const T> && std::ranges::sized_range<const T> &&
                     is_byte_element<std::remove_cv_t<std::ranges::range_value_t<const T>>>);

template <typename T>
std::span<const std::byte> bytes_of(const T& array) {
  if constexpr (is_recio_array<T>::value) {
    return std::as_bytes(std::span(array.elements));
  } else if constexpr (std::is_array_v<T>) {
    return {reinterpret_cast<const std::byte*>(&array), sizeof(T)};
  } else {
    return std::as_bytes(std::span(std::ranges::data(array), std::ranges::size(array)));
  }
}
template <typename T>
std::span<std::byte> writable_bytes_of(T& array) {
  if constexpr (is_recio_array<T>::value) {
    return std::as_writable_bytes(std::span(array.elements));
  } else if constexpr (std::is_array_v<T>) {
    return {reinterpret_cast<std::byte*>(&array), sizeof(T)};
  } else {
    return std::as_writable_bytes(std::span(std::ranges::data(array), std::ranges::size(array)));
  }
}

// The records of a buffer of record_length characters each (one record when 0).
constexpr int32_t record_count_of(std::size_t size, int32_t record_length) {
  if (record_length <= 0) return 1;
  return length_of(size / static_cast<std::size_t>(record_length));
}

}  // namespace detail

// The shared life of a statement object: it cannot be copied or moved, so each begin call
// has exactly one end.
class Statement {
 public:
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The statement so far: the first code any of its calls returned.
  Status status() const { return Status{code_}; }

  // Ends the statement (end_statement) and returns its result. Later calls only return it.
  Status end() {
    if (!ended_) {
      ended_ = true;
      keep(end_statement());
    }
    return status();
  }

  // Values of the variable repeat counts of the format, before the next item.
  void set_repeat_values(std::span<const int32_t> values) {
    keep(recio::set_repeat_values(values.data(), detail::length_of(values.size())));
  }

 protected:
  explicit Statement(int32_t begin_code) : code_(begin_code) {}
  ~Statement() { end(); }

  void keep(int32_t code) {
    if (code_ == 0) code_ = code;
  }

 private:
  int32_t code_ = 0;
  bool ended_ = false;
};

// An output statement. Items are captured in order; the statement is edited and written
// when it ends.
class Write : public Statement {
 public:
  explicit Write(int32_t unit, WriteOptions options = {}) : Write(unit, {}, options) {}
  explicit Write(DefaultUnit, WriteOptions options = {}) : Write(default_output_unit, {}, options) {}
  Write(DefaultUnit, std::string_view format, WriteOptions options = {})
      : Write(default_output_unit, format, options) {}
  Write(int32_t unit, std::string_view format, WriteOptions options = {})
      : Statement(begin_write(unit, detail::format_text(format), detail::length_of(format.size()),
                              detail::advance_text(options.advance),
                              detail::advance_length(options.advance),
                              options.error_return ? write_error_return : 0)) {}

  // Direct access: the statement on the record.
  Write(int32_t unit, Record record, std::string_view format, WriteOptions options = {})
      : Statement(begin_write_record(unit, record.number, detail::format_text(format),
                                     detail::length_of(format.size()),
                                     options.error_return ? write_error_return : 0)) {}
  // Unformatted, on the next record or on the record named.
  Write(int32_t unit, Unformatted, WriteOptions options = {})
      : Statement(begin_write_unformatted(unit, options.error_return ? write_error_return : 0)), unformatted_(true) {}
  Write(int32_t unit, Unformatted, Record record, WriteOptions options = {})
      : Statement(begin_write_unformatted_record(unit, record.number, options.error_return ? write_error_return : 0)),
        unformatted_(true) {}

  // An internal file: list-directed without a format.
  Write(InternalFile file, InternalWriteOptions options) : Write(file, {}, options) {}
  explicit Write(InternalFile file, std::string_view format = {}, InternalWriteOptions options = {})
      : Statement(begin_write_internal(file.records, file.record_length, file.record_count,
                                       detail::format_text(format), detail::length_of(format.size()),
                                       options.error_return ? write_error_return : 0)) {}

  template <typename T>
  Write& operator<<(const T& item) {
    put(item);
    return *this;
  }

  Write& repeat(int32_t value) {
    set_repeat_values(std::span<const int32_t>(&value, 1));
    return *this;
  }

 private:
  bool unformatted_ = false;

  void put_text_item(std::string_view text) { keep(put_text(text.data(), detail::length_of(text.size()))); }

  template <typename T>
  void put(const T& item) {
    if constexpr (detail::ByteArray<T> || detail::is_recio_array<T>::value) {
      if (unformatted_) {
        const auto bytes = detail::bytes_of(item);
        keep(put_bytes(bytes.data(), static_cast<int64_t>(bytes.size())));
        return;
      }
    }
    if constexpr (std::is_same_v<T, float>) {
      keep(put_real(item));
    } else if constexpr (std::is_same_v<T, double>) {
      keep(put_double(item));
    } else if constexpr (std::is_same_v<T, int32_t>) {
      keep(put_integer(item));
    } else if constexpr (std::is_same_v<T, int16_t>) {
      keep(put_integer2(item));
    } else if constexpr (std::is_same_v<T, int8_t>) {
      keep(put_integer1(item));
    } else if constexpr (std::is_same_v<T, std::complex<float>>) {
      keep(put_complex(item.real(), item.imag()));
    } else if constexpr (std::is_same_v<T, std::complex<double>>) {
      keep(put_double_complex(item.real(), item.imag()));
    } else if constexpr (std::is_same_v<T, Logical>) {
      keep(put_logical(item.value));
    } else if constexpr (std::is_same_v<T, char>) {
      put_text_item(std::string_view(&item, 1));
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>) {
      put_text_item(detail::text_of_chars(item));
    } else if constexpr (detail::is_char_variable<T>::value) {
      put_text_item(std::string_view(item.data(), item.size()));
    } else if constexpr (std::is_pointer_v<T> && detail::TextItem<T>) {
      put_text_item(item == nullptr ? std::string_view{} : std::string_view(item));
    } else if constexpr (detail::TextItem<T>) {
      put_text_item(item);
    } else if constexpr (detail::is_recio_array<T>::value) {
      for (const auto& element : item.elements) put(element);
    } else if constexpr (std::is_same_v<T, IntegerArray>) {
      for (int32_t i = 0; i < item.extent; ++i) put(item.storage[i]);
    } else if constexpr (std::is_array_v<T> || detail::ElementRange<T>) {
      for (const auto& element : item) put(element);
    } else {
      static_assert(detail::always_false<T>,
                    "recio::Write: this C++ type has no item kind. The kinds are float (4-byte "
                    "real), double (8-byte real), int32_t, int16_t, int8_t (integers), "
                    "std::complex<float>, std::complex<double>, recio::Logical, and text (char, "
                    "const char*, std::string_view, std::string), and arrays, spans and ranges "
                    "of these. Convert the value: bool to recio::Logical, long or size_t to "
                    "int32_t, long double to double.");
    }
  }
};

// An input statement. Each item is read when its >> comes, so a later item may depend on an
// earlier one; the rest of the record is skipped when the statement ends.
class Read : public Statement {
 public:
  explicit Read(int32_t unit, ReadOptions options = {}) : Read(unit, {}, options) {}
  explicit Read(DefaultUnit, ReadOptions options = {}) : Read(default_input_unit, {}, options) {}
  Read(DefaultUnit, std::string_view format, ReadOptions options = {})
      : Read(default_input_unit, format, options) {}
  Read(int32_t unit, std::string_view format, ReadOptions options = {})
      : Statement(begin_read(unit, detail::format_text(format), detail::length_of(format.size()),
                             detail::advance_text(options.advance),
                             detail::advance_length(options.advance), options.size,
                             flags_of(options))) {}

  Read(int32_t unit, Record record, std::string_view format, ReadOptions options = {})
      : Statement(begin_read_record(unit, record.number, detail::format_text(format),
                                    detail::length_of(format.size()), flags_of(options))) {}
  Read(int32_t unit, Unformatted, ReadOptions options = {})
      : Statement(begin_read_unformatted(unit, flags_of(options))), unformatted_(true) {}
  Read(int32_t unit, Unformatted, Record record, ReadOptions options = {})
      : Statement(begin_read_unformatted_record(unit, record.number, flags_of(options))), unformatted_(true) {}

  Read(InternalText file, InternalReadOptions options) : Read(file, {}, options) {}
  Read(InternalFile file, InternalReadOptions options) : Read(file, {}, options) {}
  explicit Read(InternalText file, std::string_view format = {}, InternalReadOptions options = {})
      : Statement(begin_read_internal(file.records, file.record_length, file.record_count,
                                      detail::format_text(format), detail::length_of(format.size()),
                                      (options.end_return ? read_end_return : 0) |
                                          (options.error_return ? read_error_return : 0))) {}
  explicit Read(InternalFile file, std::string_view format = {}, InternalReadOptions options = {})
      : Read(InternalText{file.records, file.record_length, file.record_count}, format, options) {}

  template <typename T>
  Read& operator>>(T& target) {
    get(target);
    return *this;
  }
  template <typename E, std::size_t Extent>
  Read& operator>>(std::span<E, Extent> targets) {
    get(targets);
    return *this;
  }

  Read& repeat(int32_t value) {
    set_repeat_values(std::span<const int32_t>(&value, 1));
    return *this;
  }

 private:
  bool unformatted_ = false;

  static int32_t flags_of(const ReadOptions& options) {
    return (options.end_return ? read_end_return : 0) |
           (options.record_return ? read_record_return : 0) |
           (options.error_return ? read_error_return : 0);
  }

  template <typename T>
  void get(T& target) {
    if constexpr (!std::is_const_v<T> && (detail::ByteArray<T> || detail::is_recio_array<T>::value)) {
      if (unformatted_) {
        const auto bytes = detail::writable_bytes_of(target);
        keep(get_bytes(bytes.data(), static_cast<int64_t>(bytes.size())));
        return;
      }
    }
    if constexpr (std::is_const_v<T>) {
      static_assert(detail::always_false<T>, "recio::Read: an item read must be a variable, not a constant");
    } else if constexpr (std::is_same_v<T, float>) {
      keep(get_real(&target));
    } else if constexpr (std::is_same_v<T, double>) {
      keep(get_double(&target));
    } else if constexpr (std::is_same_v<T, int32_t>) {
      keep(get_integer(&target));
    } else if constexpr (std::is_same_v<T, int16_t>) {
      keep(get_integer2(&target));
    } else if constexpr (std::is_same_v<T, int8_t>) {
      keep(get_integer1(&target));
    } else if constexpr (std::is_same_v<T, std::complex<float>>) {
      keep(get_complex(reinterpret_cast<float*>(&target)));  // laid out as float[2]
    } else if constexpr (std::is_same_v<T, std::complex<double>>) {
      keep(get_double_complex(reinterpret_cast<double*>(&target)));
    } else if constexpr (std::is_same_v<T, Logical>) {
      keep(get_logical(&target.value));
    } else if constexpr (detail::is_char_variable<T>::value) {
      keep(get_text(std::data(target), detail::length_of(std::size(target))));
    } else if constexpr (detail::is_recio_array<T>::value) {
      for (auto& element : target.elements) get(element);
    } else if constexpr (std::is_same_v<T, IntegerArray>) {
      for (int32_t i = 0; i < target.extent; ++i) get(target.storage[i]);
    } else if constexpr (std::is_array_v<T> || std::ranges::input_range<T>) {
      for (auto& element : target) get(element);
    } else {
      static_assert(detail::always_false<T>,
                    "recio::Read: this C++ type has no input item kind. The kinds are float "
                    "(4-byte real), double (8-byte real), int32_t, int16_t, int8_t (integers), "
                    "std::complex<float>, std::complex<double>, recio::Logical, a character "
                    "variable (char[N] or std::array<char, N>), and arrays, spans and ranges "
                    "of these.");
    }
  }
};

// A character buffer as an internal file of one record, or of records of record_length
// characters each (the buffer's size divided by it).
inline InternalFile internal_file(std::span<char> buffer, int32_t record_length = 0) {
  if (record_length <= 0) return {buffer.data(), detail::length_of(buffer.size()), 1};
  return {buffer.data(), record_length, detail::record_count_of(buffer.size(), record_length)};
}
inline InternalText internal_text(std::string_view text, int32_t record_length = 0) {
  if (record_length <= 0) return {text.data(), detail::length_of(text.size()), 1};
  return {text.data(), record_length, detail::record_count_of(text.size(), record_length)};
}
// A char array holds its text up to its first NUL, or all of it (never beyond its end).
template <std::size_t N>
InternalText internal_text(const char (&chars)[N], int32_t record_length = 0) {
  return internal_text(detail::text_of_chars(chars), record_length);
}

// OPEN with named specifiers, in this order (designated initializers keep it):
//     recio::open(20, {.file = "sila.dat", .status = "REPLACE"});
// A text specifier left out is absent; keyword values are compared without regard to case.
struct OpenSpec {
  std::optional<std::string_view> file = std::nullopt;
  std::optional<std::string_view> status = std::nullopt;
  std::optional<std::string_view> access = std::nullopt;
  std::optional<std::string_view> form = std::nullopt;
  std::optional<int32_t> recl = std::nullopt;
  std::optional<std::string_view> blank = std::nullopt;
  std::optional<std::string_view> position = std::nullopt;
  std::optional<std::string_view> action = std::nullopt;
  std::optional<std::string_view> delim = std::nullopt;
  std::optional<std::string_view> pad = std::nullopt;
  std::optional<int32_t> blocksize = std::nullopt;
  std::optional<std::string_view> carriagecontrol = std::nullopt;
  std::optional<int32_t> iofocus = std::nullopt;
  std::optional<std::string_view> mode = std::nullopt;
  std::optional<std::string_view> share = std::nullopt;
  std::optional<std::string_view> title = std::nullopt;
  bool error_return = false;  // ERR=: the error comes back as the Status
};

namespace detail {

inline OpenText open_text(const std::optional<std::string_view>& text) {
  if (!text) return {};
  // A given empty text is present: its pointer must not be null.
  return {text->data() != nullptr ? text->data() : "", length_of(text->size())};
}
inline const int32_t* open_number(const std::optional<int32_t>& number) {
  return number ? &*number : nullptr;
}

}  // namespace detail

// Connects unit to a file: one open_unit call.
inline Status open(int32_t unit, const OpenSpec& spec) {
  using detail::open_number;
  using detail::open_text;
  return Status{open_unit(unit, open_text(spec.file), open_text(spec.status),
                          open_text(spec.access), open_text(spec.form), open_number(spec.recl),
                          open_text(spec.blank), open_text(spec.position),
                          open_text(spec.action), open_text(spec.delim), open_text(spec.pad),
                          open_number(spec.blocksize), open_text(spec.carriagecontrol),
                          open_number(spec.iofocus), open_text(spec.mode),
                          open_text(spec.share), open_text(spec.title),
                          spec.error_return ? 1 : 0)};
}

// The common case, a file name and nothing else: the short open_unit call.
inline Status open(int32_t unit, std::string_view file) {
  return Status{open_unit(unit, file.data() != nullptr ? file.data() : "", detail::length_of(file.size()))};
}

// CLOSE, REWIND, BACKSPACE, ENDFILE and INQUIRE of a unit number: one plain call each.
// With <unistd.h> in scope under `using namespace recio`, write recio::close: the system's
// close(int) is a candidate too.
struct CloseSpec {
  std::optional<std::string_view> status = std::nullopt;  // "KEEP" or "DELETE"
  bool error_return = false;
};
struct UnitOptions {
  bool error_return = false;
};

inline Status close(int32_t unit, const CloseSpec& spec = {}) {
  return Status{close_unit(unit, detail::open_text(spec.status), spec.error_return ? unit_error_return : 0)};
}
inline Status rewind(int32_t unit, UnitOptions options = {}) {
  return Status{rewind_unit(unit, options.error_return ? unit_error_return : 0)};
}
inline Status backspace(int32_t unit, UnitOptions options = {}) {
  return Status{backspace_unit(unit, options.error_return ? unit_error_return : 0)};
}
inline Status endfile(int32_t unit, UnitOptions options = {}) {
  return Status{endfile_unit(unit, options.error_return ? unit_error_return : 0)};
}

// The answers of INQUIRE and the status of the call (the answers are filled in either way).
struct Inquiry {
  InquireResult answers;
  Status status;
};
inline Inquiry inquire(int32_t unit, UnitOptions options = {}) {
  Inquiry inquiry;
  inquiry.status = Status{inquire_unit(unit, inquiry.answers, options.error_return ? unit_error_return : 0)};
  return inquiry;
}
inline Inquiry inquire(std::string_view file, UnitOptions options = {}) {
  Inquiry inquiry;
  inquiry.status = Status{inquire_file(file.data() != nullptr ? file.data() : "", detail::length_of(file.size()),
                                       inquiry.answers, options.error_return ? unit_error_return : 0)};
  return inquiry;
}

}  // namespace recio
