/*
 * Checks by text alone, creating no folders, which versions, stored names and install times may
 * become part of a path, and where an accepted version puts the register, the mods and the
 * journal.
 */
#include "plugins/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "support/game_layout_of.h"

namespace hangar {
namespace {

// The version names folders: one that climbs out would send every path outside the game.
TEST(GameLayoutTest, RefusesAVersionThatIsNotOnePlainFolderName) {
  for (const char* version : {"..\\..\\outside\\x", "../../outside/x", "..", "", "a\\b", "v:s"}) {
    EXPECT_FALSE(GameLayout::Of("C:\\G", version).has_value()) << version;
  }
  const GameLayout layout = LayoutOf("C:\\G", "0.9.19.0.2");
  // The register lies beside the version's folder in res_zelt, while the journal lies inside it.
  EXPECT_EQ(layout.RegisterPath(), "C:\\G\\res_zelt\\0.9.19.0.2.xml");
  EXPECT_EQ(layout.ModsFolder(), "C:\\G\\res_mods\\0.9.19.0.2");
  EXPECT_EQ(layout.JournalPath(), "C:\\G\\res_zelt\\0.9.19.0.2\\journal");
}

TEST(GameLayoutTest, TellsSafeStoredNamesAndInstallTimes) {
  // "%2E%2E" passes because it is taken as it stands and not decoded to "..".
  for (const std::string& name :
       std::vector<std::string>{"gui\\a.txt", "gui/a.txt", "a", Ansi("坦克\\瞄准镜.txt"),
                                "gui\\icon\\x", "gui\\COM0", "my.CONFIG", "%2E%2E"}) {
    EXPECT_TRUE(IsSafeStoredName(name)) << name;
  }
  // Device names are refused in either case and with an extension too, as in "nul.txt" and
  // "gui\Com1.ini". A colon is refused because it can name a drive or a stream.
  for (const char* name :
       {"", "..", "gui\\..\\..\\x", "../x", "\\x", "/x", "C:\\x", "C:x", "gui\\a.txt:s", "gui\\CON",
        "gui\\con.d\\x", "nul.txt", "gui\\Com1.ini", "LPT9", "aux ", "gui\\a\tb", "a\nb"}) {
    EXPECT_FALSE(IsSafeStoredName(name)) << name;
  }
  for (const char* time : {"100000", "1215752191", "7"}) EXPECT_TRUE(IsInstallTime(time)) << time;
  // No sign, no leading zero and not too many digits: the ten of 1215752191 pass, the eleven of
  // 12345678901 do not.
  for (const char* time : {"", "0123", "12a", "..\\..\\x", "-5", "12345678901"}) {
    EXPECT_FALSE(IsInstallTime(time)) << time;
  }
}

}  // namespace
}  // namespace hangar
