// A processes port that records which programs it was asked to end and ends nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/processes.h"

namespace hangar::testing {

class RecordingProcesses : public Processes {
 public:
  bool EndProcessRunning(std::string_view program_path) override {
    ended.emplace_back(program_path);
    return true;
  }
  std::vector<std::string> ended;
};

}  // namespace hangar::testing
