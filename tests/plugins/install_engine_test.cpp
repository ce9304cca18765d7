#include "plugins/install_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "config/setting_keys.h"
#include "config/settings.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/folder_lock.h"
#include "platform/native_path.h"
#include "plugins/interrupted_change.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"
#include "plugins/uninstall_engine.h"
#include "support/folder_link.h"
#include "support/game_layout_of.h"
#include "support/lock_holder.h"
#include "support/opened_after_copy_files.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::LockHolder;
using testing::PackageSpec;
using testing::TempFolder;

using Kind = InstallProblem::Kind;

constexpr auto& kVersion = kTestGameVersion;
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"gb18030\"?>";

// The one problem an installation is to meet.
std::vector<InstallProblem> Problems(InstallProblem problem) { return {std::move(problem)}; }

// A game folder with its res_mods version folder, and an unpack folder the test fills.
class InstallEngineTest : public ::testing::Test {
 protected:
  InstallEngineTest() { fs::create_directories(root_.native() / "game/res_mods" / kVersion); }

  // Lays out an unpacked package: wbpinfo listing `file_list`, the Files tree, the picture.
  void Unpack(const PackageSpec& spec) const { testing::WriteUnpacked(root_, "unpack", spec); }

  InstallResult Install(const std::string& name = Ansi("坦克插件")) const {
    return InstallPlugin({game_, kVersion, unpack_, name, "1.2", Ansi("作者甲")});
  }

  std::string Mods(const std::string& relative) const {
    return LayoutOf(game_, kVersion).ModsFolder() + "\\" + relative;
  }
  std::string RegisterBytes() const {
    return ReadWholeFile(LayoutOf(game_, kVersion).RegisterPath()).value_or("<none>");
  }
  // The record in the on-disk form, at depth 1, preceded by its CR LF.
  std::string RecordText(const std::string& install_time, const std::string& name,
                         const std::vector<std::string>& files) const {
    std::string text = "\r\n\t<Package InstallTime=\"" + install_time + "\">\r\n\t\t<Name>" + name +
                       "</Name>\r\n\t\t<image>" + LayoutOf(game_, kVersion).ZeltFolder() + "\\" +
                       name + ".jpg</image>\r\n\t\t<Version>1.2</Version>\r\n\t\t<Author>" +
                       Ansi("作者甲") + "</Author>\r\n\t\t<FileList";
    if (files.empty()) return text + "/>\r\n\t</Package>";
    text += ">";
    for (const std::string& file : files) text += "\r\n\t\t\t<File Name=\"" + file + "\"/>";
    return text + "\r\n\t\t</FileList>\r\n\t</Package>";
  }

  TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
  const std::string unpack_ = root_.ansi() + "\\unpack";
};

TEST_F(InstallEngineTest, CopiesTheSubFoldersOfFilesAndCreatesTheRegister) {
  Unpack({.file_list = {"gui\\a.txt", "gui\\b.txt"},
          .files = {{"gui/a.txt", "new a"},
                    {"gui/b.txt", "b"},
                    {"gui/flash/c.swf", "c"},
                    {"top.txt", "top"}},
          .picture = "jpeg bytes"});
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/a.txt", "old a");
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/other.txt", "game's own");

  const InstallResult result = Install();

  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(ReadWholeFile(Mods("gui\\a.txt")), "new a");
  EXPECT_EQ(ReadWholeFile(Mods("gui\\b.txt")), "b");
  EXPECT_EQ(ReadWholeFile(Mods("gui\\flash\\c.swf")), "c");
  EXPECT_EQ(ReadWholeFile(Mods("gui\\other.txt")), "game's own");
  EXPECT_FALSE(PathExists(Mods("top.txt")));
  const std::string picture =
      LayoutOf(game_, kVersion).ZeltFolder() + "\\" + Ansi("坦克插件") + ".jpg";
  EXPECT_EQ(ReadWholeFile(picture), "jpeg bytes");

  ASSERT_FALSE(result.install_time.empty());
  EXPECT_EQ(result.install_time.find_first_not_of("0123456789"), std::string::npos);
  const long long number = std::stoll(result.install_time);
  EXPECT_GE(number, 100000);
  EXPECT_LE(number, 1215752191);
  EXPECT_EQ(std::to_string(number), result.install_time);
  // The record lists what was copied, in the order of the copy, which is the file system's.
  XmlDocument document;
  ASSERT_TRUE(document.Load(LayoutOf(game_, kVersion).RegisterPath()));
  const std::vector<std::string> files = ReadRecord(document, 1).files;
  EXPECT_THAT(files,
              ::testing::UnorderedElementsAre("gui\\a.txt", "gui\\b.txt", "gui\\flash\\c.swf"));
  EXPECT_EQ(RegisterBytes(), kDeclaration + std::string("\r\n<zeltList>") +
                                 RecordText(result.install_time, Ansi("坦克插件"), files) +
                                 "\r\n</zeltList>");
}

// An uninstall deletes what the record lists: a package's own list that names the game's files or
// another plug-in's, or leaves its copies out, must not decide what that is.
TEST_F(InstallEngineTest, TheRecordListsWhatWasCopiedWhateverThePackageSays) {
  Unpack({.file_list = {"gui\\game.txt", "q\\q.txt"}, .files = {{"gui/a.txt", "a"}}});
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/game.txt", "game's own");
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "q/q.txt", "another plug-in's");

  const InstallResult result = Install();
  ASSERT_TRUE(result.ok);
  const UninstallResult uninstall = UninstallPlugin(LayoutOf(game_, kVersion), result.install_time);

  ASSERT_EQ(uninstall.status, UninstallStatus::kRemoved);
  EXPECT_EQ(uninstall.files_deleted, 1);
  EXPECT_FALSE(PathExists(Mods("gui\\a.txt")));
  EXPECT_EQ(ReadWholeFile(Mods("gui\\game.txt")), "game's own");
  EXPECT_EQ(ReadWholeFile(Mods("q\\q.txt")), "another plug-in's");
}

// A linked folder inside res_mods that leads out of the game would have the copy write there,
// where no uninstall may follow it: refused before anything changes.
TEST_F(InstallEngineTest, RefusesATargetFolderThatLeadsOutOfTheGame) {
  Unpack({.files = {{"gui/a.txt", "new"}}});
  root_.WriteFile("outside/a.txt", "outside");
  fs::create_directories(root_.native() / "game/res_mods" / kVersion);
  ASSERT_TRUE(testing::MakeFolderLink(root_.native() / "game/res_mods" / kVersion / "gui",
                                      root_.native() / "outside"));

  const InstallResult result = Install();

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problems, Problems({Kind::kTargetFolderOutside, Mods("gui")}));
  EXPECT_EQ(ReadWholeFile(root_.ansi() + "\\outside\\a.txt"), "outside");
  EXPECT_FALSE(PathExists(LayoutOf(game_, kVersion).RegisterPath()));
}

// Packages come from Windows, whose file system ignores letter case.
TEST_F(InstallEngineTest, FindsTheLayoutWhateverTheLetterCaseOfItsNames) {
  Unpack({.file_list = {"gui\\a.txt"},
          .files = {{"gui/a.txt", "a"}},
          .picture = "jpeg",
          .info_file = "WbpInfo",
          .picture_file = "WBPIMG.JPG",
          .files_folder = "FILES"});

  const InstallResult result = Install();

  EXPECT_TRUE(result.ok);
  EXPECT_EQ(ReadWholeFile(Mods("gui\\a.txt")), "a");
  EXPECT_EQ(
      ReadWholeFile(LayoutOf(game_, kVersion).ZeltFolder() + "\\" + Ansi("坦克插件") + ".jpg"),
      "jpeg");
  EXPECT_EQ(RegisterBytes(), kDeclaration + std::string("\r\n<zeltList>") +
                                 RecordText(result.install_time, Ansi("坦克插件"), {"gui\\a.txt"}) +
                                 "\r\n</zeltList>");
}

TEST_F(InstallEngineTest, AppendsAfterExistingRecordsAndLeavesThemUnchanged) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}});
  std::vector<std::string> times;
  for (int i = 0; i < 3; ++i) times.push_back(Install().install_time);
  const std::string before = RegisterBytes();

  const InstallResult fourth = Install(Ansi("第四"));

  ASSERT_TRUE(fourth.ok);
  const std::string end = "\r\n</zeltList>";
  ASSERT_TRUE(before.ends_with(end));
  EXPECT_EQ(RegisterBytes(), before.substr(0, before.size() - end.size()) +
                                 RecordText(fourth.install_time, Ansi("第四"), {"gui\\a.txt"}) +
                                 end);
  XmlDocument document;
  ASSERT_TRUE(document.Load(LayoutOf(game_, kVersion).RegisterPath()));
  EXPECT_EQ(document.ChildCount("zeltList"), 4);
  EXPECT_EQ(document.GetAttribute("zeltList/@4", "InstallTime"), fourth.install_time);
  EXPECT_EQ(document.GetAttribute("zeltList/@2", "InstallTime"), times[1]);
}

TEST_F(InstallEngineTest, InstallingTwiceDrawsTwoInstallTimes) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}});
  const InstallResult first = Install();
  const InstallResult second = Install();

  const std::vector<PluginRecord> records =
      ReadRegisterRecords(LayoutOf(game_, kVersion).RegisterPath());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].install_time, first.install_time);
  EXPECT_EQ(records[1].install_time, second.install_time);
  EXPECT_NE(first.install_time, second.install_time);
  EXPECT_EQ(records[0].name, records[1].name);
}

TEST_F(InstallEngineTest, NameWithSeparatorsKeepsThePictureInsideThePictureFolder) {
  // "閈" is E9 5C in GBK: its trail byte is a "\" that must not be replaced.
  const std::string name = "x\\y:z/" + std::string("\xE9\x5C");
  Unpack({.picture = "jpeg"});

  ASSERT_TRUE(Install(name).ok);

  const std::string picture = LayoutOf(game_, kVersion).ZeltFolder() + "\\x_y_z_\xE9\x5C.jpg";
  EXPECT_EQ(ReadWholeFile(picture), "jpeg");
  XmlDocument document;
  ASSERT_TRUE(document.Load(LayoutOf(game_, kVersion).RegisterPath()));
  EXPECT_EQ(document.GetText("zeltList/@1/Name"), name);
  EXPECT_EQ(document.GetText("zeltList/@1/image"), picture);
}

TEST(PictureFileNameTest, ReplacesSeparatorsOnly) {
  EXPECT_EQ(PictureFileName(""), ".jpg");
  EXPECT_EQ(PictureFileName("a\\b/c:d e"), "a_b_c_d e.jpg");
  EXPECT_EQ(PictureFileName("\xE9\x5C:"), "\xE9\x5C_.jpg");
}

TEST_F(InstallEngineTest, PackageWithoutDescriptionOrPictureGetsAnEmptyRecord) {
  root_.WriteFile("unpack/Files/gui/a.txt", "a");

  const InstallResult result = InstallPlugin({game_, kVersion, unpack_, "", "", ""});

  EXPECT_TRUE(result.ok);
  EXPECT_EQ(ReadWholeFile(Mods("gui\\a.txt")), "a");
  const std::string bytes = RegisterBytes();
  EXPECT_NE(bytes.find("\r\n\t\t<Name/>\r\n\t\t<image>" + LayoutOf(game_, kVersion).ZeltFolder() +
                       "\\.jpg</image>"),
            std::string::npos);
  EXPECT_TRUE(
      bytes.ends_with("\r\n\t\t<FileList>\r\n\t\t\t<File Name=\"gui\\a.txt\"/>\r\n\t\t"
                      "</FileList>\r\n\t</Package>\r\n</zeltList>"));
  EXPECT_FALSE(PathExists(LayoutOf(game_, kVersion).ZeltFolder() + "\\.jpg"));
}

TEST_F(InstallEngineTest, MissingModsVersionFolderIsCreated) {
  fs::remove_all(root_.native() / "game/res_mods");
  Unpack({.files = {{"gui/a.txt", "a"}}});

  EXPECT_TRUE(Install().ok);
  EXPECT_EQ(ReadWholeFile(Mods("gui\\a.txt")), "a");
}

TEST_F(InstallEngineTest, MissingGameFolderFailsAndCreatesNothing) {
  Unpack({.files = {{"gui/a.txt", "a"}}});
  root_.WriteFile("file", "not a folder");
  for (const std::string& game : {root_.ansi() + "\\absent", root_.ansi() + "\\file"}) {
    const InstallResult result = InstallPlugin({game, kVersion, unpack_, "n", "v", "a"});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.install_time.empty());
    EXPECT_EQ(result.problems, Problems({Kind::kGameFolderMissing, game}));
  }
  EXPECT_FALSE(PathExists(root_.ansi() + "\\absent"));
}

TEST_F(InstallEngineTest, UnreadableRegisterFailsBeforeCopying) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}});
  const std::string register_path = LayoutOf(game_, kVersion).RegisterPath();
  // Nested this deep, the saved register would grow without end.
  std::string deep = kDeclaration + std::string("<zeltList><Package>");
  for (int i = 0; i < 300; ++i) deep += "<x>";
  for (int i = 0; i < 300; ++i) deep += "</x>";
  deep += "</Package></zeltList>";
  for (const std::string& bytes :
       {std::string("not xml"), kDeclaration + std::string("\r\n<other/>"),
        kDeclaration + std::string("<zeltList></wrong>"), deep}) {
    root_.WriteFile(fs::path("game/res_zelt") / (kVersion + std::string(".xml")), bytes);

    const InstallResult result = Install();

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problems, Problems({Kind::kRegisterUnreadable, register_path}));
    EXPECT_EQ(RegisterBytes(), bytes);
    EXPECT_FALSE(PathExists(Mods("gui")));
  }
}

// The version names folders: one that climbs out would copy the files, the picture and the
// register outside the game.
TEST_F(InstallEngineTest, VersionThatIsNotOnePlainFolderNameFailsBeforeCopying) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}, .picture = "jpeg"});
  for (const std::string version : {"..\\..\\x", "../../x", "..", "", "a\\b", "x:"}) {
    SCOPED_TRACE(version);
    const InstallResult result = InstallPlugin({game_, version, unpack_, "n", "v", "a"});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.install_time.empty());
    EXPECT_EQ(result.problems, Problems({Kind::kVersionNotFolderName, version}));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root_.native()), fs::directory_iterator()), 2)
      << "only game and unpack";
  EXPECT_FALSE(PathExists(game_ + "\\res_zelt"));
  EXPECT_TRUE(fs::is_empty(root_.native() / "game/res_mods" / kVersion));
}

// A target that stands as a folder where a file belongs, and as a file where a folder belongs,
// fails for every user, root included.
// A read-only game file cannot be replaced: whatever was copied or overwritten before it comes
// back as it was, and the register is not written.
TEST_F(InstallEngineTest, AFailedCopyUndoesTheWholeInstallation) {
  Unpack(
      {.file_list = {"gui\\a.txt", "gui\\b.txt", "gui\\new\\c.txt", "maps\\m.txt"},
       .files = {
           {"gui/a.txt", "a"}, {"gui/b.txt", "b"}, {"gui/new/c.txt", "c"}, {"maps/m.txt", "m"}}});
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/b.txt", "game b");
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "maps/m.txt", "game m");
  fs::permissions(NativePath(Mods("maps\\m.txt")), fs::perms::owner_read);

  const InstallResult result = Install();

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problems,
            Problems({Kind::kCannotCopy, Mods("maps\\m.txt"), WriteFailure::kFileInUse}));
  EXPECT_TRUE(result.install_time.empty());
  EXPECT_FALSE(PathExists(Mods("gui\\a.txt")));
  EXPECT_FALSE(PathExists(Mods("gui\\new")));
  EXPECT_EQ(ReadWholeFile(Mods("gui\\b.txt")), "game b");
  EXPECT_EQ(ReadWholeFile(Mods("maps\\m.txt")), "game m");
  EXPECT_FALSE(PathExists(LayoutOf(game_, kVersion).RegisterPath()));
  EXPECT_EQ(ListFolder(LayoutOf(game_, kVersion).ZeltFolder()).size(), 0u);
}

// A picture that cannot be kept (on Windows a Name with * ? " < > |; here a folder standing where
// the picture belongs) must not undo an installation whose files and record are in place. The
// record then names no picture, so that the manager shows none rather than a stale or broken one.
TEST_F(InstallEngineTest, PictureThatCannotBeKeptIsLeftOutAndTheInstallationSucceeds) {
  const std::string picture =
      LayoutOf(game_, kVersion).ZeltFolder() + "\\" + Ansi("坦克插件") + ".jpg";
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}, .picture = "jpeg"});
  fs::create_directories(NativePath(picture));

  const InstallResult result = Install();

  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.problems, Problems({Kind::kPictureLeftOut, picture}));
  EXPECT_EQ(ReadWholeFile(Mods("gui\\a.txt")), "a");
  const std::vector<PluginRecord> records =
      ReadRegisterRecords(LayoutOf(game_, kVersion).RegisterPath());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].install_time, result.install_time);
  EXPECT_EQ(records[0].name, Ansi("坦克插件"));
  EXPECT_EQ(records[0].image, "");
}

// The version's folder beside the register keeps the journal and the backups: where a file
// stands in its place, nothing is installed.
TEST_F(InstallEngineTest, AFileWhereTheVersionsFolderBelongsFailsBeforeCopying) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}, .picture = "jpeg"});
  root_.WriteFile(fs::path("game/res_zelt") / kVersion, "a file");

  const InstallResult result = Install();

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problems,
            Problems({Kind::kCannotCreateFolder, LayoutOf(game_, kVersion).ZeltFolder()}));
  EXPECT_FALSE(PathExists(Mods("gui\\a.txt")));
  EXPECT_FALSE(PathExists(LayoutOf(game_, kVersion).RegisterPath()));
}

// On Windows the game holds its files open: an undo that cannot put one back keeps its backup and
// the journal, and the next program finishes the undo once the file is free.
TEST_F(InstallEngineTest, AnUndoThatCannotPutAFileBackKeepsItsBackupForTheNextProgram) {
  Unpack({.file_list = {"gui\\g.txt", "gui\\sub\\m.txt"},
          .files = {{"gui/g.txt", "g"}, {"gui/sub/m.txt", "m"}}});
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/g.txt", "game g");
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/sub/m.txt", "game m");
  fs::permissions(NativePath(Mods("gui\\sub\\m.txt")), fs::perms::owner_read);
  testing::OpenedAfterCopyFiles files(Mods("gui\\g.txt"));
  const GameLayout layout = LayoutOf(game_, kVersion);

  const InstallResult result = InstallPlugin({game_, kVersion, unpack_, "n", "1", "me"}, {}, files);

  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.problems.size(), 2u);
  EXPECT_EQ(result.problems[1], (InstallProblem{Kind::kUnfinishedUndo, layout.JournalPath()}));
  EXPECT_EQ(FinishInterruptedChange(layout, files), SettleResult::kUnfinished);
  EXPECT_EQ(ReadWholeFile(Mods("gui\\g.txt")), "g");

  files.Close();
  EXPECT_EQ(SettleInterruptedChange(layout), SettleResult::kSettled);
  EXPECT_EQ(ReadWholeFile(Mods("gui\\g.txt")), "game g");
  EXPECT_EQ(ReadWholeFile(Mods("gui\\sub\\m.txt")), "game m");
  EXPECT_EQ(ListFolder(layout.ZeltFolder()).size(), 0u);
}

// A game file held open from the start cannot be overwritten: the install says why, and the file
// was never changed, so there is nothing to put back.
TEST_F(InstallEngineTest, AGameFileHeldOpenStopsTheInstallAndIsNamed) {
  Unpack({.file_list = {"gui\\g.txt"}, .files = {{"gui/g.txt", "g"}}});
  root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/g.txt", "game g");
  testing::OpenedAfterCopyFiles files(Mods("gui\\g.txt"));
  ASSERT_TRUE(files.CopyFile(Mods("gui\\g.txt"), Mods("gui\\g.txt")));

  const InstallResult result = InstallPlugin({game_, kVersion, unpack_, "n", "1", "me"}, {}, files);

  EXPECT_EQ(result.problems,
            Problems({Kind::kCannotCopy, Mods("gui\\g.txt"), WriteFailure::kFileInUse}));
  EXPECT_EQ(ReadWholeFile(Mods("gui\\g.txt")), "game g");
  EXPECT_EQ(ListFolder(LayoutOf(game_, kVersion).ZeltFolder()).size(), 0u);
}

// A version whose register name leaves no room for the temporary file's suffix makes the save
// fail for every user.
TEST_F(InstallEngineTest, RegisterThatCannotBeSavedIsAFailure) {
  const std::string version(255 - std::string(".xml").size(), 'v');
  Unpack({});

  const InstallResult result = InstallPlugin({game_, version, unpack_, "n", "v", "a"});

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problems,
            Problems({Kind::kCannotSaveRegister, LayoutOf(game_, version).RegisterPath()}));
  EXPECT_TRUE(result.install_time.empty());
}

// Another program holding the register is waited for before anything is copied, so that an
// uninstall cannot delete files that the new record is about to list.
TEST_F(InstallEngineTest, WaitsForAnotherProgramsHoldBeforeCopying) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}});
  ASSERT_TRUE(CreateFolder(LayoutOf(game_, "0").RegisterFolder()));
  LockHolder other(LayoutOf(game_, "0").RegisterFolder());
  ASSERT_EQ(other.state(), FolderLock::State::kHeld);
  int pauses = 0;
  bool copied_while_held = false;
  const auto pause = [&](std::chrono::milliseconds) {
    ++pauses;
    copied_while_held = PathExists(Mods("gui\\a.txt"));
    other.Release();
  };

  const InstallResult result =
      InstallPlugin({game_, kVersion, unpack_, "n", "1", "a"}, {.pause = pause});

  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(copied_while_held);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(PathExists(Mods("gui\\a.txt")));
  EXPECT_EQ(ReadRegisterRecords(LayoutOf(game_, kVersion).RegisterPath()).size(), 1u);
}

TEST_F(InstallEngineTest, RegisterKeptByAnotherProgramPastTheWaitIsAFailure) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}});
  ASSERT_TRUE(CreateFolder(LayoutOf(game_, "0").RegisterFolder()));
  const LockHolder other(LayoutOf(game_, "0").RegisterFolder());

  const InstallResult result =
      InstallPlugin({game_, kVersion, unpack_, "n", "1", "a"},
                    {.limit = std::chrono::milliseconds(100), .pause = {}});

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problems, Problems({.kind = Kind::kNotSettled,
                                       .settle = SettleResult::kBusy,
                                       .layout = LayoutOf(game_, kVersion)}));
  EXPECT_FALSE(PathExists(Mods("gui\\a.txt")));
  EXPECT_FALSE(PathExists(LayoutOf(game_, kVersion).RegisterPath()));
}

// The player's res_zelt keeps the register and the pictures, and nothing of ours besides.
TEST_F(InstallEngineTest, LeavesOnlyTheRegisterAndThePicturesInResZelt) {
  Unpack({.file_list = {"gui\\a.txt"}, .files = {{"gui/a.txt", "a"}}, .picture = "jpeg"});
  ASSERT_TRUE(Install().ok);
  ASSERT_TRUE(Install().ok);

  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(LayoutOf(game_, "0").RegisterFolder()))
    names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{kVersion, std::string(kVersion) + ".xml"}));
}

TEST(InstallerGameVersionTest, StoredVersionElseTheFixedOne) {
  TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  EXPECT_EQ(InstallerGameVersion(settings), kVersion);
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "1.0.2");
  EXPECT_EQ(InstallerGameVersion(settings), "1.0.2");
}

// The version names folders under res_mods and res_zelt: a hand-edited value that is more than
// one folder name must not lead the copies anywhere else.
TEST(InstallerGameVersionTest, StoredVersionThatIsNoPlainFolderNameIsNotUsed) {
  TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  for (const std::string& stored :
       {std::string(".."), std::string("."), std::string("a\\b"), std::string("a/b"),
        std::string("..\\..\\x"), std::string("C:"), std::string("1.0*"), std::string("1.0.")}) {
    settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, stored);
    EXPECT_EQ(InstallerGameVersion(settings), kVersion) << stored;
  }
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, Ansi("测试服1.0"));
  EXPECT_EQ(InstallerGameVersion(settings), Ansi("测试服1.0"));
}

}  // namespace
}  // namespace hangar
