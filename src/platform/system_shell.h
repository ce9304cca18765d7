#pragma once

#include "common/shell.h"
#include "platform/shell_open.h"

namespace hangar {

// The shell port on the real system.
class SystemShell : public Shell {
 public:
  bool Open(std::string_view target) override { return ShellOpen(target); }
  bool OpenWindowsProgram(std::string_view program) override {
    return hangar::OpenWindowsProgram(program);
  }
  bool RunsWindowsPrograms() const override { return CanRunWindowsPrograms(); }
};

}  // namespace hangar
