// The files of the game that an install would overwrite, for the user to see before it does.
#pragma once

#include <string>
#include <vector>

#include "plugins/install_engine.h"

namespace hangar {

struct Overwrite {
  std::string file;  // relative to res_mods\<version>, ANSI
  // The installed plug-in whose file it is now: the last record that lists it, in whatever
  // letter case. Both empty for a file that no record lists: the game's own or one put there by
  // hand.
  std::string owner_name;
  std::string owner_install_time;

  friend bool operator==(const Overwrite&, const Overwrite&) = default;
};

// The package's files (as the install copies them) that already exist in res_mods\<version>, in
// the order they would be copied. The register is read without waiting for its lock: this is
// what the user is asked about before the install begins. An unreadable register names no
// owners.
std::vector<Overwrite> FindOverwrites(const InstallRequest& request);

// ANSI: the question put to the player before the files are overwritten, one line a file with
// whose it is, shortened to fit a screen.
std::string OverwriteQuestionText(const std::vector<Overwrite>& overwrites);

}  // namespace hangar
