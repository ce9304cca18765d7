// Port: opening programs, documents, folders and web addresses through the system's shell.
#pragma once

#include <string_view>

namespace hangar {

class Shell {
 public:
  virtual ~Shell() = default;
  // Verb "open", no parameters, window shown normally. `target` is ANSI.
  virtual bool Open(std::string_view target) = 0;
};

}  // namespace hangar
