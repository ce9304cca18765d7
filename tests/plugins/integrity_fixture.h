// A game folder for the integrity tests: plug-ins installed from files given as text, and the
// check of the installed files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/path_text.h"
#include "platform/native_path.h"
#include "plugins/install_engine.h"
#include "plugins/integrity.h"
#include "support/game_layout_of.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar::testing {

// The constructor does not create the game folder. A test has to make root_/game before its first
// Install, because InstallPlugin refuses a missing game folder.
class IntegrityFixture : public ::testing::Test {
 public:
  static constexpr auto& kVersion = kTestGameVersion;

 protected:
  std::string Install(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& files) const {
    // One unpack folder per name, so that a later package does not also carry the files of an
    // earlier one.
    const std::filesystem::path unpack = "unpack-" + name;
    WriteUnpacked(root_, unpack, SpecOfFiles(files));
    const InstallResult result =
        InstallPlugin({game_, kVersion, JoinPath(root_.ansi(), AnsiPath(unpack)), name, "1", "me"});
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(result.ok);
    return result.install_time;
  }
  std::string Mods(const std::string& file) const {
    return JoinPath(LayoutOf(game_, kVersion).ModsFolder(), file);
  }
  // Drops the status, so an unreadable register is not told apart here.
  std::vector<RecordIntegrity> Check() const {
    return CheckInstalledFiles(LayoutOf(game_, kVersion)).checks;
  }

  TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
};

}  // namespace hangar::testing
