#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/native_path.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The superuser may write anywhere, so as root the check runs in a child that is another user,
// as after a system install; otherwise the folder's own user is given or denied the right.
bool CanCreateFilesAsAPlayer(const fs::path& folder, bool may_write) {
  constexpr fs::perms kReadable = fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
  if (::geteuid() != 0) {
    fs::permissions(folder, may_write ? kReadable | fs::perms::owner_write : kReadable);
    return CanCreateFilesIn(AnsiPath(folder));
  }
  fs::permissions(folder, may_write ? kReadable | fs::perms::others_write : kReadable);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(2);
    }
    ::_exit(CanCreateFilesIn(AnsiPath(folder)) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become another user";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileIoPosixTest, FilesCanBeCreatedOnlyWhereThePermissionsLetTheUser) {
  testing::TempFolder temp;
  fs::permissions(temp.native(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const fs::path folder = temp.native() / "程序";
  fs::create_directory(folder);
  EXPECT_FALSE(CanCreateFilesAsAPlayer(folder, false));
  EXPECT_TRUE(CanCreateFilesAsAPlayer(folder, true));
  fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace hangar
