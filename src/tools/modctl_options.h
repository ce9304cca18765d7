// The command line of modctl: one command, its operands, the game folder and version that
// override the settings, whether an install may overwrite files, and the download's parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hangar {

struct ModctlOptions {
  // "info", "install", "list", "uninstall", "disable", "enable", "set", "verify", "migrate" or
  // "download"
  std::string command;
  // ANSI: the package path, the InstallTime, URL and FILE; for "set" its sub-command, then the
  // set's name or file
  std::vector<std::string> operands;
  std::optional<std::string> game_directory;  // ANSI, from --game
  std::optional<std::string> game_version;    // ANSI, from --version
  std::optional<int> connections;             // from --connections
  std::optional<int> retry_wait_ms;           // from --retry-wait
  std::optional<int> retries;                 // from --tries
  std::optional<std::int64_t> max_size;       // from --max-size, in bytes
  bool no_overwrite = false;                  // --no-overwrite: install refuses to overwrite files
  std::optional<std::string> migrate_from;    // ANSI, from --from
  std::optional<std::string> migrate_to;      // ANSI, from --to
};

// `arguments` are the ANSI texts after the program's name (ProgramArguments). Nothing when they
// do not form one command with its operands.
std::optional<ModctlOptions> ParseModctlArguments(const std::vector<std::string>& arguments);

// UTF-8, for the terminal.
extern const char kModctlUsage[];

}  // namespace hangar
