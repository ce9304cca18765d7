// modctl.exe as a player starts it on Windows, with Chinese names, through the commands on the
// game's plug-ins.
#include <filesystem>
#include <string>

#include "common/ansi_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"
#include "support/package_builder.h"
#include "tools/modctl_windows_fixture.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::ModctlRun;
using testing::Wide;

// Each test runs modctl step by step and judges it by its exit code, its captured output and the
// files left in the game folder. The steps depend on their order: the install time read from one
// run's output is the argument that names the plug-in in later runs. Arguments go in as wide text,
// while output is compared with Ansi() text.
class ModctlWindowsTest : public testing::ModctlWindowsFixture {
 protected:
  // A package of one file, 界面\准星.txt.
  fs::path SightPackage(const std::string& file_name, const std::string& name,
                        const std::string& content) const {
    const fs::path package = root_.native() / Wide(file_name);
    // The list inside the package spells the path with a backslash, the packed entry with a
    // forward slash. EXPECT_TRUE is used because gtest's ASSERT macros cannot stand in a function
    // that returns a value, so the path is returned even when building fails.
    EXPECT_TRUE(testing::BuildPackage(package, {.name = Ansi(name),
                                                .version = "1.0",
                                                .author = Ansi("作者"),
                                                .file_list = {Ansi(kSight)},
                                                .files = {{Ansi("界面/准星.txt"), content}}}));
    return package;
  }

  static constexpr char kSight[] = "界面\\准星.txt";
};

TEST_F(ModctlWindowsTest, InstallsListsVerifiesMigratesAndUninstallsWithChineseNames) {
  ASSERT_TRUE(CreateFolders(Mod(kVersion, "界面")));
  const fs::path package = SightPackage("瞄准镜 插件.wbp", "瞄准镜", "sight");

  const ModctlRun info = Modctl({L"info", package.wstring()});
  EXPECT_EQ(info.exit_code, 0u) << info.err;
  EXPECT_NE(info.out.find(Ansi("名称：瞄准镜")), std::string::npos) << info.out;
  // Matching the end of the output also proves that nothing follows the file list.
  EXPECT_TRUE(info.out.ends_with(Ansi("文件：\n界面\\准星.txt\n"))) << info.out;

  const ModctlRun install = Modctl({L"install", package.wstring()});
  ASSERT_EQ(install.exit_code, 0u) << install.err;
  ASSERT_TRUE(install.out.ends_with("\n"));
  // The time is the last line of the output. The final newline, asserted just above, is cut off
  // first: "a\nb\n" becomes "a\nb", whose last piece is "b".
  const std::string install_time =
      SplitText(install.out.substr(0, install.out.size() - 1), '\n').back();
  EXPECT_EQ(ReadWholeFile(Mod(kVersion, "界面\\准星.txt")), "sight");

  const ModctlRun list = Modctl({L"list"});
  // Comparing the whole output means that exactly one plug-in may be listed.
  EXPECT_EQ(list.out, install_time + "\t" + Ansi("瞄准镜") + "\t1.0\t" + Ansi("作者") + "\n");
  const ModctlRun verify = Modctl({L"verify"});
  EXPECT_EQ(verify.exit_code, 0u) << verify.out;
  EXPECT_NE(verify.out.find(Ansi("完好")), std::string::npos) << verify.out;

  const ModctlRun migrate = Modctl({L"migrate", L"--from", Wide(kVersion), L"--to", L"新版本"});
  EXPECT_EQ(migrate.exit_code, 0u) << migrate.err;
  // Both places are checked, since a copy left in the old version would mean the file was not
  // moved.
  EXPECT_FALSE(PathExists(Mod(kVersion, "界面\\准星.txt")));
  EXPECT_EQ(ReadWholeFile(Mod("新版本", "界面\\准星.txt")), "sight");

  // The time given at installation must still find the plug-in after the migration.
  const ModctlRun uninstall = Modctl({L"uninstall", Wide(install_time)}, "新版本");
  EXPECT_EQ(uninstall.exit_code, 0u) << uninstall.err;
  EXPECT_FALSE(PathExists(Mod("新版本", "界面\\准星.txt")));
}

// A second plug-in over the first one's file: the file is named with the plug-in it belongs to,
// verify names it when it changed, and the uninstall puts the first one's file back, all under
// Chinese names.
TEST_F(ModctlWindowsTest, OverwriteDamageAndRestoreAreNamedInChinese) {
  ASSERT_TRUE(CreateFolders(Mod(kVersion, "界面")));
  const ModctlRun first =
      Modctl({L"install", SightPackage("瞄准镜 插件.wbp", "瞄准镜", "sight").wstring()});
  ASSERT_EQ(first.exit_code, 0u) << first.err;
  const std::string first_time = first.out.substr(0, first.out.size() - 1);
  // The same notice is expected twice: on the error output when the install is refused, and at the
  // start of the normal output when it goes ahead.
  const std::string overwrites = Ansi(std::string("以下文件将被覆盖：\n  ") + kSight +
                                      "（插件：瞄准镜，安装时间 " + first_time + "）\n");
  const fs::path second = SightPackage("新 准星.wbp", "新准星", "new sight");

  const ModctlRun refused = Modctl({L"install", L"--no-overwrite", second.wstring()});
  EXPECT_EQ(refused.exit_code, 1u);
  EXPECT_EQ(refused.err,
            overwrites + Ansi("安装已取消：有文件将被覆盖（去掉 --no-overwrite 可覆盖安装）\n"));
  EXPECT_EQ(ReadWholeFile(Mod(kVersion, kSight)), "sight");

  const ModctlRun installed = Modctl({L"install", second.wstring()});
  ASSERT_EQ(installed.exit_code, 0u) << installed.err;
  ASSERT_TRUE(installed.out.starts_with(overwrites)) << installed.out;
  // What remains between the notice and the final newline is the time. With a notice of 60 bytes
  // and an output of 80, that is 19 bytes from offset 60.
  const std::string second_time =
      installed.out.substr(overwrites.size(), installed.out.size() - overwrites.size() - 1);
  ASSERT_TRUE(WriteFileReplacing(Mod(kVersion, kSight), "changed"));
  const ModctlRun verify = Modctl({L"verify", Wide(second_time)});
  EXPECT_EQ(verify.exit_code, 1u);
  EXPECT_EQ(verify.out,
            second_time + Ansi(std::string("\t新准星\t损坏\n  已改动：") + kSight + "\n"));

  const ModctlRun uninstall = Modctl({L"uninstall", Wide(second_time)});
  EXPECT_EQ(uninstall.exit_code, 0u) << uninstall.err;
  // The file held "changed" just before, so "sight" can only come from what was kept of the first
  // plug-in's file.
  EXPECT_EQ(ReadWholeFile(Mod(kVersion, kSight)), "sight");
}

}  // namespace
}  // namespace hangar
