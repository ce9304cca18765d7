#include "platform/run_directory.h"

#include "common/path_text.h"
#include "platform/native_path.h"

namespace hangar {

std::string ProgramFolder(const std::filesystem::path& program) {
  std::string folder = AnsiPath(program.parent_path());
  // A program in a root ("/", "C:\") has no folder text of its own beyond the root's name: the
  // separator goes, so that R + "\tmp" names a folder of the program's and not the system's.
  while (EndsWithSeparator(folder)) folder.pop_back();
  return folder;
}

}  // namespace hangar
