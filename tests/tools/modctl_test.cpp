/*
 * Runs the built modctl as a child process of the shell, inside a temporary game folder, and
 * checks its exit code, its output and the files it leaves on disk. The shared fixture builds a
 * quoted command line that sends both streams to numbered files under the temporary root, then
 * reads those files back once the shell ends, so a command and its reader must use the same
 * number. Between the runs of one test, state passes through the disk and through the InstallTime
 * an install prints, which is the key for later uninstall, disable, enable and verify runs. The
 * tests expect exit code 0 for success, 1 for a refused or failed action and 2 for wrong usage.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/ansi_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/plugin_register.h"
#include "support/fault_server.h"
#include "support/game_layout_of.h"
#include "support/nginx_server.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::PackageSpec;
using testing::TempFolder;
using testing::ZipEntry;

constexpr auto& kVersion = kTestGameVersion;

struct ModctlRun {
  // An exit status lies between 0 and 255, so -1 can match none of the expected codes when the
  // shell did not end normally.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Inside single quotes a POSIX shell takes every character literally except the single quote, so
// that one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty word becomes '' and still arrives as an argument, and the backslashes of a version such as
// ..\..\x pass through unchanged.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the built modctl with its own temporary-files folder, so that the test sees whether the
// unpack folder is cleaned up, and with --game and --version, so that no 配置.ini is read.
class ModctlTest : public ::testing::Test {
 protected:
  ModctlTest() {
    fs::create_directories(root_.native() / "game/res_mods" / kVersion);
    // TMPDIR points here from the first run on, and TempIsEmpty needs the folder to exist, since
    // fs::is_empty throws for a path that is missing.
    fs::create_directories(root_.native() / "tmp");
  }

  // The index picks the files out<index> and err<index>, and RunShell must be given the same one
  // to read them back. Commands that run at the same time need different indexes, or they would
  // write over each other's output. The arguments come after --game and --version, so a test can
  // give an option a second time and override the value set here.
  std::string Command(const std::vector<std::string>& arguments, int index,
                      const std::string& version = kVersion) const {
    // A variable assigned in front of a command holds for that command alone. As the text begins
    // with such an assignment, a caller can put more of them before it, as the test without locks
    // does.
    std::string command = "TMPDIR=" + Quoted((root_.native() / "tmp/").string()) + " " +
                          Quoted(MODCTL_PATH) + " --game " + Quoted(game_.string()) +
                          " --version " + Quoted(version);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    const std::string out = (root_.native() / ("out" + std::to_string(index))).string();
    const std::string err = (root_.native() / ("err" + std::to_string(index))).string();
    return command + " >" + Quoted(out) + " 2>" + Quoted(err);
  }

  ModctlRun Modctl(const std::vector<std::string>& arguments,
                   const std::string& version = kVersion) const {
    return RunShell(Command(arguments, 0, version), 0);
  }

  ModctlRun RunShell(const std::string& command, int index) const {
    ModctlRun run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512. WEXITSTATUS has a meaning only after WIFEXITED has said yes.
    const int status = std::system(command.c_str());
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A stream that was not redirected to its numbered file reads as an empty string instead of
    // failing the run, so a test may redirect only the stream it looks at.
    run.out =
        ReadWholeFile(AnsiPath(root_.native() / ("out" + std::to_string(index)))).value_or("");
    run.err =
        ReadWholeFile(AnsiPath(root_.native() / ("err" + std::to_string(index)))).value_or("");
    return run;
  }

  // The path is the same for each call, so a test that needs two packages has to install the first
  // before it builds the second.
  std::string Package(const PackageSpec& spec) const {
    const fs::path path = root_.native() / "plugin.wbp";
    EXPECT_TRUE(testing::BuildPackage(path, spec));
    return path.string();
  }

  bool ModExists(const std::string& relative) const {
    return fs::exists(game_ / "res_mods" / kVersion / relative);
  }
  bool TempIsEmpty() const { return fs::is_empty(root_.native() / "tmp"); }

  TempFolder root_;
  // Members are initialised in the order of their declaration, so root_ has to stay above game_,
  // which is built from its path.
  const fs::path game_ = root_.native() / "game";
  // file_list is the text that info prints, with backslashes, while files holds the archive's
  // entries with forward slashes. Both must name the same files, and a test that changes one has
  // to change the other.
  const PackageSpec spec_ = {.name = Ansi("测试插件"),
                             .version = "1.0",
                             .author = Ansi("作者"),
                             .url = "http://example.com/p",
                             .summary = Ansi("简介"),
                             .file_list = {"gui\\a.txt", "gui\\flash\\b.swf"},
                             .files = {{"gui/a.txt", "a"}, {"gui/flash/b.swf", "b"}},
                             .picture = "jpeg"};
};

// The second package spells its layout's names in other letter cases, as Windows allows.
TEST_F(ModctlTest, InfoShowsTheFieldsAndTheFileList) {
  PackageSpec other_case = spec_;
  other_case.info_file = "WBPINFO";
  other_case.files_folder = "files";
  for (const PackageSpec& spec : {spec_, other_case}) {
    const ModctlRun run = Modctl({"info", Package(spec)});

    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out,
              "名称：测试插件\n版本：1.0\n作者：作者\n网址：http://example.com/p\n"
              "简介：简介\n文件：\ngui\\a.txt\ngui\\flash\\b.swf\n");
    EXPECT_TRUE(TempIsEmpty());
  }
}

TEST_F(ModctlTest, InstallListUninstallRoundTrip) {
  const ModctlRun install = Modctl({"install", Package(spec_)});
  ASSERT_EQ(install.exit_code, 0) << install.err;
  ASSERT_TRUE(install.out.ends_with("\n"));
  // With nothing to overwrite, the whole output is the InstallTime and a line end: "123456\n" is
  // cut to "123456". The later commands take it in this form.
  const std::string install_time = install.out.substr(0, install.out.size() - 1);
  EXPECT_EQ(install_time.find_first_not_of("0123456789"), std::string::npos) << install.out;
  EXPECT_TRUE(ModExists("gui/a.txt"));
  EXPECT_TRUE(ModExists("gui/flash/b.swf"));
  EXPECT_TRUE(TempIsEmpty());

  const ModctlRun list = Modctl({"list"});
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_EQ(list.out, install_time + "\t测试插件\t1.0\t作者\n");

  const ModctlRun uninstall = Modctl({"uninstall", install_time});
  EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
  EXPECT_FALSE(ModExists("gui/a.txt"));
  EXPECT_FALSE(ModExists("gui/flash/b.swf"));
  EXPECT_EQ(Modctl({"list"}).out, "");

  // The first uninstall took the record away, so the same key must now fail with a message instead
  // of passing as a removal of nothing.
  const ModctlRun again = Modctl({"uninstall", install_time});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_FALSE(again.err.empty());
}

// A switched-off plug-in keeps its package: list shows it, enable brings it back, and uninstall
// removes it for good.
TEST_F(ModctlTest, DisableEnableAndUninstallASwitchedOffPlugin) {
  const ModctlRun install = Modctl({"install", Package(spec_)});
  ASSERT_EQ(install.exit_code, 0) << install.err;
  const std::string time = install.out.substr(0, install.out.size() - 1);
  // With the player's own file gone, enable can only succeed from a copy that modctl keeps under
  // the game folder.
  fs::remove(root_.native() / "plugin.wbp");

  const ModctlRun disable = Modctl({"disable", time});
  EXPECT_EQ(disable.exit_code, 0) << disable.err;
  EXPECT_FALSE(ModExists("gui/a.txt"));
  // The fourth column appears only for a plug-in that is off; after enable the line is expected to
  // end at the author again.
  EXPECT_EQ(Modctl({"list"}).out, time + "\t测试插件\t1.0\t作者\t已停用\n");
  EXPECT_EQ(Modctl({"disable", time}).exit_code, 1);

  const ModctlRun enable = Modctl({"enable", time});
  EXPECT_EQ(enable.exit_code, 0) << enable.err;
  // Enable prints the key it was given, so the plug-in keeps its InstallTime and the disable
  // further down can use it again.
  EXPECT_EQ(enable.out, time + "\n");
  EXPECT_TRUE(ModExists("gui/flash/b.swf"));
  EXPECT_EQ(Modctl({"list"}).out, time + "\t测试插件\t1.0\t作者\n");
  EXPECT_TRUE(TempIsEmpty());

  // Switched off once more, the plug-in has no files left in res_mods, so this uninstall has to
  // remove the kept package and the record. The packages folder must vanish with its last package.
  ASSERT_EQ(Modctl({"disable", time}).exit_code, 0);
  const ModctlRun uninstall = Modctl({"uninstall", time});
  EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
  EXPECT_EQ(Modctl({"list"}).out, "");
  EXPECT_FALSE(fs::exists(game_ / "res_zelt" / kVersion / "packages"));
  EXPECT_EQ(Modctl({"enable", time}).exit_code, 1);
}

// A second package over the first one's files and over one put there by hand. A folder's files
// are copied before its sub-folders, so the order of the list is known.
class ModctlOverwriteTest : public ModctlTest {
 protected:
  // The three files of the second package cover one case each: c.txt lies there by hand, b.swf
  // belongs to the first plug-in and d.txt is new. The hand-made file is written before any
  // install, so no record can claim it.
  ModctlOverwriteTest() {
    root_.WriteFile(fs::path("game/res_mods") / kVersion / "gui/c.txt", "by hand");
    second_.name = Ansi("第二个插件");
    second_.file_list = {"gui\\c.txt", "gui\\flash\\b.swf", "gui\\d.txt"};
    second_.files = {
        {"gui/c.txt", "second"}, {"gui/flash/b.swf", "second"}, {"gui/d.txt", "second"}};
  }

  // The first package installed; its InstallTime.
  std::string InstallFirst() const {
    // The first package holds a.txt and b.swf and does not touch c.txt, so --no-overwrite has
    // nothing to refuse here and the install goes through.
    const ModctlRun first = Modctl({"install", "--no-overwrite", Package(spec_)});
    EXPECT_EQ(first.exit_code, 0) << first.err;
    return first.out.substr(0, first.out.find('\n'));
  }
  // d.txt is left out because no file is in its place. c.txt lies directly in gui and therefore
  // comes before b.swf, which is in the sub-folder flash.
  std::string ExpectedList(const std::string& first_time) const {
    return "以下文件将被覆盖：\n"
           "  gui\\c.txt（游戏自带或手动放入的文件）\n"
           "  gui\\flash\\b.swf（插件：测试插件，安装时间 " +
           first_time + "）\n";
  }
  // A missing file gives "(none)", which differs from an empty file and from the contents used
  // here: "by hand", "b" and "second".
  std::string ModFile(const std::string& relative) const {
    return ReadWholeFile(AnsiPath(game_ / "res_mods" / kVersion / relative)).value_or("(none)");
  }

  PackageSpec second_ = spec_;
};

TEST_F(ModctlOverwriteTest, InstallListsWhatItOverwritesThenInstalls) {
  const std::string first_time = InstallFirst();

  const ModctlRun second = Modctl({"install", Package(second_)});

  ASSERT_EQ(second.exit_code, 0) << second.err;
  // An install that goes ahead prints the list of overwritten files on standard output; one that
  // is refused prints the same list on standard error.
  EXPECT_EQ(second.err, "");
  ASSERT_TRUE(second.out.starts_with(ExpectedList(first_time))) << second.out;
  // What follows the list is the second InstallTime with its line end, which is cut off below
  // before the comparison with list.
  const std::string second_time = second.out.substr(ExpectedList(first_time).size());
  EXPECT_EQ(Modctl({"list"}).out, first_time + "\t测试插件\t1.0\t作者\n" +
                                      second_time.substr(0, second_time.size() - 1) +
                                      "\t第二个插件\t1.0\t作者\n");
  for (const char* file : {"gui/c.txt", "gui/flash/b.swf", "gui/d.txt"}) {
    EXPECT_EQ(ModFile(file), "second") << file;
  }
  EXPECT_TRUE(TempIsEmpty());
}

TEST_F(ModctlOverwriteTest, NoOverwriteRefusesAndChangesNothing) {
  const std::string first_time = InstallFirst();
  // The bytes are kept, not the parsed records, so even a rewrite of the register with the same
  // content in another form would show. The later comparison is with the optional itself, so a
  // register that has vanished fails as well.
  const std::string register_before =
      ReadWholeFile(LayoutOf(AnsiPath(game_), kVersion).RegisterPath()).value_or("");

  // The option stands before the command here and after it in InstallFirst, so both places are
  // covered.
  const ModctlRun second = Modctl({"--no-overwrite", "install", Package(second_)});

  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, ExpectedList(first_time) +
                            "安装已取消：有文件将被覆盖（去掉 --no-overwrite 可覆盖安装）\n");
  EXPECT_EQ(ReadWholeFile(LayoutOf(AnsiPath(game_), kVersion).RegisterPath()), register_before);
  EXPECT_EQ(ModFile("gui/c.txt"), "by hand");
  EXPECT_EQ(ModFile("gui/flash/b.swf"), "b");
  EXPECT_EQ(ModFile("gui/d.txt"), "(none)");
  EXPECT_TRUE(TempIsEmpty());
}

// A file system that cannot lock (a share without a lock service) must not stop every change:
// the register is changed without the lock.
TEST_F(ModctlTest, VerifyFindsChangedAndMissingFilesAndPassesAWholeInstall) {
  const ModctlRun install = Modctl({"install", Package(spec_)});
  ASSERT_EQ(install.exit_code, 0) << install.err;
  const std::string time = install.out.substr(0, install.out.size() - 1);
  const std::string line = time + "\t测试插件\t";

  const ModctlRun whole = Modctl({"verify"});
  EXPECT_EQ(whole.exit_code, 0) << whole.err;
  EXPECT_EQ(whole.out, line + "完好\n");

  // The unnamed stream is closed at the end of this statement, so the new text is on disk before
  // modctl starts. Opening it has already emptied the file, and "a" becomes "edited".
  std::ofstream(game_ / "res_mods" / kVersion / "gui/a.txt") << "edited";
  fs::remove(game_ / "res_mods" / kVersion / "gui/flash/b.swf");
  // Only one plug-in is installed, so verify without a key and verify with its key must give the
  // same report.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"verify"}, std::vector<std::string>{"verify", time}}) {
    const ModctlRun damaged = Modctl(command);
    EXPECT_EQ(damaged.exit_code, 1);
    EXPECT_EQ(damaged.out, line + "损坏\n  已改动：gui\\a.txt\n  缺失：gui\\flash\\b.swf\n");
  }
  const ModctlRun unknown = Modctl({"verify", "42"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "没有 InstallTime 为 42 的插件记录\n");
}

TEST_F(ModctlTest, MigrateMovesThePluginsToTheNewVersion) {
  // This install goes to version 1.0, not to the fixture's usual one. The migrate run below still
  // gets the usual --version, so --from and --to alone decide which folders take part.
  const ModctlRun install = Modctl({"install", Package(spec_)}, "1.0");
  ASSERT_EQ(install.exit_code, 0) << install.err;
  const std::string time = install.out.substr(0, install.out.size() - 1);

  const ModctlRun migrate = Modctl({"migrate", "--from", "1.0", "--to", "2.0"});
  EXPECT_EQ(migrate.exit_code, 0) << migrate.err;
  EXPECT_EQ(migrate.out, "已迁移 1 个插件：1.0 → 2.0\n");
  EXPECT_EQ(Modctl({"list"}, "2.0").out, time + "\t测试插件\t1.0\t作者\n");
  EXPECT_EQ(Modctl({"list"}, "1.0").out, "");
  EXPECT_TRUE(fs::exists(game_ / "res_mods/2.0/gui/flash/b.swf"));
  EXPECT_FALSE(fs::exists(game_ / "res_mods/1.0/gui/flash/b.swf"));
  // Verify under the new version shows that the moved records and the moved files still agree with
  // each other.
  EXPECT_EQ(Modctl({"verify"}, "2.0").exit_code, 0);

  // A value that is no folder name is a refused action with exit code 1, while a migrate without
  // --to is wrong usage with exit code 2.
  const ModctlRun bad = Modctl({"migrate", "--from", "1.0", "--to", "..\\x"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_EQ(bad.err, "游戏版本不是一个文件夹名：..\\x\n");
  EXPECT_EQ(Modctl({"migrate", "--from", "1.0"}).exit_code, 2);
}

TEST_F(ModctlTest, InstallAndUninstallWhereTheFileSystemCannotLock) {
  // A preloaded library comes before the AddressSanitizer runtime, which stops the program unless
  // that order check is turned off. The ${...:+...} part keeps options that are already set and
  // adds the colon only then: a=1 becomes a=1:verify_asan_link_order=0. This text is quoted by
  // hand because Quoted would keep the shell from expanding the variable.
  const std::string no_lock = "LD_PRELOAD=" + Quoted(NO_LOCK_PRELOAD_PATH) +
                              " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                              "verify_asan_link_order=0\" ";
  const ModctlRun install = RunShell(no_lock + Command({"install", Package(spec_)}, 0), 0);
  ASSERT_EQ(install.exit_code, 0) << install.err;
  EXPECT_TRUE(ModExists("gui/a.txt"));

  const std::string install_time = install.out.substr(0, install.out.size() - 1);
  const ModctlRun uninstall = RunShell(no_lock + Command({"uninstall", install_time}, 1), 1);
  EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
  EXPECT_FALSE(ModExists("gui/a.txt"));
}

// An archive with an entry named in UTF-8 that GBK cannot hold stops unpacking at that entry.
TEST_F(ModctlTest, PackageThatDoesNotUnpackIsRefused) {
  const fs::path korean = root_.native() / "korean.wbp";
  // Flag 0x800 is bit 11 of a ZIP entry's flags and declares the name to be UTF-8. The information
  // entry comes first and is sound, so the refusal is due to the second entry's name alone.
  ASSERT_TRUE(
      testing::BuildZip(korean, {{.name = "wbpinfo", .data = testing::WbpInfoText(spec_)},
                                 {.name = "Files/gui/한.txt", .data = "a", .flags = 0x800}}));
  // The text starts with the letters PK like a real archive, so a look at the first two bytes is
  // not enough to refuse it.
  root_.WriteFile("not-a-zip.wbp", "PK no zip");

  const fs::path absent = root_.native() / "absent";
  const std::pair<fs::path, std::string> cases[] = {
      {korean, "无法解压插件包：文件名含有 GBK 编码无法表示的字符（Files\\gui\\한.txt）\n"},
      {root_.native() / "not-a-zip.wbp", "无法解压插件包：不是 ZIP 压缩包\n"},
      {absent, "插件包不存在：" + absent.string() + "\n"},
  };
  // Both commands have to open the package, so both must give the same message for the same broken
  // file.
  for (const char* command : {"info", "install"}) {
    for (const auto& [package, message] : cases) {
      const ModctlRun run = Modctl({command, package.string()});
      EXPECT_EQ(run.exit_code, 1) << command << " " << package;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, message);
    }
  }
  // A refused package must leave no trace in the game: no register, not even an empty one, and no
  // gui folder.
  EXPECT_FALSE(PathExists(LayoutOf(AnsiPath(game_), kVersion).RegisterPath()));
  EXPECT_FALSE(ModExists("gui"));
  EXPECT_TRUE(TempIsEmpty());
}

// One package as a player's archiver makes it on Linux: names on disk in UTF-8, written by each
// tool in its own way (bit 11, unmarked UTF-8 from Unix, with or without folder entries).
struct Archiver {
  // GoogleTest uses this as the last part of the test's name, so it must be unique in the list and
  // hold only letters, digits and underscores.
  const char* name;
  const char* program;
  // The path is relative, so the command works only after a cd into the package's folder, and the
  // archive lands beside that folder instead of inside itself.
  std::string command;  // run in the package's folder; writes ../package.zip
};

// GoogleTest finds this function by its argument's type, so it has to be in the same namespace as
// Archiver. Without it, a failure would show the bytes of the struct.
void PrintTo(const Archiver& archiver, std::ostream* out) { *out << archiver.name; }

class ModctlArchiverTest : public ModctlTest, public ::testing::WithParamInterface<Archiver> {};

// os.walk visits folders too, but only files are written, so this archive has no folder entries.
// The script contains single quotes, which is why it passes through Quoted before it reaches the
// shell.
constexpr char kPythonZip[] =
    "import os, zipfile\n"
    "with zipfile.ZipFile('../package.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
    "    for folder, _, files in os.walk('.'):\n"
    "        for f in files: z.write(os.path.join(folder, f))\n";

INSTANTIATE_TEST_SUITE_P(
    Tools, ModctlArchiverTest,
    ::testing::Values(Archiver{"SevenZip", "7z",
                               "7z a -bd ../package.zip wbpinfo wbpimg.jpg Files"},
                      Archiver{"InfoZip", "zip", "zip -r ../package.zip wbpinfo wbpimg.jpg Files"},
                      Archiver{"InfoZipWithoutFolders", "zip",
                               "zip -r -D ../package.zip wbpinfo wbpimg.jpg Files"},
                      Archiver{"Bsdtar", "bsdtar",
                               "bsdtar --format zip -cf ../package.zip wbpinfo wbpimg.jpg Files"},
                      Archiver{"PythonZipfile", "python3", "python3 -c " + Quoted(kPythonZip)}),
    [](const ::testing::TestParamInfo<Archiver>& info) { return std::string(info.param.name); });

bool HasProgram(const char* program) {
  // command -v fails when the shell cannot find the program, and std::system then returns
  // something other than 0.
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The regular files under a folder, as paths relative to it.
std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  // The order of this walk is not defined, so a test that expects more than one path must sort the
  // result first. Folders are passed over, and an empty one left behind does not count as a file.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).string());
  }
  return files;
}

TEST_P(ModctlArchiverTest, PackageInstallsUnderItsNamesAndUninstallsWhole) {
  if (!HasProgram(GetParam().program)) GTEST_SKIP() << GetParam().program << " is not installed";
  // The spec only supplies the text of wbpinfo; the files themselves are written to disk below.
  // Its list goes through Ansi while the names on disk are UTF-8, and the install has to bring the
  // two together.
  const PackageSpec spec = {.name = Ansi("中文插件"),
                            .version = "1.0",
                            .author = Ansi("作者"),
                            .file_list = {Ansi("gui\\中文目录\\准星.txt")}};
  root_.WriteFile("package/wbpinfo", testing::WbpInfoText(spec));
  root_.WriteFile("package/wbpimg.jpg", "jpeg");
  root_.WriteFile("package/Files/gui/中文目录/准星.txt", "crosshair");
  // Archivers read file names by the locale, so a UTF-8 one is set to make the result independent
  // of the machine's settings. The assignment comes after the && because it must apply to the
  // archiver.
  const std::string make = "cd " + Quoted((root_.native() / "package").string()) +
                           " && LC_ALL=C.UTF-8 " + GetParam().command;
  // This command does not come from Command, so it has to redirect its own output to the files
  // that RunShell reads for index 1.
  const std::string out = (root_.native() / "out1").string();
  const std::string err = (root_.native() / "err1").string();
  const ModctlRun made = RunShell(make + " >" + Quoted(out) + " 2>" + Quoted(err), 1);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const fs::path mods = game_ / "res_mods" / kVersion;

  const ModctlRun install = Modctl({"install", (root_.native() / "package.zip").string()});

  ASSERT_EQ(install.exit_code, 0) << install.err;
  // The comparison is with the complete list, so wbpinfo or the picture in the mods folder would
  // fail it as well.
  EXPECT_EQ(FilesUnder(mods), std::vector<std::string>{"gui/中文目录/准星.txt"});
  EXPECT_EQ(ReadWholeFile(AnsiPath(mods / "gui/中文目录/准星.txt")), "crosshair");
  EXPECT_TRUE(TempIsEmpty());

  const std::string install_time = install.out.substr(0, install.out.size() - 1);
  const ModctlRun uninstall = Modctl({"uninstall", install_time});

  EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
  EXPECT_EQ(uninstall.out,
            "已卸载：删除 1 个文件，恢复 0 个被覆盖的文件，保留 0 个其他插件仍在使用的文件，跳过 0 "
            "个不安全的路径\n");
  EXPECT_EQ(FilesUnder(mods), std::vector<std::string>{});
}

// A set is saved from what is on, switched back to, and carried to another version in a file.
TEST_F(ModctlTest, SetsAreSavedUsedExportedImportedAndDeleted) {
  // The output keeps its line end here, so each use below cuts the last character off.
  const std::string first = Modctl({"install", Package(spec_)}).out;
  ASSERT_EQ(Modctl({"set", "save", "甲"}).out, "已保存插件组合：甲\n");
  PackageSpec second = spec_;
  second.name = Ansi("第二个插件");
  second.file_list = {"gui\\z.txt"};
  second.files = {{"gui/z.txt", "z"}};
  const std::string second_time = Modctl({"install", Package(second)}).out;
  ASSERT_EQ(Modctl({"set", "save", "乙"}).exit_code, 0);

  // The first set was saved with one plug-in on and the second with two, so the list must show 1
  // and 2, with the plug-ins in the order of their installs.
  EXPECT_EQ(Modctl({"set", "list"}).out, "甲\t1 个插件\n  " + first.substr(0, first.size() - 1) +
                                             "\t测试插件\n乙\t2 个插件\n  " +
                                             first.substr(0, first.size() - 1) + "\t测试插件\n  " +
                                             second_time.substr(0, second_time.size() - 1) +
                                             "\t第二个插件\n");
  // The saved set holds the first plug-in alone. That one is already on, so 0 are switched on, and
  // only the one installed later is switched off.
  const ModctlRun use = Modctl({"set", "use", "甲"});
  EXPECT_EQ(use.out, "已切换到插件组合 甲：停用 1 个插件，启用 0 个插件\n") << use.err;
  EXPECT_FALSE(ModExists("gui/z.txt"));
  EXPECT_TRUE(ModExists("gui/a.txt"));
  const std::string file = (root_.native() / "乙.zeltset").string();
  // At this point the second plug-in is off and its files are gone from res_mods, yet the exported
  // file must still be able to install both. Deleting the set afterwards leaves no set of that
  // name for the import to fall back on.
  EXPECT_EQ(Modctl({"set", "export", "乙", file}).out, "已导出插件组合 乙：" + file + "\n");
  EXPECT_EQ(Modctl({"set", "delete", "乙"}).out, "已删除插件组合：乙\n");

  fs::create_directories(game_ / "res_mods/1.0");
  const ModctlRun import = Modctl({"set", "import", file}, "1.0");

  EXPECT_EQ(import.out, "已导入插件组合 乙：安装 2 个插件\n") << import.err;
  EXPECT_TRUE(fs::exists(game_ / "res_mods/1.0/gui/z.txt"));
  EXPECT_TRUE(TempIsEmpty());
  // The import went to version 1.0, so the usual version still lacks the deleted set.
  const ModctlRun missing = Modctl({"set", "use", "乙"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "没有名为 乙 的插件组合\n");
  const ModctlRun no_file = Modctl({"set", "import", file + ".gone"});
  EXPECT_EQ(no_file.exit_code, 1);
  EXPECT_EQ(no_file.err, "插件组合文件不存在：" + file + ".gone\n");
}

TEST_F(ModctlTest, BadArgumentsShowTheUsage) {
  // The words u and f fill the places of the address and the file, so in those lines the number is
  // the only thing wrong: 0 and -1 are out of range and x is no number.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frob"},
      {"info"},
      {"install", "a", "b"},
      {"install", "--no-overwrite"},
      {"list", "x"},
      {"--bogus", "list"},
      {"download", "http://127.0.0.1/a.zip"},
      {"download", "--connections", "0", "u", "f"},
      {"download", "--tries", "x", "u", "f"},
      {"download", "--tries", "0", "u", "f"},
      {"download", "--retry-wait", "-1", "u", "f"},
      {"set"},
      {"set", "frob"},
      {"set", "list", "x"},
      {"set", "save"},
      {"set", "export", "name"},
      {"set", "import", "a", "b"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    const ModctlRun run = Modctl(arguments);
    EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(run.err.find("modctl"), std::string::npos);
  }
  // Here --game is the last word and has no value. Command cannot build this, as it adds a --game
  // of its own. Nothing is written for index 9, so only the exit code is looked at.
  EXPECT_EQ(RunShell(Quoted(MODCTL_PATH) + " list --game >/dev/null 2>&1", 9).exit_code, 2);
}

// Alone, --version names the release; before a command it is still the game version, which
// every other test here passes.
TEST_F(ModctlTest, HelpAndVersionAloneSayWhatModctlIsAndWhichSettingsItUses) {
  // Command is not used because it gives --version a value, and this test needs the option with
  // nothing after it.
  const ModctlRun version = RunShell(
      Quoted(MODCTL_PATH) + " --version >" + Quoted((root_.native() / "out1").string()), 1);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "modctl " HANGAR_RELEASE_VERSION "\n");
  const ModctlRun help =
      RunShell(Quoted(MODCTL_PATH) + " --help >" + Quoted((root_.native() / "out2").string()), 2);
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 can match only at the very start, so this checks that the help begins
  // with the usage line.
  EXPECT_EQ(help.out.rfind("用法：modctl", 0), 0u) << help.out;
  const fs::path settings = fs::path(MODCTL_PATH).parent_path() / "配置.ini";
  EXPECT_NE(help.out.find("配置文件：" + settings.string() + "\n"), std::string::npos) << help.out;
}

TEST_F(ModctlTest, CommandsOnTheGameNeedAGameFolder) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"list"}, {"uninstall", "123456"}}) {
    // The empty --game comes after the one from Command and must win over it, which leaves modctl
    // with no game folder.
    std::vector<std::string> with_empty_game = {"--game", ""};
    with_empty_game.insert(with_empty_game.end(), arguments.begin(), arguments.end());
    const ModctlRun run = Modctl(with_empty_game);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("未设置游戏路径"), std::string::npos) << run.err;
  }
}

// A register that cannot be read must not look empty: the user would take the plug-ins it holds
// for gone. A missing one is simply empty.
TEST_F(ModctlTest, ListSaysARegisterCannotBeReadAndFails) {
  const ModctlRun missing = Modctl({"list"});
  EXPECT_EQ(missing.exit_code, 0);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "");

  const std::string register_path = LayoutOf(AnsiPath(game_), kVersion).RegisterPath();
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"gb18030\"?>";
  std::string deep = declaration + "<zeltList><Package>";
  // With 300 levels of nesting the text is still well-formed XML, so this case shows that depth
  // alone makes a register count as unreadable.
  for (int i = 0; i < 300; ++i) deep += "<x>";
  for (int i = 0; i < 300; ++i) deep += "</x>";
  deep += "</Package></zeltList>";
  // The other cases are a file cut off inside a tag, a root element of another name and bytes that
  // are no XML. The length 10 is given because the string would otherwise end at its first zero
  // byte.
  for (const std::string& bytes : {declaration + "<zeltList><Package InstallTime=\"1\"><Na",
                                   declaration + "<list><Package InstallTime=\"1\"/></list>",
                                   std::string("\x89PNG\r\n\x1A\n\0\0", 10), deep}) {
    // The deeply nested text has more than 2100 characters, so the trace shows only its first 60.
    SCOPED_TRACE(bytes.substr(0, 60));
    ASSERT_TRUE(CreateFolders(AnsiPath(game_ / "res_zelt")));
    ASSERT_TRUE(WriteFileReplacing(register_path, bytes));
    const ModctlRun list = Modctl({"list"});
    EXPECT_EQ(list.exit_code, 1);
    EXPECT_EQ(list.out, "");
    EXPECT_EQ(list.err, "插件记录文件无法读取：" + AnsiToUtf8(register_path) + "\n");
    const ModctlRun uninstall = Modctl({"uninstall", "1"});
    EXPECT_EQ(uninstall.exit_code, 1);
    EXPECT_EQ(uninstall.err, list.err);
    // An uninstall that took the unreadable register for an empty one would save over it. The
    // bytes must stay as they were, so that whatever can still be recovered is kept.
    EXPECT_EQ(ReadWholeFile(register_path), bytes);
  }
}

// The version names folders under the game: one that climbs out is refused before anything is
// copied or deleted.
TEST_F(ModctlTest, VersionThatIsNotOnePlainFolderNameIsRefused) {
  // Counted from game/res_mods, the two steps up lead to the temporary root, so the plug-in's
  // files would land in its folder x. That is the folder checked below.
  const std::string version = "..\\..\\x";
  const std::string refusal = "游戏版本不是一个文件夹名：" + version + "\n";
  const ModctlRun install = Modctl({"install", Package(spec_)}, version);
  EXPECT_EQ(install.exit_code, 1);
  EXPECT_EQ(install.out, "");
  EXPECT_EQ(install.err, refusal);
  EXPECT_FALSE(fs::exists(root_.native() / "x"));
  EXPECT_FALSE(fs::exists(game_ / "res_zelt"));
  EXPECT_TRUE(TempIsEmpty());

  const ModctlRun uninstall = Modctl({"uninstall", "123456"}, version);
  EXPECT_EQ(uninstall.exit_code, 1);
  EXPECT_EQ(uninstall.err, refusal);

  // Not even read: a register outside the game is none of the player's plug-ins.
  root_.WriteFile("x.xml", "<zeltList />");
  // From res_zelt the same version would lead to the x.xml just written, which is a valid empty
  // register. Had modctl read it, list would end with 0 and no message.
  const ModctlRun list = Modctl({"list"}, version);
  EXPECT_EQ(list.exit_code, 1);
  EXPECT_EQ(list.out, "");
  EXPECT_EQ(list.err, refusal);
}

// The file appears only whole: a failed download leaves neither it nor its ".part".
TEST_F(ModctlTest, DownloadGivesTheWholeFileOrNoneAndSaysWhy) {
  const testing::FaultServer server;
  ASSERT_TRUE(server.Started());
  const std::string file = (root_.native() / "下载.zip").string();
  const ModctlRun done =
      Modctl({"download", "--retry-wait", "10", server.Url("cut", 700'000), file});
  EXPECT_EQ(done.exit_code, 0) << done.err;
  EXPECT_EQ(ReadWholeFile(AnsiPath(fs::path(file))), testing::FaultServerBody(700'000));
  EXPECT_EQ(done.out, "已下载 700000 字节：" + file + "\n");
  EXPECT_FALSE(fs::exists(file + ".part"));

  const struct {
    std::vector<std::string> options;
    std::string url;
    const char* reason;
  } failures[] = {
      {{}, server.Url("missing", 10), "下载失败：HTTP 404\n"},
      {{"--tries", "1", "--retry-wait", "10"},
       "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()) + "/a.zip",
       "下载失败：重试次数已用完：无法连接服务器\n"},
  };
  // The second case uses a port on which nothing listens and a single try, so it fails at once
  // instead of waiting through the retries.
  for (const auto& failure : failures) {
    // The successful download left its file behind. Without this removal, the check that no file
    // exists would fail on the old one.
    fs::remove(file);
    std::vector<std::string> arguments = {"download"};
    arguments.insert(arguments.end(), failure.options.begin(), failure.options.end());
    arguments.insert(arguments.end(), {failure.url, file});
    const ModctlRun run = Modctl(arguments);
    EXPECT_EQ(run.exit_code, 1) << failure.url;
    // Only the end of the text is compared, so other lines may come before the reason.
    EXPECT_TRUE(run.err.ends_with(failure.reason)) << run.err;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".part"));
  }
}

// --tries counts every try of a connection: a first answer of 500 is the only one with 1, and
// the second try gets the file with 2.
TEST_F(ModctlTest, DownloadTriesCountTheFirstTry) {
  const testing::FaultServer server;
  ASSERT_TRUE(server.Started());
  const std::string file = (root_.native() / "package.zip").string();
  // With one connection, all tries belong to it, so the number given to --tries is the exact
  // number of requests that can be made.
  const std::vector<std::string> options = {"download", "--connections", "1", "--retry-wait", "10"};
  std::vector<std::string> once = options;
  // The differing k values give each run an address of its own, so the second run does not ask for
  // one that was already tried.
  once.insert(once.end(), {"--tries", "1", server.Url("error500", 1000, "k=once"), file});
  const ModctlRun failed = Modctl(once);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_TRUE(failed.err.ends_with("下载失败：重试次数已用完：HTTP 500\n")) << failed.err;

  std::vector<std::string> twice = options;
  twice.insert(twice.end(), {"--tries", "2", server.Url("error500", 1000, "k=twice"), file});
  const ModctlRun done = Modctl(twice);
  EXPECT_EQ(done.exit_code, 0) << done.err;
  EXPECT_EQ(ReadWholeFile(AnsiPath(fs::path(file))), testing::FaultServerBody(1000));
}

// A version whose register name leaves no room for the temporary file's suffix makes the save
// fail: the files are copied, no InstallTime is told.
TEST_F(ModctlTest, InstallThatCannotSaveTheRecordPrintsOnlyTheProblems) {
  // 255 less the 4 characters of ".xml" gives 251, so the register's name is exactly 255 bytes
  // long, the usual limit on Linux. The version still works as a folder name, but any suffix on
  // the register's name goes over the limit.
  const std::string version(255 - std::string(".xml").size(), 'v');

  const ModctlRun run = Modctl({"install", Package(spec_)}, version);

  EXPECT_EQ(run.exit_code, 1);
  // A caller that reads standard output must not find an InstallTime there, since no record with
  // that key was saved.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "无法保存插件记录文件：" +
                         AnsiToUtf8(LayoutOf(AnsiPath(game_), version).RegisterPath()) + "\n");
  EXPECT_TRUE(TempIsEmpty());
}

// Each process takes the register's lock from its load to its save, so no change is lost.
TEST_F(ModctlTest, InstallsAndAnUninstallAtTheSameMomentLoseNothing) {
  const std::string package = Package(spec_);
  const ModctlRun first = Modctl({"install", package});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  constexpr int kInstalls = 5;
  const std::string first_time = first.out.substr(0, first.out.size() - 1);
  std::string command = Command({"uninstall", first_time}, 0);
  // The & starts each command without waiting for the one before. The uninstall has index 0 and
  // the installs 1 to 5, so each process writes to its own output files.
  for (int i = 1; i <= kInstalls; ++i) command += " & " + Command({"install", package}, i);
  // Without the wait the shell could end while installs are still running. A plain wait returns 0
  // whatever its jobs returned, so the list below is what shows whether they succeeded.
  ASSERT_EQ(RunShell(command + " & wait", 0).exit_code, 0);

  const std::string list = Modctl({"list"}).out;
  // One record less the uninstalled one plus five new ones makes five lines, and the split adds an
  // empty piece after the last line end, which gives 6.
  EXPECT_EQ(SplitText(list, '\n').size(), kInstalls + 1u) << list;
  EXPECT_EQ(list.find(first_time + "\t"), std::string::npos) << list;
}

}  // namespace
}  // namespace hangar
