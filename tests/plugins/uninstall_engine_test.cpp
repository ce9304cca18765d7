#include "plugins/uninstall_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/plugin_register.h"
#include "support/folder_link.h"
#include "support/game_layout_of.h"
#include "support/lock_holder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::LockHolder;
using testing::TempFolder;

constexpr auto& kVersion = kTestGameVersion;

struct Record {
  std::string install_time;
  std::vector<std::string> files;
  std::string image = "";
};

// Registers are written through XmlDocument, as the installer writes them.
std::string RegisterText(const std::vector<Record>& records) {
  XmlDocument document;
  document.Create("zeltList");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string path = "zeltList/@" + std::to_string(i + 1);
    document.AddChild("zeltList", "Package", "");
    document.SetAttribute(path, "InstallTime", records[i].install_time);
    document.AddChild(path, "Name", "n" + records[i].install_time);
    document.AddChild(path, "image", records[i].image);
    document.AddChild(path, "Version", "1");
    document.AddChild(path, "Author", "a");
    document.AddChild(path, "FileList", "");
    for (std::size_t j = 0; j < records[i].files.size(); ++j) {
      document.AddChild(path + "/FileList", "File", "");
      document.SetAttribute(path + "/FileList/@" + std::to_string(j + 1), "Name",
                            records[i].files[j]);
    }
  }
  return document.ToBytes().value_or("");
}

class UninstallEngineTest : public ::testing::Test {
 protected:
  UninstallEngineTest() {
    fs::create_directories(root_.native() / "game/res_mods" / kVersion);
    fs::create_directories(root_.native() / "game/res_zelt" / kVersion);
  }

  void WriteRegister(const std::vector<Record>& records) const {
    WriteRegisterBytes(RegisterText(records));
  }
  void WriteRegisterBytes(const std::string& bytes) const {
    ASSERT_TRUE(WriteFileReplacing(LayoutOf(game_, kVersion).RegisterPath(), bytes));
  }
  std::string RegisterBytes() const {
    return ReadWholeFile(LayoutOf(game_, kVersion).RegisterPath()).value_or("<none>");
  }
  // Creates each file under res_mods\V with its folders.
  void PlaceModFiles(const std::vector<std::string>& relatives) const {
    for (const std::string& relative : relatives) {
      root_.WriteFile(fs::path("game/res_mods") / kVersion / NativePath(relative), "x");
    }
  }
  std::string Mod(const std::string& relative) const {
    return LayoutOf(game_, kVersion).ModsFolder() + "\\" + relative;
  }
  std::string Picture(const std::string& name) const {
    const std::string path = LayoutOf(game_, kVersion).ZeltFolder() + "\\" + name;
    WriteFileReplacing(path, "jpeg");
    return path;
  }
  UninstallResult Uninstall(const std::string& install_time) const {
    return UninstallPlugin(LayoutOf(game_, kVersion), install_time);
  }

  TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
};

TEST_F(UninstallEngineTest, SecondOfThreeRemovesOnlyWhatItLists) {
  PlaceModFiles({"gui\\a1", "gui\\b1", "gui\\flash\\b2", "gui\\c1"});
  const Record a{"111111", {"gui\\a1"}, Picture("a.jpg")};
  const Record b{"222222", {"gui\\b1", "gui\\flash\\b2"}, Picture("b.jpg")};
  const Record c{"333333", {"gui\\c1"}, Picture("c.jpg")};
  WriteRegister({a, b, c});

  const UninstallResult result = Uninstall("222222");

  EXPECT_EQ(result.status, UninstallStatus::kRemoved);
  EXPECT_EQ(result.files_deleted, 2);
  EXPECT_EQ(RegisterBytes(), RegisterText({a, c}));
  EXPECT_FALSE(PathExists(Mod("gui\\b1")));
  EXPECT_FALSE(PathExists(Mod("gui\\flash\\b2")));
  EXPECT_FALSE(PathExists(b.image));
  EXPECT_TRUE(PathExists(Mod("gui\\a1")));
  EXPECT_TRUE(PathExists(Mod("gui\\c1")));
  EXPECT_TRUE(PathExists(a.image));
  EXPECT_TRUE(PathExists(c.image));
  EXPECT_TRUE(IsFolder(Mod("gui\\flash")));
}

// Another program holding the register is waited for; kept past the wait, nothing is deleted.
TEST_F(UninstallEngineTest, WaitsForAnotherProgramsHoldAndGivesUpWithoutDeleting) {
  PlaceModFiles({"gui\\a1"});
  const Record a{"111111", {"gui\\a1"}};
  WriteRegister({a, {"222222", {}}});
  LockHolder other(LayoutOf(game_, "0").RegisterFolder());
  ASSERT_EQ(other.state(), FolderLock::State::kHeld);

  EXPECT_EQ(UninstallPlugin(LayoutOf(game_, kVersion), "111111",
                            {.limit = std::chrono::milliseconds(100), .pause = {}})
                .status,
            UninstallStatus::kRegisterBusy);
  EXPECT_TRUE(PathExists(Mod("gui\\a1")));
  EXPECT_EQ(RegisterBytes(), RegisterText({a, {"222222", {}}}));

  bool deleted_while_held = false;
  const auto pause = [&](std::chrono::milliseconds) {
    deleted_while_held = !PathExists(Mod("gui\\a1"));
    other.Release();
  };
  EXPECT_EQ(UninstallPlugin(LayoutOf(game_, kVersion), "111111", {.pause = pause}).status,
            UninstallStatus::kRemoved);
  EXPECT_FALSE(deleted_while_held);
  EXPECT_FALSE(PathExists(Mod("gui\\a1")));
}

TEST_F(UninstallEngineTest, RemovingTheOnlyRecordLeavesAnEmptyRoot) {
  PlaceModFiles({"gui\\a1"});
  WriteRegister({{"123456", {"gui\\a1"}, Picture("a.jpg")}});

  EXPECT_EQ(Uninstall("123456").status, UninstallStatus::kRemoved);

  EXPECT_EQ(RegisterBytes(), "<?xml version=\"1.0\" encoding=\"gb18030\"?>\r\n<zeltList/>");
  EXPECT_FALSE(PathExists(Mod("gui\\a1")));
  EXPECT_TRUE(IsFolder(LayoutOf(game_, kVersion).ZeltFolder()));
}

TEST_F(UninstallEngineTest, FileOrPictureOfAnotherPluginStaysUntilItsLastRecordGoes) {
  PlaceModFiles({"gui\\shared", "gui\\own"});
  const std::string picture = Picture("same.jpg");
  WriteRegister(
      {{"111111", {"gui\\shared", "gui\\own"}, picture}, {"222222", {"gui\\shared"}, picture}});

  const UninstallResult first = Uninstall("111111");
  EXPECT_EQ(first.files_deleted, 1);
  EXPECT_EQ(first.files_kept, 1);
  EXPECT_TRUE(PathExists(Mod("gui\\shared")));
  EXPECT_FALSE(PathExists(Mod("gui\\own")));
  EXPECT_TRUE(PathExists(picture));

  const UninstallResult second = Uninstall("222222");
  EXPECT_EQ(second.files_deleted, 1);
  EXPECT_EQ(second.files_kept, 0);
  EXPECT_FALSE(PathExists(Mod("gui\\shared")));
  EXPECT_FALSE(PathExists(picture));
}

// Windows ignores the letter case of file names, so a name another record spells differently
// may still be that record's file. Only ASCII letters fold: both bytes of a double-byte character
// count as they are, so two characters whose trail bytes differ only in letter case stay apart,
// and so do signs that differ in the bit that tells the two cases of a letter apart.
TEST_F(UninstallEngineTest, NameAnotherRecordListsInOtherLetterCasesStays) {
  const struct {
    std::string own;
    std::string other;
    bool kept;
  } cases[] = {
      {"GUI\\a.txt", "gui\\a.txt", true},
      {"gui\\A.TXT", "gui\\a.txt", true},
      {Ansi("Gui\\中文\\Ab.txt"), Ansi("gUI\\中文\\aB.TXT"), true},
      {"gui\\\x81\x41.txt", "gui\\\x81\x61.txt", false},
      {"gui\\a[1].txt", "gui\\a{1}.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AnsiToUtf8(c.own + " / " + c.other));
    PlaceModFiles({c.own});
    WriteRegister({{"111111", {c.own}}, {"222222", {c.other}}});

    const UninstallResult result = Uninstall("111111");

    EXPECT_EQ(result.status, UninstallStatus::kRemoved);
    EXPECT_EQ(result.files_kept, c.kept ? 1 : 0);
    EXPECT_EQ(result.files_deleted, c.kept ? 0 : 1);
    EXPECT_EQ(PathExists(Mod(c.own)), c.kept);
  }
}

// Names in other letter cases give one picture file on Windows.
TEST_F(UninstallEngineTest, PictureAnotherRecordShowsInOtherLetterCasesStays) {
  const std::string picture = Picture("Tiger.jpg");
  const std::string other_spelling = LayoutOf(game_, kVersion).ZeltFolder() + "\\tiger.JPG";
  WriteRegister({{"111111", {}, picture}, {"222222", {}, other_spelling}});

  EXPECT_EQ(Uninstall("111111").status, UninstallStatus::kRemoved);

  EXPECT_TRUE(PathExists(picture));
}

TEST_F(UninstallEngineTest, PathsLeadingOutsideTheVersionFolderAreSkipped) {
  root_.WriteFile("game/x.dll", "game file");
  root_.WriteFile("outside", "user file");
  PlaceModFiles({"gui\\a1"});
  const std::string absolute = root_.ansi() + "\\outside";
  WriteRegister({{"111111",
                  {"gui\\missing-is-fine-too", "..\\..\\x.dll", "gui/../../../x.dll", "C:\\x",
                   absolute, "gui\\a1"}}});

  const UninstallResult result = Uninstall("111111");

  EXPECT_EQ(result.status, UninstallStatus::kRemoved);
  EXPECT_EQ(result.files_skipped, 4);
  EXPECT_EQ(result.files_deleted, 1);
  EXPECT_FALSE(PathExists(Mod("gui\\a1")));
  EXPECT_TRUE(PathExists(game_ + "\\x.dll"));
  EXPECT_TRUE(PathExists(absolute));
  EXPECT_EQ(RegisterBytes(), RegisterText({}));
}

// A folder of the version folder that links elsewhere is not followed: the player's file there
// stays, the plug-in's own files go.
TEST_F(UninstallEngineTest, FilesBehindALinkedFolderThatLeadsOutsideStay) {
  root_.WriteFile("elsewhere/victim.txt", "user file");
  PlaceModFiles({"gui\\a1"});
  if (!testing::MakeFolderLink(root_.native() / "game/res_mods" / kVersion / "linked",
                               root_.native() / "elsewhere")) {
    GTEST_SKIP() << "no folder link can be made here";
  }
  WriteRegister({{"111111", {"linked\\victim.txt", "gui\\a1"}}});

  const UninstallResult result = Uninstall("111111");

  EXPECT_EQ(result.status, UninstallStatus::kRemoved);
  EXPECT_EQ(result.files_skipped, 1);
  EXPECT_EQ(result.files_deleted, 1);
  EXPECT_TRUE(fs::exists(root_.native() / "elsewhere/victim.txt"));
  EXPECT_FALSE(PathExists(Mod("gui\\a1")));
}

TEST_F(UninstallEngineTest, OnlyAnImageInsideResZeltIsDeleted) {
  root_.WriteFile("game/victim.jpg", "jpeg");
  root_.WriteFile("elsewhere.jpg", "jpeg");
  const std::string inside = Picture("p.jpg");
  const std::vector<std::string> outside = {
      game_ + "\\victim.jpg",
      game_ + "\\res_zelt\\..\\victim.jpg",
      game_ + "\\res_zelt\\" + kVersion + "\\..\\..\\victim.jpg",
      root_.ansi() + "\\elsewhere.jpg",
  };
  for (const std::string& image : outside) {
    WriteRegister({{"111111", {}, image}});
    EXPECT_EQ(Uninstall("111111").status, UninstallStatus::kRemoved);
    EXPECT_TRUE(PathExists(game_ + "\\victim.jpg")) << image;
    EXPECT_TRUE(PathExists(root_.ansi() + "\\elsewhere.jpg")) << image;
  }
  WriteRegister({{"111111", {}, inside}});
  EXPECT_EQ(Uninstall("111111").status, UninstallStatus::kRemoved);
  EXPECT_FALSE(PathExists(inside));
}

TEST_F(UninstallEngineTest, InstallTimeMatchesByteForByteAndOnlyTheFirstRecordGoes) {
  PlaceModFiles({"gui\\a1", "gui\\b1"});
  const Record first{"222222", {"gui\\a1"}};
  const Record twin{"222222", {"gui\\b1"}};
  WriteRegister({first, twin});
  const std::string before = RegisterBytes();

  for (const char* other : {"0222222", " 222222", "22222", ""}) {
    const UninstallResult result = Uninstall(other);
    EXPECT_EQ(result.status, UninstallStatus::kNotFound) << other;
    EXPECT_EQ(result.files_deleted, 0);
  }
  EXPECT_EQ(RegisterBytes(), before);
  EXPECT_TRUE(PathExists(Mod("gui\\a1")));

  EXPECT_EQ(Uninstall("222222").status, UninstallStatus::kRemoved);
  EXPECT_EQ(RegisterBytes(), RegisterText({twin}));
  EXPECT_FALSE(PathExists(Mod("gui\\a1")));
  EXPECT_TRUE(PathExists(Mod("gui\\b1")));
}

// A time that is none could not name the uninstall's journal: nothing is begun that a stop could
// leave half-done.
TEST_F(UninstallEngineTest, ARecordWhoseInstallTimeIsNoneIsLeftAlone) {
  for (const char* time : {"0222222", "..\\..\\outside", "12345678901", "2 2"}) {
    PlaceModFiles({"gui\\a1"});
    WriteRegister({{time, {"gui\\a1"}}});
    const std::string before = RegisterBytes();

    const UninstallResult result = Uninstall(time);

    EXPECT_EQ(result.status, UninstallStatus::kInvalidTime) << time;
    EXPECT_EQ(RegisterBytes(), before);
    EXPECT_TRUE(PathExists(Mod("gui\\a1")));
    EXPECT_FALSE(PathExists(LayoutOf(game_, kVersion).JournalPath()));
  }
}

TEST_F(UninstallEngineTest, RegisterWithoutRecordsOrUnreadableDeletesNothing) {
  EXPECT_EQ(Uninstall("111111").status, UninstallStatus::kRegisterMissing);
  PlaceModFiles({"gui\\a1"});
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"gb18030\"?>";
  const std::string record =
      "<Package InstallTime=\"111111\"><FileList><File Name=\"gui\\a1\"/></FileList></Package>";
  // Saving a register nested this deep would take memory without end: it is refused at the load.
  std::string deep = declaration + "<zeltList>" + record + "<Package>";
  for (int i = 0; i < 300; ++i) deep += "<x>";
  for (int i = 0; i < 300; ++i) deep += "</x>";
  deep += "</Package></zeltList>";
  const struct {
    std::string bytes;
    UninstallStatus status;
  } cases[] = {
      {"not xml", UninstallStatus::kRegisterUnreadable},
      {declaration + "<zeltList>" + record, UninstallStatus::kRegisterUnreadable},
      {declaration + "<other>" + record + "</other>", UninstallStatus::kRegisterUnreadable},
      {deep, UninstallStatus::kRegisterUnreadable},
      {declaration + "\r\n<zeltList/>", UninstallStatus::kNoRecords},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 120));
    WriteRegisterBytes(c.bytes);
    EXPECT_EQ(Uninstall("111111").status, c.status);
    EXPECT_EQ(RegisterBytes(), c.bytes);
  }
  EXPECT_TRUE(PathExists(Mod("gui\\a1")));
}

// A version whose register name leaves no room for the temporary file's suffix makes the save
// fail for every user.
TEST_F(UninstallEngineTest, RegisterThatCannotBeSavedIsReported) {
  const std::string version(255 - std::string(".xml").size(), 'v');
  const std::string bytes = RegisterText({{"111111", {}}});
  root_.WriteFile(fs::path("game/res_zelt") / (version + ".xml"), bytes);

  EXPECT_EQ(UninstallPlugin(LayoutOf(game_, version), "111111").status,
            UninstallStatus::kSaveFailed);
  EXPECT_EQ(ReadWholeFile(LayoutOf(game_, version).RegisterPath()), bytes);
}

// What the player reads for each outcome, pinned once: the other tests compare outcomes.
TEST(UninstallProblemTextTest, SaysEachOutcomeInItsOwnWords) {
  const GameLayout layout = LayoutOf(Ansi("游戏"), "V");
  const std::string file = Ansi("游戏\\res_mods\\V\\甲.txt");
  using Kind = StepFailure::Kind;
  const auto step = [&file](Kind kind, WriteFailure cause, bool taken_back) {
    UninstallResult result;
    result.status = UninstallStatus::kStepFailed;
    result.failure = StepFailure{kind, file, cause, taken_back};
    return result;
  };
  const auto status = [](UninstallStatus status) {
    UninstallResult result;
    result.status = status;
    return result;
  };
  UninstallResult interrupted = status(UninstallStatus::kInterrupted);
  interrupted.settle = SettleResult::kUnfinished;
  UninstallResult kept = status(UninstallStatus::kSaveFailed);
  kept.taken_back = false;
  const struct {
    UninstallResult result;
    const char* text;
  } cases[] = {
      {status(UninstallStatus::kRemoved), ""},
      {status(UninstallStatus::kRegisterMissing), "插件记录文件不存在：游戏\\res_zelt\\V.xml"},
      {status(UninstallStatus::kRegisterUnreadable), "插件记录文件无法读取：游戏\\res_zelt\\V.xml"},
      {status(UninstallStatus::kNoRecords), "插件记录文件没有记录：游戏\\res_zelt\\V.xml"},
      {status(UninstallStatus::kNotFound), "没有 InstallTime 为 甲1 的插件记录"},
      {status(UninstallStatus::kInvalidTime),
       "插件记录的 InstallTime 无效（甲1），为免误删文件，未做任何改动：游戏\\res_zelt\\V.xml"},
      {status(UninstallStatus::kRegisterBusy),
       "插件记录文件正被其他程序使用，请稍后再试：游戏\\res_zelt\\V.xml"},
      {status(UninstallStatus::kLockFailed), "无法锁定插件记录文件：游戏\\res_zelt\\V.xml"},
      {interrupted,
       "上次中断的更改未能完成：有文件可能正被游戏或其他程序使用，请关闭游戏后重试。"
       "未做其他改动：游戏\\res_zelt\\V\\journal"},
      {status(UninstallStatus::kJournalFailed),
       "无法写入卸载日志，未做任何改动：游戏\\res_zelt\\V\\journal"},
      {step(Kind::kRestore, WriteFailure::kFolderInTheWay, true),
       "无法恢复被覆盖的文件（该位置是一个文件夹），卸载已撤销，插件保持原样："
       "游戏\\res_mods\\V\\甲.txt"},
      {step(Kind::kDelete, WriteFailure::kFileInUse, true),
       "无法删除文件（文件可能正被游戏或其他程序使用，或为只读），卸载已撤销，插件保持原样："
       "游戏\\res_mods\\V\\甲.txt"},
      {step(Kind::kHandDown, WriteFailure::kFileInUse, false),
       "无法移交被覆盖文件的备份（文件可能正被游戏或其他程序使用，或为只读），"
       "卸载未能撤销，下次打开时将继续卸载或撤销：游戏\\res_mods\\V\\甲.txt"},
      {step(Kind::kUnsafe, WriteFailure::kUnknown, true),
       "不安全的路径（路径通向游戏文件夹之外），卸载已撤销，插件保持原样："
       "游戏\\res_mods\\V\\甲.txt"},
      {status(UninstallStatus::kSaveFailed),
       "无法保存插件记录文件，卸载已撤销，插件保持原样：游戏\\res_zelt\\V.xml"},
      {kept,
       "无法保存插件记录文件，卸载未能撤销，下次打开时将继续卸载或撤销：游戏\\res_zelt\\V.xml"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UninstallProblemText(c.result, layout, Ansi("甲1")), c.text);
  }
}

}  // namespace
}  // namespace hangar
