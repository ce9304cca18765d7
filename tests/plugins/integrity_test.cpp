#include "plugins/integrity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "plugins/file_hashes.h"
#include "plugins/install_engine.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {

void PrintTo(const DamagedFile& file, std::ostream* out) {
  *out << (file.damage == DamagedFile::Damage::kMissing ? "missing " : "changed ") << file.file;
}

namespace {

namespace fs = std::filesystem;
using Damage = DamagedFile::Damage;

constexpr char kVersion[] = "0.9.19.0.2";

class IntegrityTest : public ::testing::Test {
 protected:
  std::string Install(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& files) const {
    const fs::path unpack = "unpack-" + name;
    testing::WriteUnpacked(root_, unpack, testing::SpecOfFiles(files));
    const InstallResult result =
        InstallPlugin({game_, kVersion, JoinPath(root_.ansi(), AnsiPath(unpack)), name, "1", "me"});
    EXPECT_TRUE(result.ok);
    return result.install_time;
  }
  std::string Mods(const std::string& file) const {
    return JoinPath(ModsFolder(game_, kVersion), file);
  }
  std::vector<RecordIntegrity> Check() const {
    return CheckInstalledFiles(game_, kVersion).value_or(std::vector<RecordIntegrity>());
  }

  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
};

TEST_F(IntegrityTest, FindsChangedAndMissingFilesOfTheRecordWhoseCopyIsThere) {
  fs::create_directories(root_.native() / "game");
  const std::string first = Install("first", {{"gui/a.txt", "a"}, {"gui/shared.txt", "first"}});
  const std::string second = Install("second", {{"gui/shared.txt", "second"}, {"gui/b.txt", "b"}});
  for (const RecordIntegrity& record : Check()) {
    EXPECT_TRUE(record.checked);
    EXPECT_TRUE(record.damaged.empty()) << record.name;
  }

  WriteFileReplacing(Mods("gui\\a.txt"), "edited");
  WriteFileReplacing(Mods("gui\\shared.txt"), "edited");
  RemoveFile(Mods("gui\\b.txt"));

  const std::vector<RecordIntegrity> checks = Check();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].install_time, first);
  // The shared file is the second plug-in's copy: only the second is blamed for it.
  EXPECT_EQ(checks[0].damaged, (std::vector<DamagedFile>{{"gui\\a.txt", Damage::kChanged}}));
  EXPECT_THAT(checks[1].damaged,
              ::testing::UnorderedElementsAre(DamagedFile{"gui\\shared.txt", Damage::kChanged},
                                              DamagedFile{"gui\\b.txt", Damage::kMissing}));
  EXPECT_EQ(DamageLines({{"gui\\b.txt", Damage::kMissing}, {"gui\\shared.txt", Damage::kChanged}}),
            Ansi("缺失：") + "gui\\b.txt\n" + Ansi("已改动：") + "gui\\shared.txt");

  // Uninstalling the second puts the first one's copy back, which is whole.
  ASSERT_EQ(UninstallPlugin(game_, kVersion, second).status, UninstallStatus::kRemoved);
  EXPECT_FALSE(PathExists(HashesPath(game_, kVersion, second)));
  ASSERT_EQ(Check().size(), 1u);
  EXPECT_EQ(Check()[0].damaged, (std::vector<DamagedFile>{{"gui\\a.txt", Damage::kChanged}}));
}

TEST_F(IntegrityTest, RecordsWithoutHashesAreNotCheckedAndAnUnreadableRegisterIsNoAnswer) {
  fs::create_directories(root_.native() / "game");
  const std::string time = Install("old", {{"gui/a.txt", "a"}});
  RemoveFile(HashesPath(game_, kVersion, time));
  RemoveFile(Mods("gui\\a.txt"));
  ASSERT_EQ(Check().size(), 1u);
  EXPECT_FALSE(Check()[0].checked);
  EXPECT_TRUE(Check()[0].damaged.empty());

  WriteFileReplacing(RegisterPath(game_, kVersion), "<broken");
  EXPECT_FALSE(CheckInstalledFiles(game_, kVersion).has_value());
}

}  // namespace
}  // namespace hangar
