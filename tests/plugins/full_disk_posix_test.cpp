// Installs and moves on a disk that fills up: the player is told the disk is full, and nothing
// is left half-done. The disk is a small file system mounted for the test, which needs root.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "plugins/install_engine.h"
#include "plugins/version_migration.h"
#include "support/file_tree.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

constexpr char kOld[] = "1.0";
constexpr char kNew[] = "2.0";

// A game folder on a file system of `size` bytes of its own.
class GameOnSmallDisk {
 public:
  explicit GameOnSmallDisk(const std::string& size) {
    fs::create_directories(Game());
    const std::string options = "size=" + size;
    mounted_ = mount("tmpfs", Game().c_str(), "tmpfs", 0, options.c_str()) == 0;
    fs::create_directories(Game() / "res_mods" / kOld);
  }
  ~GameOnSmallDisk() {
    if (mounted_) umount2(Game().c_str(), MNT_DETACH);
  }
  GameOnSmallDisk(const GameOnSmallDisk&) = delete;
  GameOnSmallDisk& operator=(const GameOnSmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  fs::path Game() const { return root_.native() / "game"; }
  // Files only: the new version's folders, made before a move, stay empty as the game makes them.
  testing::FileTree Files() const { return testing::ReadFileTree(Game(), false); }

  // A package of one file of `bytes`, unpacked outside the small disk.
  InstallResult Install(const std::string& name, std::size_t bytes) const {
    const fs::path unpack = "unpack-" + name;
    testing::WriteUnpacked(root_, unpack,
                           testing::SpecOfFiles({{name + "/big.bin", std::string(bytes, 'x')}}));
    return InstallPlugin(
        {AnsiPath(Game()), kOld, AnsiPath(root_.native() / unpack), name, "1", "me"});
  }

 private:
  testing::TempFolder root_;
  bool mounted_ = false;
};

// One problem, and its cause a full disk.
template <typename Problem>
bool NamesAFullDisk(const std::vector<Problem>& problems) {
  return problems.size() == 1 && problems[0].cause == WriteFailure::kDiskFull;
}

TEST(FullDiskTest, AnInstallThatDoesNotFitSaysTheDiskIsFullAndChangesNothing) {
  const GameOnSmallDisk disk("1m");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const testing::FileTree before = disk.Files();

  const InstallResult result = disk.Install("A", 2 << 20);

  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(NamesAFullDisk(result.problems))
      << (result.problems.empty() ? "" : InstallProblemText(result.problems[0]));
  EXPECT_TRUE(disk.Files() == before);
}

TEST(FullDiskTest, AMoveThatDoesNotFitSaysTheDiskIsFullAndChangesNothing) {
  const GameOnSmallDisk disk("2m");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  ASSERT_TRUE(disk.Install("A", 1200 << 10).ok);
  const testing::FileTree before = disk.Files();

  const MigrationResult result = MigratePlugins(AnsiPath(disk.Game()), kOld, kNew);

  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(NamesAFullDisk(result.problems))
      << (result.problems.empty() ? "" : MigrationProblemText(result.problems[0]));
  EXPECT_TRUE(disk.Files() == before);
}

}  // namespace
}  // namespace hangar
