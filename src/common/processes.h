// Port: running processes, found by the file name of their program.
#pragma once

#include <string_view>

namespace hangar {

class Processes {
 public:
  virtual ~Processes() = default;
  // Ends the first running process whose program file is named `file_name` (ANSI, compared
  // without regard to case). False when there is none or it could not be ended.
  virtual bool EndFirstProcessNamed(std::string_view file_name) = 0;
};

}  // namespace hangar
