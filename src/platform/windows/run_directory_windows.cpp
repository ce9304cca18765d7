#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/run_directory.h"

namespace hangar {

namespace {

// Long enough for any path Windows allows.
constexpr std::size_t kLongestPath = 32768;

}  // namespace

std::string RunDirectory() {
  // The name is cut to the buffer without an error; a full buffer may hold a cut name.
  for (std::wstring program(MAX_PATH, L'\0'); program.size() <= kLongestPath;
       program.resize(program.size() * 2)) {
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return {};
    if (length < program.size()) {
      program.resize(length);
      return ProgramFolder(std::filesystem::path(program));
    }
  }
  return {};
}

}  // namespace hangar
