#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "common/command_line_split.h"
#include "platform/command_line.h"
#include "platform/windows/ansi_argument.h"
#include "platform/windows/wide_text.h"

namespace hangar {

// The wide command line, not the ANSI one: that one has already turned every character the code
// page lacks into "?".
std::vector<std::string> PackageArguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  for (const std::wstring& argument : SplitCommandLineText<wchar_t>(GetCommandLineW())) {
    arguments.push_back(AnsiArgument(argument));
  }
  return arguments;
}

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  wchar_t** const words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(AnsiArgument(words[i]));
  LocalFree(words);
  return arguments;
}

std::optional<std::string> UnwritableArgument() {
  int count = 0;
  wchar_t** const words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return std::nullopt;
  std::optional<std::string> unwritable;
  for (int i = 1; i < count && !unwritable; ++i) {
    if (!ExactAnsiArgument(words[i])) unwritable = EncodeText(words[i], CP_UTF8);
  }
  LocalFree(words);
  return unwritable;
}

}  // namespace hangar
