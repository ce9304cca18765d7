// A shell port that records what it was asked to open and opens nothing.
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
    return true;
  }
  bool RunsWindowsPrograms() const override { return runs_windows_programs; }
  std::vector<std::string> opened;
  bool runs_windows_programs = true;
};

}  // namespace hangar::testing
