/*
 * Checks which parts of a package archive a preview shows: the description and the picture, as the
 * bytes the entries hold. Each round puts a file at the same path in a temporary folder and reads
 * it with ReadPackagePreview. A part that is absent or damaged comes back as an empty string, so
 * the tests look at no separate error result.
 */
#include "formats/package_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using testing::ZipEntry;

struct PreviewCase {
  const char* what;
  std::vector<ZipEntry> entries;
  std::string info;
  std::string picture;
};

TEST(ReadPackagePreviewTest, TakesTheTopEntriesOfTheArchiveWhateverTheirLetterCase) {
  const std::string data(3000, 'p');
  const PreviewCase cases[] = {
      {"as named",
       {{.name = "wbpinfo", .data = "info"},
        {.name = "Files/", .folder = true},
        {.name = "wbpimg.jpg", .data = data}},
       "info",
       data},
      {"other letter cases",
       {{.name = "WBPINFO", .data = "info", .method = 0}, {.name = "WbpImg.JPG", .data = "jpg"}},
       "info",
       "jpg"},
      {"only inside folders",
       {{.name = "Files/wbpinfo", .data = "info"}, {.name = "x/wbpimg.jpg", .data = "jpg"}},
       "",
       ""},
      {"no picture", {{.name = "wbpinfo", .data = ""}}, "", ""},
  };
  const testing::TempFolder folder;
  const std::string archive = folder.ansi() + "\\package.wbp";
  for (const PreviewCase& c : cases) {
    ASSERT_TRUE(testing::BuildZip(NativePath(archive), c.entries)) << c.what;
    const PackagePreview preview = ReadPackagePreview(archive);
    EXPECT_EQ(preview.info, c.info) << c.what;
    EXPECT_EQ(preview.picture, c.picture) << c.what;
  }
}

// Nothing is shown of what unpacking would refuse.
TEST(ReadPackagePreviewTest, ShowsNothingOfDamagedDataOrOfWhatIsNoArchive) {
  const testing::TempFolder folder;
  const std::string archive = folder.ansi() + "\\package.wbp";
  ASSERT_TRUE(testing::BuildZip(NativePath(archive),
                                {{.name = "wbpinfo", .data = "description", .method = 0},
                                 {.name = "wbpimg.jpg", .data = "jpg"}}));
  std::string bytes = *ReadWholeFile(archive);
  // Method 0 stores the text uncompressed, so it can be found in the archive as it stands.
  // Changing one letter leaves the recorded CRC-32 as it was, and the entry no longer matches it.
  bytes[bytes.find("description")] = 'D';
  ASSERT_TRUE(WriteFileReplacing(archive, bytes));
  PackagePreview preview = ReadPackagePreview(archive);
  // The entries are judged apart: the spoilt description is dropped, the intact picture still
  // comes through.
  EXPECT_EQ(preview.info, "");
  EXPECT_EQ(preview.picture, "jpg");

  // The bytes spell an entry name but have no zip structure around them.
  ASSERT_TRUE(WriteFileReplacing(archive, "wbpinfo"));
  preview = ReadPackagePreview(archive);
  EXPECT_EQ(preview.info + preview.picture, "");
  preview = ReadPackagePreview(folder.ansi() + "\\missing.wbp");
  EXPECT_EQ(preview.info + preview.picture, "");
}

}  // namespace
}  // namespace hangar
