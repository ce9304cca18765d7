#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/folder_link.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

TEST(DeleteTreeTest, RemovesAFolderLinkWithoutEnteringIt) {
  for (const bool the_link_itself : {false, true}) {
    SCOPED_TRACE(the_link_itself ? "the link is deleted" : "a folder with the link is deleted");
    testing::TempFolder root;
    const fs::path outside = root.native() / "outside";
    const fs::path tree = root.native() / "cache";
    const fs::path link = tree / "part" / "link";
    root.WriteFile("outside/keep.txt", "kept");
    root.WriteFile("cache/part/file.txt", "gone");
    if (!testing::MakeFolderLink(link, outside)) GTEST_SKIP() << "no folder link can be made here";

    const fs::path deleted = the_link_itself ? link : tree;
    const bool removed = DeleteTree(AnsiPath(deleted));

    EXPECT_EQ(ReadWholeFile(AnsiPath(outside / "keep.txt")), "kept");
    EXPECT_EQ(ReadWholeFile(AnsiPath(tree / "part" / "file.txt")),
              the_link_itself ? std::optional<std::string>("gone") : std::nullopt);
    // Wine cannot remove a Unix link to a folder that has entries: the deletion then says so.
    EXPECT_EQ(removed, !PathExists(AnsiPath(deleted)));
  }
}

}  // namespace
}  // namespace hangar
