// The memory optimiser that hangar carries: written out into the work folder as "wot.exe" and
// started through the shell as a Windows program of ours (through Wine in Chinese on Linux);
// ended by that program file, so that a wot.exe elsewhere runs on.
#pragma once

#include <string>

#include "common/processes.h"
#include "common/shell.h"

namespace hangar {

class OptimiserTool {
 public:
  // `work_folder` (ANSI) is where wot.exe goes (FilePlaces); the ports must outlive the tool.
  OptimiserTool(Shell& shell, Processes& processes, std::string work_folder);

  // Writes work_folder\wot.exe from the resource unless a file or folder of that name exists,
  // then opens it through the shell, also when a copy of the tool runs already.
  void StartOptimiserTool();
  // Ends the first running process of work_folder\wot.exe, if there is one.
  void EndOptimiserTool();

 private:
  Shell& shell_;
  Processes& processes_;
  std::string program_path_;
};

}  // namespace hangar
