#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "platform/windows/wide_text.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

// "坦克閈" in code page 936; the trail byte of "閈" is 0x5C, the byte of "\".
const std::string kName = "\xCC\xB9\xBF\xCB\xE9\x5C";

TEST(NativePathTest, GoesThroughTheAnsiCodePageToWideCharacters) {
  ASSERT_EQ(Ansi("坦克閈"), kName) << "the ANSI code page is not 936";
  testing::TempFolder folder;
  const std::string file = JoinPath(JoinPath(folder.ansi(), kName), kName + ".txt");
  ASSERT_TRUE(CreateFolders(JoinPath(folder.ansi(), kName)));
  ASSERT_TRUE(WriteFileReplacing(file, "x"));

  const fs::path wide = folder.native() / L"坦克閈" / L"坦克閈.txt";
  EXPECT_TRUE(fs::is_regular_file(wide));
  EXPECT_EQ(NativePath(file), wide);
  EXPECT_EQ(AnsiPath(wide), file);
  const std::vector<FolderEntry> entries = ListFolder(folder.ansi());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, kName);
  EXPECT_TRUE(entries[0].is_folder);
}

// The form "\\?\" takes a path exactly as it is: separators, "." and ".." parts and a trailing dot
// are resolved first, as Windows does with the usual form.
TEST(NativePathTest, AbsolutePathsPastMaxPathTakeTheLongForm) {
  const std::string part(100, 'x');
  const std::string resolved = part + "\\" + part + "\\" + part;
  const struct {
    std::string path;
    std::wstring native;
  } cases[] = {
      {"C:/" + part + "\\.\\" + part + "\\dropped\\..\\" + part,
       L"\\\\?\\C:\\" + AnsiToWide(resolved)},
      {"\\\\server\\share\\" + resolved, L"\\\\?\\UNC\\server\\share\\" + AnsiToWide(resolved)},
      {"C:\\" + resolved + ".", L"\\\\?\\C:\\" + AnsiToWide(resolved)},
      {"\\\\?\\C:\\" + resolved, L"\\\\?\\C:\\" + AnsiToWide(resolved)},
      // Relative paths have no long form; shorter ones keep the usual form.
      {resolved, AnsiToWide(resolved)},
      {"C:\\x\\..\\y", L"C:\\x\\..\\y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NativePath(c.path).wstring(), c.native) << c.path;
  }
  EXPECT_EQ(AnsiPath(NativePath("C:\\" + resolved)), "C:\\" + resolved);
  EXPECT_EQ(AnsiPath(NativePath("\\\\server\\share\\" + resolved)),
            "\\\\server\\share\\" + resolved);
}

TEST(CodePageTest, CarriesOverWhatDoesNotConvert) {
  // A lead byte without its trail byte, and a byte that leads nothing in code page 936.
  EXPECT_EQ(AnsiToUtf8(kName + "\xFF" + "a\xCC"),
            "坦克閈\xFF"
            "a\xCC");
  // Invalid UTF-8, and a character that code page 936 lacks.
  EXPECT_EQ(Utf8ToAnsi("坦\xC0克 \xF0\x9F\x98\x80!"), "\xCC\xB9\xC0\xBF\xCB \xF0\x9F\x98\x80!");
}

}  // namespace
}  // namespace hangar
