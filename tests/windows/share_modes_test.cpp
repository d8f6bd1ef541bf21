// Share modes on Windows are the system's own: a connection that another handle of the file
// denies is refused as on POSIX (6414), and one that the other handle allows is made. The
// other connection is a handle opened here with the system's share flags, as another
// program's connection would hold the file.

#include <gtest/gtest.h>

#include "../io/temporary_directory.h"
#include "../io/shared_file.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::open_shared;
using testing::shared_file;

// Another connection to the file: a handle with its access and the sharing it allows.
class OtherConnection {
 public:
  OtherConnection(DWORD access, DWORD sharing)
      : handle_(CreateFileW(L"shared.dat", access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OtherConnection() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class WindowsShareModes : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    testing::make_file(shared_file, "abc");
  }
};

TEST_F(WindowsShareModes, connections_refuse_what_the_other_denies) {
  struct Case {
    const char* what;
    DWORD access;
    DWORD sharing;
    const char* action;
    const char* share;
    int32_t expected;
  };
  constexpr DWORD read = GENERIC_READ, both = GENERIC_READ | GENERIC_WRITE;
  constexpr DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const Case cases[] = {
      {"a reader that denies writing refuses a writer", read, FILE_SHARE_READ, "WRITE", nullptr, 6414},
      {"a reader that denies writing lets a reader in", read, FILE_SHARE_READ, "READ", nullptr, 0},
      {"a reader that denies both refuses a reader", read, 0, "READ", nullptr, 6414},
      {"a writer refuses a reader that denies writing", both, all, "READ", "DENYWR", 6414},
      {"a reader refuses a writer that denies reading", read, all, "WRITE", "DENYRD", 6414},
      {"a writer lets a reader in that denies nothing", both, all, "READ", "DENYNONE", 0},
      {"a writer lets a writer in that denies nothing", both, all, "READWRITE", nullptr, 0},
  };
  for (const Case& c : cases) {
    OtherConnection other(c.access, c.sharing);
    ASSERT_TRUE(other.held()) << c.what;
    EXPECT_EQ(open_shared(10, c.action, c.share), c.expected) << c.what;
    if (c.expected == 0) {
      EXPECT_EQ(close_unit(10, {}, unit_error_return), 0) << c.what;
    }
  }
  // The other connection gone, nothing is refused.
  EXPECT_EQ(open_shared(10, "READWRITE", "DENYRW"), 0);
}

TEST_F(WindowsShareModes, without_action_a_file_others_may_not_write_is_connected_for_reading) {
  OtherConnection other(GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(other.held());
  EXPECT_EQ(open_shared(10, nullptr, nullptr), 0);
  EXPECT_EQ(find_unit_slot(10)->unit.action, Action::read);
}

}  // namespace
}  // namespace recio
