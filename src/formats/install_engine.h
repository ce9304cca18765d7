// Installing an unpacked package: its Files tree into the game, its picture beside the
// register, and one record appended to the register.
#pragma once

#include <string>
#include <vector>

namespace hangar {

struct InstallRequest {
  std::string game_directory;  // all ANSI
  std::string game_version;
  std::string unpack_folder;
  std::string name;  // the three texts the installer shows
  std::string version;
  std::string author;
};

struct InstallResult {
  bool ok = false;
  std::string install_time;
  std::vector<std::string> problems;  // Chinese (UTF-8), one per failure, for the user
};

InstallResult InstallPlugin(const InstallRequest& request);

// The kept picture's file name: the name with "\", "/" and ":" turned into "_", then ".jpg".
std::string PictureFileName(const std::string& plugin_name);

}  // namespace hangar
