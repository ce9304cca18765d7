/*
 * Points environment variables at a temporary folder, then checks which folder each lookup takes
 * from them and which default it falls back to. The variables and the user-dirs file are looked at
 * again on each call, so a test can change one and ask again. The expected paths are in the ANSI
 * code page and end in one slash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/special_folders.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

class SpecialFoldersTest : public ::testing::Test {
 protected:
  SpecialFoldersTest() {
    environment_.Set("HOME", (temp_.native() / "home").string())
        .Set("XDG_CONFIG_HOME", (temp_.native() / "config").string());
  }

  // Declared before environment_ and so destroyed after it: the folder outlasts the object that
  // set the variables pointing into it.
  testing::TempFolder temp_;
  testing::ScopedEnvironment environment_;
};

TEST_F(SpecialFoldersTest, DesktopComesFromTheUserDirsFileOrHomeDesktop) {
  const std::string home = AnsiPath(temp_.native() / "home");
  EXPECT_EQ(DesktopFolder(), home + "/Desktop/");
  temp_.WriteFile("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  EXPECT_EQ(DesktopFolder(), home + Ansi("/桌面/"));
  // Leading blanks are skipped, and the slash that ends the value is not doubled.
  temp_.WriteFile("config/user-dirs.dirs", "  XDG_DESKTOP_DIR=\"/srv/desk/\"\n");
  EXPECT_EQ(DesktopFolder(), "/srv/desk/");
  // A value that is neither absolute nor under $HOME is passed over for the default.
  temp_.WriteFile("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"relative\"\n");
  EXPECT_EQ(DesktopFolder(), home + "/Desktop/");
}

TEST_F(SpecialFoldersTest, TempFolderComesFromTmpdirOrTmp) {
  environment_.Set("TMPDIR", (temp_.native() / "临时").string());
  EXPECT_EQ(TempFolder(), AnsiPath(temp_.native() / "临时") + "/");
  environment_.Set("TMPDIR", std::nullopt);
  EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST_F(SpecialFoldersTest, UserFoldersComeFromTheXdgVariablesOrTheHomeFolder) {
  const std::string home = AnsiPath(temp_.native() / "home");
  EXPECT_EQ(UserConfigFolder(), AnsiPath(temp_.native() / "config") + "/");
  EXPECT_EQ(UserCacheFolder(), home + "/.cache/");
  environment_.Set("XDG_CACHE_HOME", (temp_.native() / "缓存").string());
  EXPECT_EQ(UserCacheFolder(), AnsiPath(temp_.native() / "缓存") + "/");
  // The rules say a relative value is to be ignored.
  environment_.Set("XDG_CONFIG_HOME", "relative").Set("XDG_CACHE_HOME", "");
  EXPECT_EQ(UserConfigFolder(), home + "/.config/");
  EXPECT_EQ(UserCacheFolder(), home + "/.cache/");
}

}  // namespace
}  // namespace hangar
