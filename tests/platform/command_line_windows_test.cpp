#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/run_directory.h"
#include "platform/windows/wide_text.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// Starts the probe beside this program with the given raw arguments and waits for it to end.
// The wide command line carries characters that the ANSI code page lacks.
bool RunProbe(const std::string& probe, const std::wstring& raw_arguments) {
  std::wstring line = L"\"" + NativePath(JoinPath(RunDirectory(), probe + ".exe")).wstring() +
                      L"\" " + raw_arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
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

std::wstring Quoted(const std::wstring& word) { return L"\"" + word + L"\""; }

TEST(PackageArgumentsTest, SplitsTheRawCommandLineInTheAnsiCodePage) {
  testing::TempFolder folder;
  const std::string received_path = JoinPath(folder.ansi(), "received.txt");
  // Quoted with a blank inside; its last character's trail byte 0x5C stands right before the
  // closing quote.
  const std::string package = Ansi("C:\\坦克 世界\\插件") + "\xE9\x5C";
  const std::string second = Ansi("第二个");
  ASSERT_TRUE(RunProbe("package_arguments_probe", AnsiToWide("\"" + received_path + "\" \"" +
                                                             package + "\" " + second + "\t\"\"")));
  std::ifstream in(folder.native() / "received.txt", std::ios::binary);
  const std::string received{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(received, package + "\n" + second + "\n\n");
}

// The installer's arguments and modctl's, each split its own way.
class ArgumentsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ArgumentsTest, ComeInTheAnsiCodePageAndNamesItLacksAsShortNamesThatOpen) {
  testing::TempFolder folder;
  // Korean, an emoji and "ç": code page 936 has none of them.
  const std::wstring names[] = {L"한국어.zelt", L"😀 ç.zelt"};
  const std::wstring received_path = (folder.native() / L"received.txt").wstring();
  std::wstring arguments = Quoted(received_path) + L" " + Quoted(L"D:\\游戏\\路径\\墨梅.zelt");
  for (std::size_t i = 0; i < std::size(names); ++i) {
    folder.WriteFile(names[i], "package " + std::to_string(i));
    arguments += L" " + Quoted((folder.native() / names[i]).wstring());
  }
  ASSERT_TRUE(RunProbe(GetParam(), arguments));

  const std::vector<std::string> received =
      SplitLines(ReadWholeFile(AnsiPath(received_path)).value_or(""));
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0], Ansi("D:\\游戏\\路径\\墨梅.zelt"));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(ReadWholeFile(received[i + 1]), "package " + std::to_string(i)) << received[i + 1];
  }
}

// A name the code page lacks, of no file that could give a short name, is named for what it is.
TEST(UnwritableArgumentTest, NamesTheFirstArgumentThatCannotBeWritten) {
  testing::TempFolder folder;
  const std::wstring received_path = (folder.native() / L"received.txt").wstring();
  ASSERT_TRUE(RunProbe("program_arguments_probe",
                       Quoted(received_path) + L" " + Quoted(L"D:\\游戏\\墨梅.zelt") + L" " +
                           Quoted(L"D:\\没有\\한국어.zelt") + L" " + Quoted(L"ç")));
  const std::vector<std::string> received =
      SplitLines(ReadWholeFile(AnsiPath(received_path)).value_or(""));
  ASSERT_EQ(received.size(), 5u) << ::testing::PrintToString(received);
  EXPECT_EQ(received[3], "!D:\\没有\\한국어.zelt");
}

INSTANTIATE_TEST_SUITE_P(Probes, ArgumentsTest,
                         ::testing::Values("package_arguments_probe", "program_arguments_probe"));

}  // namespace
}  // namespace hangar
