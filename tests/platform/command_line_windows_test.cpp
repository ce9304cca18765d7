#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/ansi_text.h"
#include "common/native_path.h"
#include "common/run_directory.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// Starts the probe beside this program with the given raw arguments and waits for it to end.
bool RunProbe(const std::string& raw_arguments) {
  std::string line =
      "\"" + JoinPath(RunDirectory(), "package_arguments_probe.exe") + "\" " + raw_arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD exit_code = 1;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended && exit_code == 0;
}

TEST(PackageArgumentsTest, SplitsTheRawCommandLineInTheAnsiCodePage) {
  testing::TempFolder folder;
  const std::string received_path = JoinPath(folder.ansi(), "received.txt");
  // Quoted with a blank inside; its last character's trail byte 0x5C stands right before the
  // closing quote.
  const std::string package = Ansi("C:\\坦克 世界\\插件") + "\xE9\x5C";
  const std::string second = Ansi("第二个");
  ASSERT_TRUE(RunProbe("\"" + received_path + "\" \"" + package + "\" " + second + "\t\"\""));
  std::ifstream in(folder.native() / "received.txt", std::ios::binary);
  const std::string received{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(received, package + "\n" + second + "\n\n");
}

}  // namespace
}  // namespace hangar
