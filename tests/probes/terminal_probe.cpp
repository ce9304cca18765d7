// Started by the terminal test of Windows on a console or with its output in a file. Writes its
// arguments to standard output as UTF-8 through the terminal stream, as modctl writes, each
// followed by a line feed, a byte at a time, so that a long one shows whether a character is
// ever split between two writes.
#include <windows.h>

#include <ostream>
#include <string>

#include "platform/code_page.h"
#include "platform/command_line.h"
#include "platform/terminal_stream_buffer.h"

int main(int argc, char** argv) {
  // A program started on a pseudo console without handles of its own finds the console by name.
  if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) {
    SetStdHandle(STD_OUTPUT_HANDLE, CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
  }
  hangar::TerminalStreamBuffer buffer(hangar::StandardStream::kOutput);
  std::ostream out(&buffer);
  for (const std::string& argument : hangar::ProgramArguments(argc, argv)) {
    for (const char byte : hangar::AnsiToUtf8(argument) + "\n") out.put(byte);
  }
  return out.flush() ? 0 : 1;
}
