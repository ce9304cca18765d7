// modctl.exe download as a player starts it on Windows: a Chinese file name in a Chinese folder,
// from the demo site's download host.
#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/fault_server.h"
#include "support/nginx_server.h"
#include "tools/modctl_windows_fixture.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::ModctlRun;
using testing::Wide;

class ModctlDownloadWindowsTest : public testing::ModctlWindowsFixture {};

// The bytes go to FILE.part, which takes the final name only when it holds them all.
TEST_F(ModctlDownloadWindowsTest, FileArrivesWholeUnderItsChineseName) {
  const std::string package = testing::FaultServerBody(2'000'000);
  root_.WriteFile("site/dl/package.wbp", package);
  const testing::NginxServer site(root_.native() / "site");
  ASSERT_TRUE(site.Started()) << site.ErrorLog();
  const fs::path folder = root_.native() / Wide("下载 文件夹");
  ASSERT_TRUE(fs::create_directory(folder));
  const fs::path file = folder / Wide("瞄准镜 插件.wbp");

  const ModctlRun run =
      Modctl({L"download", Wide(site.BaseUrl() + "/dl/package.wbp"), file.wstring()});

  EXPECT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_TRUE(run.out.ends_with(Ansi("已下载 2000000 字节：") + AnsiPath(file) + "\n")) << run.out;
  EXPECT_TRUE(ReadWholeFile(AnsiPath(file)) == package) << "the file differs from what was served";
  EXPECT_FALSE(fs::exists(fs::path(file.wstring() + L".part")));
}

}  // namespace
}  // namespace hangar
