// Port: opening programs, documents, folders and web addresses through the system's shell.
#pragma once

#include <string_view>

namespace hangar {

class Shell {
 public:
  virtual ~Shell() = default;
  // Verb "open", no parameters, window shown normally. `target` is ANSI.
  virtual bool Open(std::string_view target) = 0;
  // Opens a Windows program of this system's own (the memory optimiser), whose windows show
  // Chinese texts, as Open does; elsewhere than on Windows through Wine, in a Chinese locale.
  // `program` is ANSI.
  virtual bool OpenWindowsProgram(std::string_view program) = 0;
  // Whether a Windows program (an .exe) can be opened here: always on Windows; elsewhere only
  // where Wine is installed.
  virtual bool RunsWindowsPrograms() const = 0;
};

}  // namespace hangar
