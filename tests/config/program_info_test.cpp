#include "config/program_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/release_version.h"
#include "platform/code_page.h"
#include "platform/native_path.h"

namespace hangar {
namespace {

TEST(ProgramInfoTest, HelpOrVersionAloneAnswerAndEverythingElseGoesOn) {
  const FilePlaces places{Ansi("/home/玩家/.config/hangar\\配置.ini"), "/home/x/.cache/hangar"};
  const std::string usage = "用法：modsetup 插件包\n";
  EXPECT_EQ(ProgramInfoText("modsetup", usage, {"--version"}, places),
            "modsetup " + std::string(kReleaseVersion) + "\n");
  EXPECT_EQ(ProgramInfoText("modsetup", usage, {"--help"}, places),
            usage + "配置文件：" + AnsiToUtf8(AnsiPath(NativePath(places.settings_file))) + "\n");
  const std::vector<std::vector<std::string>> others = {
      {}, {"a.zelt"}, {"--help", "a.zelt"}, {"a.zelt", "--version"}, {"--Help"}, {"-h"}};
  for (const std::vector<std::string>& arguments : others) {
    EXPECT_EQ(ProgramInfoText("modsetup", usage, arguments, places), std::nullopt)
        << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace hangar
