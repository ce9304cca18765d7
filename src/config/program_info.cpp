/*
 * Handles the two arguments that only ask for information, and words the message for a path that
 * cannot be used. Both functions just build UTF-8 text; showing it is left to the caller.
 */
#include "config/program_info.h"

#include "config/release_version.h"
#include "platform/code_page.h"
#include "platform/native_path.h"

namespace hangar {

std::optional<std::string> ProgramInfoText(std::string_view program, std::string_view usage,
                                           const std::vector<std::string>& arguments,
                                           const FilePlaces& places) {
  // "--help" together with a second argument is no request for help and gives nothing.
  if (arguments.size() != 1) return std::nullopt;
  if (arguments[0] == "--version") {
    return std::string(program) + " " + std::string(kReleaseVersion) + "\n";
  }
  if (arguments[0] == "--help") {
    // In the system's own form: "/" between the parts outside Windows.
    const std::string settings_file = AnsiPath(NativePath(places.settings_file));
    // Nothing is put after `usage`, so it has to end its own line.
    return std::string(usage) + "配置文件：" + AnsiToUtf8(settings_file) + "\n";
  }
  return std::nullopt;
}

// `argument` goes in unconverted, so it must already be UTF-8.
std::string UnwritableArgumentText(std::string_view argument) {
  return "无法使用“" + std::string(argument) +
         "”：其中有系统代码页无法表示的字符，而所在磁盘也没有可代替的短文件名。"
         "请把它改名为只含中文、英文字母和数字的名称，或移到这样的文件夹中再试。\n";
}

}  // namespace hangar
