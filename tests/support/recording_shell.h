// A shell port that records what it was asked to open and opens nothing; it answers `opens`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/shell.h"

namespace hangar::testing {

class RecordingShell : public Shell {
 public:
  bool Open(std::string_view target) override {
    opened.emplace_back(target);
    return opens;
  }
  // Recorded among the others, and on its own.
  bool OpenWindowsProgram(std::string_view program) override {
    windows_programs.emplace_back(program);
    return Open(program);
  }
  bool RunsWindowsPrograms() const override { return runs_windows_programs; }
  std::vector<std::string> opened;
  std::vector<std::string> windows_programs;
  bool opens = true;
  bool runs_windows_programs = true;
};

}  // namespace hangar::testing
