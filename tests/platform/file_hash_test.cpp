#include "platform/file_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(FileSha256Test, HashesTheWholeFile) {
  const testing::TempFolder folder;
  folder.WriteFile("empty", "");
  folder.WriteFile("abc", "abc");
  // Longer than one read of the file.
  folder.WriteFile("large", std::string(200000, 'a'));
  EXPECT_EQ(FileSha256(JoinPath(folder.ansi(), "empty")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(FileSha256(JoinPath(folder.ansi(), "abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(FileSha256(JoinPath(folder.ansi(), "large")),
            "2287d207f24a941ff3b56c04c8a25ad56b63e3023207b3bb5b4ac0c9869d74be");
  EXPECT_FALSE(FileSha256(JoinPath(folder.ansi(), "missing")).has_value());
}

}  // namespace
}  // namespace hangar
