#include "config/file_places.h"

#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/run_directory.h"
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

// The optimiser runs from the work folder that the programs chose and reads the settings file
// they chose, wherever they run from.
TEST(FilePlacesTest, AProgramInTheWorkFolderFindsTheSettingsOfTheProgramsThatPutItThere) {
  const std::string config = Ansi("C:\\用户\\AppData\\Roaming\\");
  const std::string cache = "C:\\Users\\a\\AppData\\Local\\";
  struct Case {
    std::string run;
    bool writable;
    std::string cache;
  } cases[] = {
      {Ansi("D:\\坦克管家"), true, cache},
      {Ansi("D:\\坦克管家"), false, cache},
      {Ansi("D:\\坦克管家"), false, ""},
      // Programs kept in a folder of the name that the user's work folder has.
      {cache + "hangar", true, cache},
  };
  for (const Case& c : cases) {
    const FilePlaces programs = ChooseFilePlaces(c.run, c.writable, config, c.cache);
    const bool in_run = programs.work_folder == c.run;
    const bool settings_in_it =
        programs.settings_file == programs.work_folder + "\\" + Ansi("配置.ini");
    EXPECT_EQ(WorkFolderSettingsFile(programs.work_folder, !in_run || c.writable, settings_in_it,
                                     config, c.cache),
              programs.settings_file)
        << c.run << c.writable << c.cache;
  }
  // Until the programs of that last case have written a settings file, their tool reads the
  // user's, where none of theirs is stored either.
  EXPECT_EQ(WorkFolderSettingsFile(cache + "hangar", true, false, config, cache),
            config + "hangar\\" + Ansi("配置.ini"));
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
