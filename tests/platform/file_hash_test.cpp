/*
 * Checks the SHA-256 of files against fixed digests, one file at a time and as a list. The list
 * test takes the single-file function as its reference, so the fixed digests of the first test
 * stand behind both.
 */
#include "platform/file_hash.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// The threads share the list: every file gets its own hash, in its place, a missing one none.
TEST(FileSha256Test, HashesAListInItsOrder) {
  const testing::TempFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    // File i holds i * 1000 bytes, from none for 0 to 39000 for 39, so no two digests agree and a
    // hash stored in the wrong place shows.
    folder.WriteFile(std::to_string(i), std::string(static_cast<std::size_t>(i) * 1000, 'x'));
    // File 17 is written, but the list names a path that does not exist, so slot 17 must stay
    // empty without shifting its neighbours.
    paths.push_back(JoinPath(folder.ansi(), i == 17 ? "missing" : std::to_string(i)));
  }
  const std::vector<std::optional<std::string>> hashes = FilesSha256(paths);
  ASSERT_EQ(hashes.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(hashes[i], FileSha256(paths[i])) << i;
  }
  EXPECT_FALSE(hashes[17].has_value());
  EXPECT_TRUE(FilesSha256({}).empty());
}

}  // namespace
}  // namespace hangar
