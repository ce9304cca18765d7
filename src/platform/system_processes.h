#pragma once

#include "common/processes.h"
#include "platform/process_by_name.h"

namespace hangar {

// The processes port on the real system.
class SystemProcesses : public Processes {
 public:
  bool EndFirstProcessNamed(std::string_view file_name) override {
    return hangar::EndFirstProcessNamed(file_name);
  }
};

}  // namespace hangar
