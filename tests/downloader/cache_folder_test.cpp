/*
 * Lays out a tmp folder inside a temporary run folder and checks what the cache listing reports
 * and what the removal of unfinished downloads deletes. Both functions take the run folder and
 * look only at the files directly in tmp.
 */
#include "downloader/cache_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(CacheFolderTest, ListsTheFilesButNoFolderNorWhatIsInOne) {
  testing::TempFolder run;
  run.WriteFile("tmp/12345678.zip", "zip");
  run.WriteFile("tmp/夜色车库.wbp", "wbp");
  run.WriteFile("tmp/.hidden", "");
  run.WriteFile("tmp/Files/inside.txt", "not listed");
  std::vector<CacheFile> files = ListCacheFiles(run.ansi());
  // Sorting makes the indexes below independent of the listing order. Bytes compare as unsigned,
  // so the dot comes before the digits and the Chinese name comes last.
  std::sort(files.begin(), files.end(),
            [](const CacheFile& a, const CacheFile& b) { return a.name < b.name; });
  const std::string folder = run.ansi() + "\\tmp\\";
  // Stops the test here on a wrong count, before the elements are indexed.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, ".hidden");
  EXPECT_EQ(files[1].name, "12345678.zip");
  EXPECT_EQ(files[1].path, folder + "12345678.zip");
  EXPECT_EQ(files[2].name, Ansi("夜色车库.wbp"));
  EXPECT_EQ(files[2].path, folder + Ansi("夜色车库.wbp"));
}

// A download that is not whole is no package: it is not listed, and the next start removes
// what a run that ended before it left.
TEST(CacheFolderTest, UnfinishedDownloadsAreNotListedAndGoAtTheNextStart) {
  testing::TempFolder run;
  run.WriteFile("tmp/12345678.zip", "zip");
  run.WriteFile("tmp/87654321.wbp.part", "half");
  // Has the unfinished suffix but sits in a subfolder, so the removal must leave it.
  run.WriteFile("tmp/Files/inside.part", "kept");
  const std::vector<CacheFile> files = ListCacheFiles(run.ansi());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "12345678.zip");
  RemoveUnfinishedDownloads(run.ansi());
  EXPECT_FALSE(std::filesystem::exists(run.native() / "tmp" / "87654321.wbp.part"));
  EXPECT_TRUE(std::filesystem::exists(run.native() / "tmp" / "12345678.zip"));
  EXPECT_TRUE(std::filesystem::exists(run.native() / "tmp" / "Files" / "inside.part"));
}

TEST(CacheFolderTest, MissingFolderListsNothing) {
  // No tmp folder is created, which must give an empty list and not an error.
  testing::TempFolder run;
  EXPECT_TRUE(ListCacheFiles(run.ansi()).empty());
}

}  // namespace
}  // namespace hangar
