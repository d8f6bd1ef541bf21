#include "recio/platform/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "recio/platform/system_calls.h"

namespace recio::platform {

bool open_missing_standard_streams() {
  SystemCalls& calls = system_calls();
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    struct stat status {};
    if (calls.descriptor_status(descriptor, &status) == 0 || errno != EBADF) continue;
    // The lower descriptors are open, so the lowest free one is this one.
    const int flags = (descriptor == 0 ? O_RDONLY : O_WRONLY) | O_NOCTTY;
    int opened;
    do {
      opened = calls.open("/dev/null", flags, 0);
    } while (opened < 0 && errno == EINTR);
    if (opened == descriptor) continue;
    if (opened >= 0) calls.close(opened);
    return false;
  }
  return true;
}

}  // namespace recio::platform
