#include "manager/about/optimiser_tool.h"

#include <string_view>
#include <utility>

#include "manager/about/optimiser_program.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"

namespace hangar {

namespace {

constexpr std::string_view kProgramName = "wot.exe";

}  // namespace

OptimiserTool::OptimiserTool(Shell& shell, Processes& processes, std::string work_folder)
    : shell_(shell),
      processes_(processes),
      program_path_(std::move(work_folder) + "\\" + std::string(kProgramName)) {}

void OptimiserTool::StartOptimiserTool() {
  // Through a temporary file and a rename: a write cut short must not leave a broken program that
  // every later start would take for the tool.
  if (!PathExists(program_path_)) WriteFileReplacing(program_path_, OptimiserProgram());
  shell_.OpenWindowsProgram(program_path_);
}

void OptimiserTool::EndOptimiserTool() { processes_.EndProcessRunning(program_path_); }

}  // namespace hangar
