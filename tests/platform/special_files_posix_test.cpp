// Pipes and devices where a file is expected: nothing reads them, nothing waits on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/path_text.h"
#include "config/settings.h"
#include "formats/xml_document.h"
#include "formats/zip_unpacker.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

class SpecialFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::mkfifo(NativePath(fifo_).c_str(), 0600), 0); }

  testing::TempFolder temp_;
  const std::string fifo_ = JoinPath(temp_.ansi(), "pipe.xml");
};

TEST_F(SpecialFilesTest, ArePassedOverByEveryReader) {
  for (const std::string& path : {fifo_, std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadWholeFile(path), std::nullopt);
    XmlDocument document;
    EXPECT_FALSE(document.Load(path));
    EXPECT_EQ(Settings(path).ReadSetting("a", "k", "d"), "d");
    const UnpackReport report = ZipUnpacker().Unpack(path, JoinPath(temp_.ansi(), "out"));
    EXPECT_EQ(report.problem, UnpackProblem::kNotZip);
  }
}

// Only the pipe: before it was refused, a write read the file first, and a device would have been
// replaced by a file.
TEST_F(SpecialFilesTest, APipeIsNotReplacedBySettings) {
  EXPECT_FALSE(Settings(fifo_).WriteSetting("a", "k", "v"));
  struct stat info {};
  ASSERT_EQ(::stat(NativePath(fifo_).c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace hangar
