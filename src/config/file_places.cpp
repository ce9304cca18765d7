/*
 * Chooses the settings file and the work folder from the program's own folder, whether files can
 * be created there, and the user's folders. ChooseFilePlaces and WorkFolderSettingsFile work on
 * their arguments alone; the two functions without parameters ask the system for those values and
 * pass them on.
 */
#include "config/file_places.h"

#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/run_directory.h"
#include "platform/special_folders.h"

namespace hangar {

namespace {

constexpr std::string_view kFolderName = "hangar";

std::string SettingsFileIn(std::string_view folder) {
  return std::string(folder) + "\\" + Ansi("配置.ini");
}

}  // namespace

FilePlaces ChooseFilePlaces(std::string_view run_directory, bool run_directory_writable,
                            std::string_view user_config_folder,
                            std::string_view user_cache_folder) {
  // Each place is replaced on its own below: with a cache folder but no configuration folder, only
  // the work folder moves.
  FilePlaces places{SettingsFileIn(run_directory), std::string(run_directory)};
  if (run_directory_writable) return places;
  if (!user_config_folder.empty()) {
    places.settings_file =
        SettingsFileIn(std::string(user_config_folder) + std::string(kFolderName));
  }
  if (!user_cache_folder.empty()) {
    places.work_folder = std::string(user_cache_folder) + std::string(kFolderName);
  }
  return places;
}

FilePlaces ProgramFilePlaces() {
  const std::string run_directory = RunDirectory();
  const bool writable = CanCreateFilesIn(run_directory);
  FilePlaces places =
      ChooseFilePlaces(run_directory, writable, UserConfigFolder(), UserCacheFolder());
  // A user folder may not exist yet, so both are made before a caller writes there.
  if (!writable) {
    CreateFolders(ParentFolder(places.settings_file));
    CreateFolders(places.work_folder);
  }
  return places;
}

std::string WorkFolderSettingsFile(std::string_view folder, bool folder_writable,
                                   bool settings_file_in_it, std::string_view user_config_folder,
                                   std::string_view user_cache_folder) {
  // Passing false asks for the per-user places whatever `folder` allows, to compare them with it.
  const FilePlaces per_user =
      ChooseFilePlaces(folder, false, user_config_folder, user_cache_folder);
  // Without a cache folder, per_user.work_folder is `folder` itself and the comparison would hold
  // for every folder, hence the first test.
  const bool users_work_folder = !user_cache_folder.empty() && per_user.work_folder == folder;
  if (users_work_folder && !settings_file_in_it) return per_user.settings_file;
  return ChooseFilePlaces(folder, folder_writable, user_config_folder, user_cache_folder)
      .settings_file;
}

std::string WorkFolderProgramSettingsFile() {
  const std::string folder = RunDirectory();
  return WorkFolderSettingsFile(folder, CanCreateFilesIn(folder),
                                PathExists(SettingsFileIn(folder)), UserConfigFolder(),
                                UserCacheFolder());
}

}  // namespace hangar
