#include "recio/platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include "recio/platform/files.h"
#include "recio/platform/windows/handles.h"

namespace recio::platform {

namespace {

// A process may be started with no standard handle, or with one that names nothing (a
// stream its parent had closed).
bool names_nothing(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return true;
  SetLastError(NO_ERROR);
  return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

}  // namespace

// A standard stream that has no handle gets the null device, so that no file opened later
// takes its number. Every standard stream is binary: the bytes recio writes are the bytes
// that arrive, with no line end translated on the way.
bool open_missing_standard_streams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (names_nothing(windows::handle_of(descriptor))) {
      const int opened = open_file(null_device_name, descriptor == 0 ? FileAccess::read : FileAccess::write,
                                   FileCreation::existing);
      if (opened < 0) return false;
      if (opened != descriptor) {
        const bool moved = _dup2(opened, descriptor) == 0;
        _close(opened);
        if (!moved) return false;
      }
    }
    _setmode(descriptor, _O_BINARY);
  }
  return true;
}

}  // namespace recio::platform
