// The command line of modctl: one command, its operand, and the game folder and version that
// override the settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hangar {

struct ModctlOptions {
  std::string command;  // "info", "install", "list" or "uninstall"
  std::string operand;  // ANSI: the package path or the InstallTime; empty for "list"
  std::optional<std::string> game_directory;  // ANSI, from --game
  std::optional<std::string> game_version;    // ANSI, from --version
};

// `arguments` are the terminal's UTF-8 texts after the program's name. Nothing when they do
// not form one command with its operand.
std::optional<ModctlOptions> ParseModctlArguments(const std::vector<std::string>& arguments);

// UTF-8, for the terminal.
extern const char kModctlUsage[];

}  // namespace hangar
