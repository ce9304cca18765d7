#include "common/file_places.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "common/run_directory.h"
#include "platform/file_io.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(FilePlacesTest, BesideTheProgramsWhenTheirFolderCanBeWrittenElseInTheUsersFolders) {
  const std::string run = Ansi("D:\\坦克管家");
  const std::string beside = run + "\\" + Ansi("配置.ini");
  const std::string config = Ansi("C:\\用户\\AppData\\Roaming\\");
  const std::string cache = "C:\\Users\\a\\AppData\\Local\\";
  struct Case {
    bool writable;
    std::string config;
    std::string cache;
    FilePlaces expected;
  } cases[] = {
      {true, config, cache, {beside, run}},
      {false, config, cache, {config + "hangar\\" + Ansi("配置.ini"), cache + "hangar"}},
      // Without a user folder there is nowhere better than beside the programs.
      {false, "", cache, {beside, cache + "hangar"}},
      {false, config, "", {config + "hangar\\" + Ansi("配置.ini"), run}},
  };
  for (const Case& c : cases) {
    const FilePlaces places = ChooseFilePlaces(run, c.writable, c.config, c.cache);
    EXPECT_EQ(places.settings_file, c.expected.settings_file) << c.writable << c.config;
    EXPECT_EQ(places.work_folder, c.expected.work_folder) << c.writable << c.cache;
  }
}

TEST(FilePlacesTest, ProgramsInAFolderThatCanBeWrittenKeepTheirFilesBesideThem) {
  const FilePlaces places = ProgramFilePlaces();
  EXPECT_EQ(places.settings_file, RunDirectory() + "\\" + Ansi("配置.ini"));
  EXPECT_EQ(places.work_folder, RunDirectory());
}

TEST(FilePlacesTest, FilesCanBeCreatedOnlyInAnExistingFolderAndTheCheckLeavesNothing) {
  testing::TempFolder temp;
  temp.WriteFile("file", "x");
  EXPECT_TRUE(CanCreateFilesIn(temp.ansi()));
  EXPECT_FALSE(CanCreateFilesIn(JoinPath(temp.ansi(), "file")));
  EXPECT_FALSE(CanCreateFilesIn(JoinPath(temp.ansi(), "missing")));
  EXPECT_EQ(ListFolder(temp.ansi()).size(), 1u);
}

}  // namespace
}  // namespace hangar
