#include "recio/io/connect_unit.h"

#include <array>
#include <cstring>
#include <new>
#include <string_view>

#include "recio/io/file_name.h"
#include "recio/io/keyword.h"
#include "recio/io/unit_table.h"
#include "recio/platform/failure.h"
#include "recio/platform/files.h"
#include "recio/platform/share_locks.h"
#include "recio/platform/descriptors.h"
#include "recio/io/io_failure.h"

namespace recio {
namespace {

using platform::FileAccess;
using platform::FileCreation;
using platform::Failure;
using platform::FileIdentity;

// ---- Devices ----

enum class DeviceTarget : uint8_t {
  console,         // the unit becomes an alias of the console units
  standard_error,  // descriptor 2
  null_device,     // the system's null device
  system_device,   // printers and serial lines: the system's own, where it has them
};

struct Device {
  std::string_view name;
  DeviceTarget target;
};

constexpr std::array<Device, 13> device_table{{
    {"CON", DeviceTarget::console},   {"ERR", DeviceTarget::standard_error},
    {"NUL", DeviceTarget::null_device}, {"PRN", DeviceTarget::system_device},
    {"COM1", DeviceTarget::system_device},  {"COM2", DeviceTarget::system_device},
    {"COM3", DeviceTarget::system_device},  {"COM4", DeviceTarget::system_device},
    {"LPT1", DeviceTarget::system_device},  {"LPT2", DeviceTarget::system_device},
    {"LPT3", DeviceTarget::system_device},  {"LPT4", DeviceTarget::system_device},
    {"AUX", DeviceTarget::system_device},
}};

bool equals_ignoring_case(std::string_view text, std::string_view upper_word) {
  return keyword_matches(text.data(), static_cast<int32_t>(text.size()), upper_word) &&
         text.size() == upper_word.size();
}

// The device a file name stands for, or null for a file. The name before its last "." is
// compared when it has 3 or 4 characters; with an extension, names beginning with E, L or U
// (ERR, LINE, USER) stay files.
const Device* device_named(std::string_view file_name) {
  static constexpr Device console_device{"CON", DeviceTarget::console};
  static constexpr Device line_device{"COM1", DeviceTarget::system_device};
  if (equals_ignoring_case(file_name, "USER")) return &console_device;
  const size_t dot = file_name.rfind('.');
  const std::string_view stem = file_name.substr(0, dot);
  const bool has_extension = dot != std::string_view::npos && dot + 1 < file_name.size();
  if (stem.size() != 3 && stem.size() != 4) return nullptr;
  if (has_extension) {
    const char first = static_cast<char>(stem[0] & ~0x20);
    if (first == 'E' || first == 'L' || first == 'U') return nullptr;
  }
  if (equals_ignoring_case(stem, "LINE")) return &line_device;
  for (const Device& device : device_table)
    if (equals_ignoring_case(stem, device.name)) return &device;
  return nullptr;
}

// ---- Errors ----

[[noreturn]] void fail(int32_t number, std::string_view file_name) {
  raise_io_failure(number, ErrorLabel::open, file_name);
}

constexpr std::string_view name_too_long = "file cannot be opened: the name is too long";

struct OpenFailure {
  Failure kind;
  int32_t number;
  std::string_view message;  // empty: the message of the number
};

// The number an open that failed with the error is reported with, and what the report says
// happened when the number's own message would not tell it.
constexpr std::array<OpenFailure, 8> open_failures{{
    {Failure::no_such_file, 6416, ""},
    {Failure::refused, 6414, ""},
    {Failure::read_only, 6414, "file cannot be opened for writing: read-only file system"},
    {Failure::already_exists, 6415, ""},
    {Failure::too_many_files, 6417, ""},
    {Failure::a_directory, 6412, "file cannot be opened: it is a directory"},
    {Failure::name_too_long, 6412, name_too_long},
    {Failure::not_a_directory, 6412, "file cannot be opened: a part of its path is not a directory"},
}};

// Raises the failure of an open by its cause; a cause not in the table is an invalid name or
// argument, told with the system's reason.
[[noreturn]] void fail_open(const platform::FailureCause& cause, const std::string& file_name) {
  // A link to nothing exists as a name, but there is no file to open under it.
  if (cause.kind == Failure::already_exists && !file_name.empty() && platform::names_dangling_link(file_name.c_str()))
    raise_io_failure(6415, ErrorLabel::open, file_name, "file cannot be created: its name is a link to a missing file");
  for (const OpenFailure& failure : open_failures)
    if (failure.kind == cause.kind) raise_io_failure(failure.number, ErrorLabel::open, file_name, failure.message);
  raise_io_failure(6412, ErrorLabel::open, file_name, "file cannot be opened: " + cause.reason);
}

// ---- What a unit is connected to ----

struct Target {
  const Device* device = nullptr;
  std::optional<FileIdentity> identity;  // of an existing file
};

bool connected_to(const Unit& unit, const Target& target) {
  if (target.device != nullptr) return unit.is_device && unit.name == target.device->name;
  return target.identity && unit.has_file_identity &&
         FileIdentity{unit.file_device, unit.file_index} == *target.identity;
}

// The null device is the one thing any number of units may share.
bool may_be_shared(const Target& target) {
  if (target.device != nullptr) return target.device->target == DeviceTarget::null_device;
  return target.identity && platform::is_null_device(*target.identity);
}

void refuse_if_connected_elsewhere(int32_t number, const Target& target, std::string_view file_name) {
  if (may_be_shared(target)) return;
  for (const UnitSlot& slot : unit_slots())
    if (slot.used && slot.number != number && connected_to(slot.unit, target)) fail(6413, file_name);
}

// A device takes a sequential formatted connection as a console unit, or a sequential
// binary one.
UnitKind device_kind(UnitKind requested, std::string_view file_name) {
  if (requested == UnitKind::sequential_formatted) return UnitKind::console;
  if (requested == UnitKind::sequential_binary) return requested;
  fail(6202, file_name);
}

void update_editing_modes(Unit& unit, const OpenRequest& request) {
  unit.blank = request.blank;
  unit.delimiter = request.delimiter;
  unit.pad = request.pad;
  if (request.carriage_control) unit.carriage_control = *request.carriage_control;
}

// ---- Opening ----

constexpr std::array<FileAccess, 3> fallback_accesses{FileAccess::readwrite, FileAccess::read, FileAccess::write};

FileAccess file_access(Action action) {
  switch (action) {
    case Action::read: return FileAccess::read;
    case Action::write: return FileAccess::write;
    case Action::readwrite: return FileAccess::readwrite;
  }
  return FileAccess::readwrite;
}

Action unit_action(FileAccess access) {
  switch (access) {
    case FileAccess::read: return Action::read;
    case FileAccess::write: return Action::write;
    case FileAccess::readwrite: return Action::readwrite;
  }
  return Action::readwrite;
}

bool access_reads(FileAccess access) { return access != FileAccess::write; }
bool access_writes(FileAccess access) { return access != FileAccess::read; }

platform::ShareRequest share_request(FileAccess access, ShareMode share) {
  return {access_reads(access), access_writes(access),
          share == ShareMode::denyrd || share == ShareMode::denyrw,
          share == ShareMode::denywr || share == ShareMode::denyrw};
}

struct OpenedFile {
  int descriptor = -1;
  FileAccess access = FileAccess::readwrite;
  bool created = false;
  std::string name;
};

// One try at opening with one access, by STATUS. An empty name is made up from the
// template, for a new file. Returns -1 on failure, its cause in platform::last_failure().
int open_by_status(OpenedFile& file, OpenStatus status, FileAccess access, const platform::ShareRequest& share) {
  const char* path = file.name.c_str();
  file.created = false;
  if (file.name.empty()) {
    if (status == OpenStatus::old_file) {
      platform::set_failure(Failure::no_such_file);
      return -1;
    }
    file.created = true;
    return platform::create_temporary_file(file.name, access);
  }
  switch (status) {
    case OpenStatus::old_file:
      return platform::open_file(path, access, FileCreation::existing, share);
    case OpenStatus::new_file:
    case OpenStatus::replace:
    case OpenStatus::scratch:
      file.created = true;
      return platform::open_file(path, access, FileCreation::exclusive, share);
    case OpenStatus::unknown:
      break;
  }
  // UNKNOWN: the file as it is when it exists, else a new one; a file made by someone else
  // between the two calls is taken as existing.
  for (int round = 0; round < 2; ++round) {
    int descriptor = platform::open_file(path, access, FileCreation::existing, share);
    if (descriptor >= 0 || platform::last_failure().kind != Failure::no_such_file) return descriptor;
    descriptor = platform::open_file(path, access, FileCreation::exclusive, share);
    if (descriptor >= 0 || platform::last_failure().kind != Failure::already_exists) {
      file.created = descriptor >= 0;
      return descriptor;
    }
  }
  return -1;
}

// One try with one access, the share marks included: a connection that another one's share
// mode refuses fails like a file without that access.
bool try_open(OpenedFile& file, OpenStatus status, FileAccess access, ShareMode share) {
  const platform::ShareRequest request = share_request(access, share);
  int descriptor = open_by_status(file, status, access, request);
  if (descriptor < 0) return false;
  // Devices and pipes hold no share marks: they are no one connection's to deny.
  if (!platform::is_regular_file(descriptor)) {
    file.descriptor = descriptor;
    file.access = access;
    return true;
  }
  platform::ShareResult shared = platform::take_share_marks(
      descriptor, access_reads(access), access_writes(access), request);
  if (shared == platform::ShareResult::refused) {
    platform::close_file(descriptor);
    if (file.created) platform::remove_file(file.name);
    platform::set_failure(Failure::refused);
    return false;
  }
  file.descriptor = descriptor;
  file.access = access;
  return true;
}

OpenedFile open_for_request(const std::string& name, OpenStatus status, std::optional<Action> action,
                            ShareMode share) {
  OpenedFile file;
  file.name = name;
  // REPLACE deletes only an ordinary file: a device, pipe or directory under the name stays,
  // and the creation that follows finds it there (6415).
  if (status == OpenStatus::replace && platform::names_regular_file(name.c_str()) &&
      !platform::remove_file(name) && platform::last_failure().kind != Failure::no_such_file)
    fail_open(platform::last_failure(), name);
  // Without ACTION the widest access the file allows; only the last failure counts.
  const FileAccess given[1] = {action ? file_access(*action) : FileAccess::readwrite};
  const FileAccess* accesses = action ? given : fallback_accesses.data();
  const size_t count = action ? 1 : fallback_accesses.size();
  for (size_t i = 0; i < count; ++i) {
    file.name = name;
    if (try_open(file, status, accesses[i], share)) return file;
  }
  if (name.empty()) {
    // No free name was found under the template.
    const platform::FailureCause cause = platform::last_failure();
    if (cause.kind == Failure::already_exists) fail(6701, platform::temporary_name_template);
    fail_open(cause, platform::temporary_name_template);
  }
  fail_open(platform::last_failure(), name);
}

// Gives the unit its buffer. When the memory cannot be had (6772) the connection is undone
// before the failure goes on: the file is closed, and a file made for it is deleted, so that
// a refused OPEN leaves nothing behind.
void give_unit_buffer(Unit& unit, int size, const OpenedFile& file) {
  try {
    give_buffer(unit, size);
  } catch (const IoFailure&) {
    if (file.descriptor > 2) platform::close_file(file.descriptor);
    if (file.created) platform::remove_file(file.name);
    throw;
  }
}

void copy_settings(Unit& unit, const OpenRequest& request, CarriageControl default_control) {
  unit.record_length = request.record_length;
  unit.share = request.share;
  unit.blank = request.blank;
  unit.delimiter = request.delimiter;
  unit.pad = request.pad;
  unit.carriage_control = request.carriage_control.value_or(default_control);
}

Unit connected_file(const OpenRequest& request) {
  OpenedFile file = open_for_request(request.file_name, request.status, request.action, request.share);
  Unit unit;
  unit.name = file.name;
  unit.kind = request.kind;
  unit.descriptor = file.descriptor;
  unit.action = unit_action(file.access);
  copy_settings(unit, request, CarriageControl::list);
  unit.delete_on_close = request.status == OpenStatus::scratch;
  if (std::optional<FileIdentity> identity = platform::identity_of_descriptor(file.descriptor)) {
    unit.has_file_identity = true;
    unit.file_device = identity->device;
    unit.file_index = identity->index;
  }
  give_unit_buffer(unit, request.buffer_size, file);
  // A file made now is empty and being written; an existing one waits at its start (or end)
  // and is cut by the first output statement.
  unit.write_mode = file.created;
  if (request.append) {
    const int64_t end = platform::seek_to_end(file.descriptor);
    if (end > 0) unit.file_position = end;
  }
  if (request.position == OpenPosition::rewind) {
    platform::seek_to_start(file.descriptor);
    unit.file_position = 0;
  }
  return unit;
}

// A FIFO opened for reading and writing would be its own writer, and its input would never
// end. Connected without ACTION, it is opened when the first statement on it says which way
// it goes (see open_at_first_statement).
bool waits_for_first_statement(const OpenRequest& request) {
  return !request.action && !request.file_name.empty() &&
         (request.status == OpenStatus::old_file || request.status == OpenStatus::unknown) &&
         platform::names_fifo(request.file_name.c_str());
}

Unit waiting_fifo(const OpenRequest& request, const Target& target) {
  Unit unit;
  unit.name = request.file_name;
  unit.kind = request.kind;
  unit.opens_at_first_statement = true;
  copy_settings(unit, request, CarriageControl::list);
  if (target.identity) {
    unit.has_file_identity = true;
    unit.file_device = target.identity->device;
    unit.file_index = target.identity->index;
  }
  give_unit_buffer(unit, request.buffer_size, OpenedFile{});
  return unit;
}

Unit connected_device(const Device& device, UnitKind kind, const OpenRequest& request) {
  Unit unit;
  unit.name = std::string(device.name);
  unit.kind = kind;
  unit.is_device = true;
  copy_settings(unit, request, CarriageControl::first_character);
  const int size = kind == UnitKind::console ? console_buffer_size : request.buffer_size;
  switch (device.target) {
    case DeviceTarget::console:
      unit.kind = UnitKind::console;
      unit.console_alias = true;
      unit.descriptor = 1;
      break;
    case DeviceTarget::standard_error:
      unit.descriptor = 2;
      break;
    case DeviceTarget::null_device:
    case DeviceTarget::system_device: {
      const std::string path = device.target == DeviceTarget::null_device ? std::string(platform::null_device_name)
                                                                          : platform::system_device_path(device.name);
      if (path.empty()) fail(6416, request.file_name);
      OpenedFile file = open_for_request(path, OpenStatus::old_file, request.action, ShareMode::denynone);
      unit.descriptor = file.descriptor;
      unit.action = unit_action(file.access);
      break;
    }
  }
  OpenedFile opened;
  opened.descriptor = unit.descriptor;
  give_unit_buffer(unit, size, opened);
  return unit;
}

}  // namespace

std::optional<DeviceName> device_of_name(std::string_view file_name) {
  const Device* device = device_named(file_name);
  if (device == nullptr) return std::nullopt;
  return DeviceName{device->name, device->target != DeviceTarget::system_device ||
                                      !platform::system_device_path(device->name).empty()};
}

Unit& connect_unit(int32_t number, const OpenRequest& request) {
  const std::string& name = request.file_name;
  // The operating system would see a name with a NUL byte as a shorter name: another file.
  if (name.find('\0') != std::string::npos) fail(6412, name);
  if (name.size() > max_file_name_length)
    raise_io_failure(6412, ErrorLabel::open, name, name_too_long);
  Target target;
  target.device = device_named(name);
  if (target.device == nullptr && !name.empty()) target.identity = platform::identity_of_path(name.c_str());
  const UnitKind kind = target.device != nullptr ? device_kind(request.kind, name) : request.kind;

  refuse_if_connected_elsewhere(number, target, name);
  if (UnitSlot* slot = find_unit_slot(number)) {
    if (connected_to(slot->unit, target)) {
      if (slot->unit.kind != kind) fail(6209, name);
      update_editing_modes(slot->unit, request);
      return slot->unit;
    }
    // The old connection ends before the new file is opened.
    slot->used = false;
    close_unit(slot->unit, false);
  }
  // A free slot is made sure of before anything is opened or created.
  UnitSlot* slot = free_unit_slot();
  if (slot == nullptr) fail(6418, name);

  Unit unit = target.device != nullptr        ? connected_device(*target.device, kind, request)
              : waits_for_first_statement(request) ? waiting_fifo(request, target)
                                                   : connected_file(request);
  slot->number = static_cast<int16_t>(number);
  slot->unit = std::move(unit);
  slot->used = true;
  return slot->unit;
}

void open_at_first_statement(Unit& unit, bool for_input) {
  if (!unit.opens_at_first_statement) return;
  OpenedFile file;
  file.name = unit.name;
  const FileAccess access = for_input ? FileAccess::read : FileAccess::write;
  // Opening a FIFO waits until the other end is opened too.
  if (!try_open(file, OpenStatus::old_file, access, unit.share)) fail_open(platform::last_failure(), unit.name);
  unit.descriptor = file.descriptor;
  unit.action = unit_action(access);
  unit.opens_at_first_statement = false;
}

}  // namespace recio
