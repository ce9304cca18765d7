// Temporary XDG folders for tests of the freedesktop association: for the life of the object HOME,
// XDG_DATA_HOME and XDG_CONFIG_HOME point into a fresh folder and no desktop session is known
// beyond the one given, so that nothing of the real user's is read or written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace hangar::testing {

class XdgSandbox {
 public:
  // `desktop` becomes XDG_CURRENT_DESKTOP ("GNOME"); nothing leaves it unset.
  explicit XdgSandbox(const std::optional<std::string>& desktop = std::nullopt);

  const TempFolder& Folder() const { return folder_; }
  std::filesystem::path DataHome() const { return folder_.native() / "data"; }
  std::filesystem::path ConfigHome() const { return folder_.native() / "config"; }

 private:
  TempFolder folder_;
  ScopedEnvironment environment_;
};

// Runs the program (searched on PATH) with the arguments and returns what it wrote to its standard
// output once that is closed by it and by every program it started; nothing when it could not be
// started or did not exit with 0.
std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments);

// xdg-mime's answer without its line end; "" when it gave none.
std::string XdgMime(const std::vector<std::string>& arguments);

}  // namespace hangar::testing
