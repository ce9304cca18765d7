/*
 * Checks which files a package about to be installed would write over, and which installed plug-in
 * is named as the owner of each. The tests lay out an unpacked package, the game's res_mods and a
 * register under one temporary folder, and Find then runs FindOverwrites over all three.
 */
#include "plugins/overwrites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "plugins/plugin_register.h"
#include "support/game_layout_of.h"
#include "support/temp_folder.h"

namespace hangar {

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which searches the namespace of Overwrite itself.
void PrintTo(const Overwrite& overwrite, std::ostream* out) {
  *out << overwrite.file << " (" << overwrite.owner_name << " " << overwrite.owner_install_time
       << ")";
}

namespace {

namespace fs = std::filesystem;

constexpr auto& kVersion = kTestGameVersion;

class OverwritesTest : public ::testing::Test {
 protected:
  std::vector<Overwrite> Find() const {
    return FindOverwrites({game_, kVersion, unpack_, "new", "1", "me"});
  }
  void Register(const std::string& records) const {
    root_.WriteFile(
        fs::path("game/res_zelt") / (std::string(kVersion) + ".xml"),
        "<?xml version=\"1.0\" encoding=\"gb18030\"?>\r\n<zeltList>" + records + "\r\n</zeltList>");
  }
  // The order in which records are joined for Register matters, since the last one holding a file
  // counts as its owner.
  static std::string Record(const std::string& time, const std::string& name,
                            const std::vector<std::string>& files) {
    std::string text = "<Package InstallTime=\"" + time + "\"><Name>" + name +
                       "</Name><image/><Version/><Author/><FileList>";
    for (const std::string& file : files) text += "<File Name=\"" + file + "\"/>";
    return text + "</FileList></Package>";
  }

  // Must stay declared before game_ and unpack_, whose initializers read its path; members are
  // initialized in the order of their declaration.
  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
  const std::string unpack_ = root_.ansi() + "\\unpack";
};

TEST_F(OverwritesTest, NamesTheLastOwnerOrNoneForTheGamesOwnFiles) {
  for (const char* file : {"gui/a.txt", "gui/deep/b.txt", "gui/new.txt", "top.txt"}) {
    root_.WriteFile(fs::path("unpack/Files") / file, "package");
  }
  // gui/new.txt is missing from the game, so it is no overwrite. top.txt lies in both places and
  // is still not expected in the result.
  for (const char* file : {"gui/a.txt", "gui/deep/b.txt", "top.txt"}) {
    root_.WriteFile(fs::path("game/res_mods") / kVersion / file, "before");
  }
  // Both records hold the file, one in other letter case, and the later one, 222, is named. No
  // record holds gui\deep\b.txt, so its owner fields stay empty.
  Register(Record("111", Ansi("甲"), {"gui\\A.TXT"}) + Record("222", Ansi("乙"), {"gui\\a.txt"}));
  EXPECT_EQ(Find(), (std::vector<Overwrite>{{"gui\\a.txt", Ansi("乙"), "222"},
                                            {"gui\\deep\\b.txt", "", ""}}));
}

TEST_F(OverwritesTest, NothingWhenNoFileExistsYetOrTheRegisterIsUnreadable) {
  root_.WriteFile("unpack/Files/gui/a.txt", "package");
  EXPECT_TRUE(Find().empty());
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/a.txt", "before");
  // With a register that cannot be parsed the overwrite is still reported, only without an owner.
  root_.WriteFile(fs::path("game/res_zelt") / (std::string(kVersion) + ".xml"), "not xml");
  EXPECT_EQ(Find(), (std::vector<Overwrite>{{"gui\\a.txt", "", ""}}));
}

}  // namespace
}  // namespace hangar
