/*
 * Checks how registers of installed plug-ins and the file lists inside packages are read from XML.
 * Small files, many of them malformed on purpose, are written to a temporary folder and read back
 * by path. ReadRegisterRecords answers an unreadable register with an empty list, while
 * LoadRegisterRecords keeps that case apart as nullopt. ReadPackageFileList gives an empty list
 * for whatever it cannot use.
 */
#include "plugins/plugin_register.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "common/path_text.h"
#include "formats/package_info.h"
#include "support/game_layout_of.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"gb18030\"?>";

TEST(PluginRegisterTest, BuildsItsPathsByConcatenation) {
  EXPECT_EQ(LayoutOf("C:\\G", "0.9.19.0.2").RegisterPath(), "C:\\G\\res_zelt\\0.9.19.0.2.xml");
  EXPECT_EQ(LayoutOf("C:\\G", "0.9.19.0.2").ZeltFolder(), "C:\\G\\res_zelt\\0.9.19.0.2");
  // A backslash at the end of the game folder is not merged with the separator, so the path holds
  // two in a row.
  EXPECT_EQ(LayoutOf("C:\\G\\", "v").ModsFolder(), "C:\\G\\\\res_mods\\v");
  EXPECT_EQ(LayoutOf("C:\\G", "0").RegisterFolder(), "C:\\G\\res_zelt");
}

// The element's tag does not matter: Other counts as a record just as Package does. Children or
// attributes a record lacks come back as empty strings.
TEST(PluginRegisterTest, ReadsEveryChildOfTheRootAsARecord) {
  testing::TempFolder folder;
  folder.WriteFile("r.xml", kDeclaration +
                                "<zeltList>"
                                "<Package InstallTime=\"11\"><Name>A &amp; B</Name>"
                                "<image>C:\\p.jpg</image><Version>1</Version><Author>X</Author>"
                                "<FileList><File Name=\"a\"/></FileList></Package>"
                                "<Other><Name>Hand</Name></Other>"
                                "</zeltList>");
  const std::vector<PluginRecord> records = ReadRegisterRecords(JoinPath(folder.ansi(), "r.xml"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].install_time, "11");
  EXPECT_EQ(records[0].name, "A & B");
  EXPECT_EQ(records[0].image, "C:\\p.jpg");
  EXPECT_EQ(records[0].version, "1");
  EXPECT_EQ(records[0].author, "X");
  // The record lists a file, yet files stays empty: this reader does not fill it in.
  EXPECT_TRUE(records[0].files.empty());
  EXPECT_EQ(records[1].install_time, "");
  EXPECT_EQ(records[1].name, "Hand");
  EXPECT_EQ(records[1].image, "");
}

TEST(PluginRegisterTest, GivesNoRecordsForAMissingOrBrokenRegister) {
  testing::TempFolder folder;
  folder.WriteFile("broken.xml", "<zeltList><Package></zeltList>");
  // This one is well formed; it is its root, list instead of zeltList, that makes it give no
  // records.
  folder.WriteFile("other.xml", "<list><Package/></list>");
  for (const char* name : {"missing.xml", "broken.xml", "other.xml"}) {
    EXPECT_TRUE(ReadRegisterRecords(JoinPath(folder.ansi(), name)).empty()) << name;
  }
}

// Shown as empty, an unreadable register would hide the plug-ins it holds.
TEST(PluginRegisterTest, TellsAMissingRegisterFromOneThatCannotBeRead) {
  testing::TempFolder folder;
  std::string deep = kDeclaration + "<zeltList><Package>";
  // Well-formed XML that is refused for its nesting alone: 40 Name elements inside zeltList and
  // Package make 42 levels.
  for (int i = 0; i < 40; ++i) deep += "<Name>";
  for (int i = 0; i < 40; ++i) deep += "</Name>";
  deep += "</Package></zeltList>";
  // The binary row passes its length, 10, because the bytes end in two NULs, and a string built
  // from the bare literal would stop at the first.
  const std::pair<const char*, std::string> unreadable[] = {
      {"truncated.xml", kDeclaration + "<zeltList><Package InstallTime=\"1\"><Na"},
      {"other.xml", kDeclaration + "<list><Package/></list>"},
      {"binary.xml", std::string("\x89PNG\r\n\x1A\n\0\0", 10)},
      {"deep.xml", deep},
  };
  for (const auto& [name, bytes] : unreadable) {
    folder.WriteFile(name, bytes);
    EXPECT_EQ(LoadRegisterRecords(JoinPath(folder.ansi(), name)), std::nullopt) << name;
  }
  // Writing a file inside it makes folder.xml a folder, so the path exists but cannot be read as a
  // register.
  folder.WriteFile("folder.xml/inside", "");
  EXPECT_EQ(LoadRegisterRecords(JoinPath(folder.ansi(), "folder.xml")), std::nullopt);
  folder.WriteFile("empty.xml", kDeclaration + "<zeltList/>");
  // A register that does not exist yet and one without records both load as an empty list, not as
  // nullopt.
  for (const char* name : {"missing.xml", "empty.xml"}) {
    const auto records = LoadRegisterRecords(JoinPath(folder.ansi(), name));
    ASSERT_TRUE(records.has_value()) << name;
    EXPECT_TRUE(records->empty()) << name;
  }
}

// Children of the first FileList count whatever their tag, and the second FileList is not read. In
// wbpinfo the bare File repeats gui\a&b.swf, so three children give three names. In the file named
// first nothing comes before the bare File, so its name is empty.
TEST(PackageFileListTest, RepeatsThePreviousNameForAChildWithout) {
  testing::TempFolder folder;
  // The Entry name holds bytes of two-byte characters, the first ending in 0x5C, the code of a
  // backslash, with a real backslash after it. The name must come back with its bytes unchanged.
  folder.WriteFile("wbpinfo",
                   "<?xml version=\"1.0\"?><Package><Name>&amp;</Name>"
                   "<FileList><File Name=\"gui\\a&amp;b.swf\"/><File/>"
                   "<Entry Name=\"\xE9\x5C\\\x81\x5D.dds\"/></FileList>"
                   "<FileList><File Name=\"ignored\"/></FileList></Package>");
  folder.WriteFile("first", "<Package><FileList><File/><File Name=\"b\"/></FileList></Package>");
  EXPECT_EQ(ReadPackageFileList(JoinPath(folder.ansi(), "wbpinfo")),
            (std::vector<std::string>{"gui\\a&b.swf", "gui\\a&b.swf", "\xE9\x5C\\\x81\x5D.dds"}));
  EXPECT_EQ(ReadPackageFileList(JoinPath(folder.ansi(), "first")),
            (std::vector<std::string>{"", "b"}));
}

TEST(PackageFileListTest, IsEmptyWithoutAReadableList) {
  testing::TempFolder folder;
  // A mismatched end tag and a repeated attribute both break XML's rules, so the name "a" that
  // stands before the error is not returned either.
  folder.WriteFile("mismatched",
                   "<Package><FileList><File Name=\"a\"></Files></FileList></Package>");
  folder.WriteFile("repeated",
                   "<Package><FileList><File Name=\"a\" Name=\"b\"/></FileList></Package>");
  // The last two files are well formed but lack the expected element, one the Package root and the
  // other the FileList.
  folder.WriteFile("root", "<Pkg><FileList><File Name=\"a\"/></FileList></Pkg>");
  folder.WriteFile("nolist", "<Package><Files><File Name=\"a\"/></Files></Package>");
  for (const char* name : {"missing", "mismatched", "repeated", "root", "nolist"}) {
    EXPECT_TRUE(ReadPackageFileList(JoinPath(folder.ansi(), name)).empty()) << name;
  }
}

}  // namespace
}  // namespace hangar
