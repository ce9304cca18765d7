/*
 * Answers a lone "--version" or "--help" with finished text and gives nothing for anything else,
 * so a caller can tell a request for information from a normal start.
 */
#include "common/program_info.h"

#include "common/ansi_text.h"
#include "common/native_path.h"
#include "common/release_version.h"

namespace hangar {

std::optional<std::string> ProgramInfoText(std::string_view program, std::string_view usage,
                                           const std::vector<std::string>& arguments,
                                           const FilePlaces& places) {
  // Checked first, so arguments[0] exists below.
  if (arguments.size() != 1) return std::nullopt;
  if (arguments[0] == "--version") {
    return std::string(program) + " " + std::string(kReleaseVersion) + "\n";
  }
  if (arguments[0] == "--help") {
    // In the system's own form: "/" between the parts outside Windows.
    const std::string settings_file = AnsiPath(NativePath(places.settings_file));
    // The path is ANSI and the rest UTF-8, so it is converted before joining.
    return std::string(usage) + "配置文件：" + AnsiToUtf8(settings_file) + "\n";
  }
  return std::nullopt;
}

}  // namespace hangar
