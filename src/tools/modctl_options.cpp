/*
 * Turns the argument list into ModctlOptions, or into nothing when the line does not fit the usage
 * text. ParseModctlArguments first parts options from words, then takes the first word as the
 * command and checks the number of the others against the two operand tables. The command handlers
 * rely on those counts and index their operands unchecked, so a change to a table must go with its
 * handler.
 */
#include "tools/modctl_options.h"

#include <charconv>
#include <cstddef>
#include <string_view>

namespace hangar {

const char kModctlUsage[] =
    "用法：modctl [--game 游戏目录] [--version 游戏版本] 命令\n"
    "      modctl --help           显示本说明和所用的配置文件\n"
    "      modctl --version        显示 modctl 的版本\n"
    "  info 插件包             显示插件包的信息和文件列表\n"
    "  install [--no-overwrite] 插件包\n"
    "                          列出将被覆盖的文件，安装插件包并显示其 InstallTime；\n"
    "                          加 --no-overwrite：有文件将被覆盖时不安装\n"
    "  list                    列出已安装的插件\n"
    "  uninstall InstallTime   卸载该插件（已停用的插件连同保留的插件包一并删除）\n"
    "  disable InstallTime     停用该插件：移走其文件，保留插件包以便再次启用\n"
    "  enable [--no-overwrite] InstallTime\n"
    "                          用保留的插件包重新启用已停用的插件\n"
    "  set list                列出插件组合及其插件\n"
    "  set save 名称           把当前启用的插件保存为插件组合（同名则替换）\n"
    "  set use [--no-overwrite] 名称\n"
    "                          切换到插件组合：停用不在其中的插件，按顺序启用其中的插件\n"
    "  set delete 名称         删除插件组合（插件本身不变）\n"
    "  set export 名称 文件    把插件组合连同插件包导出到一个文件（.zeltset）\n"
    "  set import [--no-overwrite] 文件\n"
    "                          安装插件组合文件中的插件，并以其名称保存该组合\n"
    "  verify [InstallTime]    检查已安装插件（或其中一个）的文件是否缺失或被改动\n"
    "  migrate --from 旧版本 --to 新版本\n"
    "                          把旧游戏版本的插件连同文件迁移到新版本\n"
    "  download [--connections N] [--retry-wait 毫秒] [--tries N] [--max-size 字节数] 网址 文件\n"
    "                          用 N 个连接（默认 5）下载到文件；连接失败后等待（默认 5000 毫秒）\n"
    "                          再试，每个连接最多尝试 N 次（至少 1，默认 1000）；文件超过大小\n"
    "                          上限（默认 4294967296 字节，即 4 GB）时下载失败\n";

namespace {

// Both bounds are inclusive and leave out the command word itself.
struct OperandCount {
  std::size_t least;
  std::size_t most;
};

// How many operands each command takes.
std::optional<OperandCount> OperandsOf(std::string_view command) {
  if (command == "info" || command == "install" || command == "uninstall" || command == "disable" ||
      command == "enable") {
    return {{1, 1}};
  }
  if (command == "list" || command == "migrate") return {{0, 0}};
  if (command == "verify") return {{0, 1}};
  if (command == "download") return {{2, 2}};
  // The range runs from `set list`, whose one operand is the sub-command, to `set export` with a
  // name and a file. The exact count is tested later with SetOperandsOf.
  if (command == "set") return {{1, 3}};
  return std::nullopt;
}

// How many operands each sub-command of "set" takes after its own word.
std::optional<std::size_t> SetOperandsOf(std::string_view sub_command) {
  if (sub_command == "list") return 0;
  if (sub_command == "save" || sub_command == "use" || sub_command == "delete" ||
      sub_command == "import") {
    return 1;
  }
  if (sub_command == "export") return 2;
  return std::nullopt;
}

// The whole text has to be a number: "12x" stops early and fails the end test, while empty text
// and a value too large for the type set the error. "-1" does parse for a signed type and is then
// refused by `lowest`.
template <typename Number>
std::optional<Number> ParseCount(std::string_view text, Number lowest) {
  Number number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < lowest) {
    return std::nullopt;
  }
  return number;
}

// Stores the value of one option; false for an unknown option or a bad value.
bool TakeOption(std::string_view name, const std::string& value, ModctlOptions& options) {
  if (name == "--game") {
    options.game_directory = value;
  } else if (name == "--version") {
    options.game_version = value;
  } else if (name == "--from") {
    options.migrate_from = value;
  } else if (name == "--to") {
    options.migrate_to = value;
  } else if (name == "--connections") {
    options.connections = ParseCount(value, 1);
    return options.connections.has_value();
  } else if (name == "--retry-wait") {
    options.retry_wait_ms = ParseCount(value, 0);
    return options.retry_wait_ms.has_value();
  } else if (name == "--tries") {
    // The first try of a connection is one of them: the rest are retries.
    const std::optional<int> tries = ParseCount(value, 1);
    // --tries 1 stores 0 retries. A bad value leaves `retries` unset, and the false below ends the
    // parsing.
    if (tries) options.retries = *tries - 1;
    return tries.has_value();
  } else if (name == "--max-size") {
    options.max_size = ParseCount<std::int64_t>(value, 1);
    return options.max_size.has_value();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<ModctlOptions> ParseModctlArguments(const std::vector<std::string>& arguments) {
  ModctlOptions options;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Options may stand before, between or after the words, as words are gathered separately in
    // their own order.
    if (!argument.starts_with("--")) {
      words.push_back(argument);
      continue;
    }
    if (argument == "--no-overwrite") {
      options.no_overwrite = true;
      continue;
    }
    // The next argument is taken as the value whatever it looks like, even when it begins with
    // "--". An option at the end of the line has no value and is refused.
    if (i + 1 == arguments.size() || !TakeOption(argument, arguments[i + 1], options)) {
      return std::nullopt;
    }
    // Skips the value just used, which would otherwise be read again as a word or an option.
    ++i;
  }
  if (words.empty()) return std::nullopt;
  options.command = words[0];
  const std::optional<OperandCount> operands = OperandsOf(options.command);
  // The added 1 is the command word: `verify` allows 0 to 1 operands, so 1 to 2 words pass.
  if (!operands || words.size() < operands->least + 1 || words.size() > operands->most + 1) {
    return std::nullopt;
  }
  options.operands.assign(words.begin() + 1, words.end());
  // The 2 stands for "set" and the sub-command: `set export` with a name and a file is 4 words,
  // leaving 2. An unknown sub-command gives nothing, which compares unequal to any count and is
  // refused. The range test above ensures that operands[0] exists.
  if (options.command == "set" && SetOperandsOf(options.operands[0]) != words.size() - 2) {
    return std::nullopt;
  }
  const bool migrate = options.command == "migrate";
  if (migrate != (options.migrate_from.has_value() && options.migrate_to.has_value())) {
    return std::nullopt;
  }
  return options;
}

}  // namespace hangar
