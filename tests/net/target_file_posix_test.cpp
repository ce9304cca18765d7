// The download's file is the download's own: whatever an earlier run or another program left at
// its name, a link above all, nothing outside that name is read, truncated or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "net/target_file.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr char kVictim[] = "the player's own file";

// What stands at the download's name before it starts, laid out in `folder`; the download's
// name is folder/package.zip.part.
struct LeftBehind {
  const char* name;
  std::function<void(const fs::path& folder)> lay_out;
};

class TargetFileTest : public ::testing::TestWithParam<LeftBehind> {
 protected:
  // The victims come first, so that a link laid out by the parameter has something real to point
  // at. nowhere.zip is not made: it is the target that the dangling link lacks.
  TargetFileTest() {
    folder_.WriteFile("victim.zip", kVictim);
    fs::create_directory(folder_.native() / "victim folder");
    GetParam().lay_out(folder_.native());
  }

  std::string Part() const { return folder_.ansi() + "\\package.zip.part"; }
  fs::path NativePart() const { return NativePath(Part()); }

  // Each check catches one way of following a link: bytes written into or cut from victim.zip,
  // nowhere.zip created through the dangling link, a file placed inside the linked folder.
  void ExpectNothingElseTouched() const {
    EXPECT_EQ(ReadWholeFile(AnsiPath(folder_.native() / "victim.zip")), kVictim);
    EXPECT_FALSE(fs::exists(folder_.native() / "nowhere.zip"));
    EXPECT_TRUE(fs::is_empty(folder_.native() / "victim folder"));
  }

  TempFolder folder_;
};

TEST_P(TargetFileTest, CompleteDownloadIsAFileOfItsOwn) {
  TargetFile file(Part());
  ASSERT_TRUE(file.Create());
  // Ten bytes, the length of "downloaded", so the file read back must match the text exactly, with
  // neither a zero tail nor old bytes behind it.
  ASSERT_TRUE(file.SetSize(10));
  ASSERT_TRUE(file.WriteAt(0, "downloaded"));
  ASSERT_TRUE(file.Close());

  // symlink_status looks at the name itself; status would follow a surviving link to victim.zip
  // and report a regular file too.
  EXPECT_EQ(fs::symlink_status(NativePart()).type(), fs::file_type::regular);
  EXPECT_EQ(ReadWholeFile(Part()), "downloaded");
  ExpectNothingElseTouched();
}

TEST_P(TargetFileTest, FailedDownloadLeavesNothing) {
  TargetFile file(Part());
  ASSERT_TRUE(file.Create());
  ASSERT_TRUE(file.WriteAt(0, "half"));
  // The file is still open here: neither SetSize nor Close went before, as when a download breaks
  // off halfway.
  file.Remove();

  // fs::exists on the path alone follows links, so a dangling link left in place would pass as
  // absent; the link's own status shows it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(NativePart())));
  ExpectNothingElseTouched();
}

INSTANTIATE_TEST_SUITE_P(
    Download, TargetFileTest,
    ::testing::Values(LeftBehind{"nothing", [](const fs::path&) {}},
                      LeftBehind{"stale_file",
                                 [](const fs::path& folder) {
                                   // Eleven bytes, one more than the finished download, so a stale
                                   // tail would show up in the comparison.
                                   WriteFileReplacing(AnsiPath(folder / "package.zip.part"),
                                                      "stale bytes");
                                 }},
                      LeftBehind{"link_to_a_file",
                                 [](const fs::path& folder) {
                                   fs::create_symlink(folder / "victim.zip",
                                                      folder / "package.zip.part");
                                 }},
                      LeftBehind{"dangling_link",
                                 [](const fs::path& folder) {
                                   fs::create_symlink(folder / "nowhere.zip",
                                                      folder / "package.zip.part");
                                 }},
                      LeftBehind{"link_to_a_folder",
                                 [](const fs::path& folder) {
                                   fs::create_directory_symlink(folder / "victim folder",
                                                                folder / "package.zip.part");
                                 }}),
    [](const ::testing::TestParamInfo<LeftBehind>& info) { return info.param.name; });

// A folder is nobody's stale download: it is neither replaced nor, when the task gives up,
// removed.
TEST(TargetFileFolderTest, FolderAtTheNameIsLeftAlone) {
  const TempFolder folder;
  const std::string part = folder.ansi() + "\\package.zip.part";
  // The folder is empty, the case in which a plain remove would succeed and delete it.
  fs::create_directory(NativePath(part));
  TargetFile file(part);

  EXPECT_FALSE(file.Create());
  // Remove is called although Create failed; it must not take the folder for a file of its own.
  file.Remove();

  EXPECT_TRUE(fs::is_directory(fs::symlink_status(NativePath(part))));
}

}  // namespace
}  // namespace hangar
