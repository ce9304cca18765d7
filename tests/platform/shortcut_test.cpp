#include "platform/shortcut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/ansi_text.h"
#include "common/game_directory.h"
#include "common/native_path.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kIsUnicode = 0x80;

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A shell link of the smallest form: the 76-byte header, then the working folder as its only
// string, then the closing zero block.
std::string LinkHeader(std::uint32_t flags) {
  std::string bytes;
  AppendLittleEndian(bytes, 0x4C, 4);
  bytes += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
  AppendLittleEndian(bytes, flags, 4);
  bytes += std::string(4 + 3 * 8 + 4 + 4, '\0');  // attributes, times, size, icon index
  AppendLittleEndian(bytes, 1, 4);                // shown normally
  bytes += std::string(2 + 2 + 4 + 4, '\0');      // hot key, reserved
  return bytes;
}

std::string UnicodeLink(std::u16string_view working_folder) {
  std::string bytes = LinkHeader(kHasWorkingDir | kIsUnicode);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(working_folder.size()), 2);
  for (char16_t c : working_folder) AppendLittleEndian(bytes, c, 2);
  return bytes + std::string(4, '\0');
}

std::string AnsiLink(const std::string& working_folder) {
  std::string bytes = LinkHeader(kHasWorkingDir);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(working_folder.size()), 2);
  return bytes + working_folder + std::string(4, '\0');
}

class ShortcutTest : public ::testing::Test {
 protected:
  std::string Write(const fs::path& name, const std::string& bytes) {
    temp_.WriteFile(name, bytes);
    return AnsiPath(temp_.native() / name);
  }

  testing::TempFolder temp_;
};

TEST_F(ShortcutTest, ReadsTheWorkingFolderAsAnsi) {
  EXPECT_EQ(
      ReadShortcutWorkingFolder(Write("坦克世界.lnk", UnicodeLink(u"F:\\游戏\\World_of_Tanks"))),
      Ansi("F:\\游戏\\World_of_Tanks"));
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("ansi.lnk", AnsiLink(Ansi("F:\\游戏\\榛")))),
            Ansi("F:\\游戏\\榛"));
}

TEST_F(ShortcutTest, GivesEmptyForMissingBrokenOrFolderlessShortcuts) {
  EXPECT_EQ(ReadShortcutWorkingFolder(temp_.ansi() + "\\missing.lnk"), "");
  EXPECT_EQ(ReadShortcutWorkingFolder(""), "");
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("junk.lnk", "not a shortcut")), "");
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("none.lnk", LinkHeader(0) + std::string(4, '\0'))), "");
}

// The desktop is found through the XDG user-dirs file; the prefix's drive C: links to
// "../drive_c" like Wine makes it.
class ShortcutWorkingFolderTest : public ShortcutTest {
 protected:
  ShortcutWorkingFolderTest() {
    const fs::path home = temp_.native() / "home";
    temp_.WriteFile("config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    fs::create_directories(home / ".wine/dosdevices");
    fs::create_directory_symlink("../drive_c", home / ".wine/dosdevices/c:");
    fs::create_directories(temp_.native() / "other/dosdevices");
    fs::create_directory_symlink(temp_.native() / "elsewhere",
                                 temp_.native() / "other/dosdevices/d:");
    environment_.Set("HOME", home.string())
        .Set("XDG_CONFIG_HOME", (temp_.native() / "config").string())
        .Set("WINEPREFIX", std::nullopt);
  }

  std::string WithShortcut(std::u16string_view working_folder) {
    Write("home/桌面/坦克世界.lnk", UnicodeLink(working_folder));
    return ShortcutWorkingFolder();
  }

  testing::ScopedEnvironment environment_;
};

TEST_F(ShortcutWorkingFolderTest, MapsWindowsFormThroughTheWinePrefix) {
  const std::string drive_c = AnsiPath(temp_.native() / "home/.wine/drive_c");
  EXPECT_EQ(WithShortcut(u"C:\\Games\\坦克世界"), drive_c + Ansi("/Games/坦克世界"));
  EXPECT_EQ(WithShortcut(u"c:\\x\\"), drive_c + "/x/");
  EXPECT_EQ(WithShortcut(u"C:"), drive_c);
  EXPECT_EQ(WithShortcut(u"D:\\x"), "D:\\x");
  EXPECT_EQ(WithShortcut(u"\\\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(WithShortcut(u"/home/user/game"), "/home/user/game");

  environment_.Set("WINEPREFIX", (temp_.native() / "other").string());
  EXPECT_EQ(WithShortcut(u"D:\\x"), AnsiPath(temp_.native() / "elsewhere") + "/x");
  EXPECT_EQ(WithShortcut(u"C:\\x"), "C:\\x");
}

TEST_F(ShortcutWorkingFolderTest, GivesEmptyWithoutAShortcut) {
  EXPECT_EQ(ShortcutWorkingFolder(), "");
}

}  // namespace
}  // namespace hangar
