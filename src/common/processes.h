// Port: running processes, found by the program file they run.
#pragma once

#include <string_view>

namespace hangar {

class Processes {
 public:
  virtual ~Processes() = default;
  // Ends the first running process whose program is the file at `program_path` (ANSI), and no
  // program of the same name in another folder. False when there is none or it could not be
  // ended.
  virtual bool EndProcessRunning(std::string_view program_path) = 0;
};

}  // namespace hangar
