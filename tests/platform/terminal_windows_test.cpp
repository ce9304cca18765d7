// The pseudo console came with Windows 10 1809; the headers declare it only from that version.
#define NTDDI_VERSION 0x0A000006

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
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

using ::testing::HasSubstr;

constexpr char kPath[] = "D:\\游戏\\路径\\墨梅.zelt";

// The terminal probe's command line: each argument quoted, in the ANSI code page.
std::wstring ProbeCommandLine(const std::vector<std::string>& utf8_arguments) {
  std::wstring line =
      L"\"" + NativePath(JoinPath(RunDirectory(), "terminal_probe.exe")).wstring() + L"\"";
  for (const std::string& argument : utf8_arguments) line += L" \"" + Utf8ToWide(argument) + L"\"";
  return line;
}

// Waits for the started process to end; false when it could not start, did not end or failed.
bool WaitForExit(bool started, const PROCESS_INFORMATION& process) {
  if (!started) return false;
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD exit_code = 1;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended && exit_code == 0;
}

// A console without a window, as terminals use: what programs write to it comes out of a pipe as
// UTF-8 between the console's control sequences.
class PseudoConsole {
 public:
  PseudoConsole() {
    CreatePipe(&input_read_, &input_write_, nullptr, 0);
    CreatePipe(&output_read_, &output_write_, nullptr, 0);
    created_ =
        SUCCEEDED(CreatePseudoConsole(COORD{120, 25}, input_read_, output_write_, 0, &console_));
  }
  ~PseudoConsole() {
    for (HANDLE pipe : {input_read_, input_write_, output_read_, output_write_}) CloseHandle(pipe);
  }
  PseudoConsole(const PseudoConsole&) = delete;
  PseudoConsole& operator=(const PseudoConsole&) = delete;

  bool Created() const { return created_; }

  // Runs the command on the console until it ends, then closes the console; false when the
  // program failed.
  bool Run(std::wstring command_line) {
    std::thread reader([this] { ReadOutput(); });
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    InitializeProcThreadAttributeList(attributes, 1, 0, &size);
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_,
                              sizeof console_, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    // No handles of this program's: the probe finds its console by name.
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    const bool ran = WaitForExit(CreateProcessW(nullptr, command_line.data(), nullptr, nullptr,
                                                FALSE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                                nullptr, &startup.StartupInfo, &process) != 0,
                                 process);
    DeleteProcThreadAttributeList(attributes);
    // The console's end of the pipe goes with it, and the reader then reaches the end.
    ClosePseudoConsole(console_);
    CloseHandle(output_write_);
    output_write_ = nullptr;
    reader.join();
    return ran;
  }

  const std::string& output() const { return output_; }

 private:
  void ReadOutput() {
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(output_read_, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      output_.append(buffer, count);
    }
  }

  HANDLE input_read_ = nullptr;
  HANDLE input_write_ = nullptr;
  HANDLE output_read_ = nullptr;
  HANDLE output_write_ = nullptr;
  HPCON console_ = nullptr;
  bool created_ = false;
  std::string output_;
};

TEST(TerminalTest, AConsoleShowsTheCharactersWhateverItsCodePage) {
  PseudoConsole console;
  ASSERT_TRUE(console.Created());
  ASSERT_TRUE(console.Run(ProbeCommandLine({kPath})));
  EXPECT_THAT(console.output(), HasSubstr(kPath));
}

// Longer than what the stream holds before it writes, and written a byte at a time: the write
// falls inside a character.
TEST(TerminalTest, AFileGetsTheAnsiCodePageWithNoCharacterSplit) {
  testing::TempFolder folder;
  std::string long_text;
  for (int i = 0; i < 1500; ++i) long_text += "墨";
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE file =
      CreateFileW((folder.native() / "out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  PROCESS_INFORMATION process{};
  std::wstring command_line = ProbeCommandLine({kPath, long_text});
  const bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process) != 0;
  const bool ran = WaitForExit(started, process);
  CloseHandle(file);

  ASSERT_TRUE(ran);
  const std::vector<std::string> lines =
      SplitLines(ReadWholeFile(JoinPath(folder.ansi(), "out.txt")).value_or(""));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], Ansi(kPath));
  // Not compared with EXPECT_EQ: a failure would print thousands of bytes.
  EXPECT_TRUE(lines[1] == Ansi(long_text))
      << "the long line differs, " << lines[1].size() << " bytes";
}

}  // namespace
}  // namespace hangar
