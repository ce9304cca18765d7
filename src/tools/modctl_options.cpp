#include "tools/modctl_options.h"

#include <cstddef>
#include <string_view>

#include "common/ansi_text.h"

namespace hangar {

const char kModctlUsage[] =
    "用法：modctl [--game 游戏目录] [--version 游戏版本] 命令\n"
    "  info 插件包             显示插件包的信息和文件列表\n"
    "  install 插件包          安装插件包并显示其 InstallTime\n"
    "  list                    列出已安装的插件\n"
    "  uninstall InstallTime   卸载该插件\n";

namespace {

// How many operands each command takes.
std::optional<std::size_t> OperandCount(std::string_view command) {
  if (command == "info" || command == "install" || command == "uninstall") return 1;
  if (command == "list") return 0;
  return std::nullopt;
}

}  // namespace

std::optional<ModctlOptions> ParseModctlArguments(const std::vector<std::string>& arguments) {
  ModctlOptions options;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument != "--game" && argument != "--version") {
      if (argument.starts_with("--")) return std::nullopt;
      words.push_back(Utf8ToAnsi(argument));
      continue;
    }
    if (i + 1 == arguments.size()) return std::nullopt;
    auto& target = argument == "--game" ? options.game_directory : options.game_version;
    target = Utf8ToAnsi(arguments[++i]);
  }
  if (words.empty()) return std::nullopt;
  options.command = words[0];
  const std::optional<std::size_t> operands = OperandCount(options.command);
  if (!operands || words.size() != *operands + 1) return std::nullopt;
  if (*operands == 1) options.operand = words[1];
  return options;
}

}  // namespace hangar
