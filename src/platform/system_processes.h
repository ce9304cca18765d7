#pragma once

#include "common/processes.h"
#include "platform/process_by_path.h"

namespace hangar {

// The processes port on the real system.
class SystemProcesses : public Processes {
 public:
  bool EndProcessRunning(std::string_view program_path) override {
    return hangar::EndProcessRunning(program_path);
  }
};

}  // namespace hangar
