// Installing an unpacked package: its Files tree into the game, its picture beside the
// register, and one record appended to the register.
#pragma once

#include <string>
#include <vector>

#include "plugins/file_name_set.h"
#include "plugins/install_problem.h"
#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"

namespace hangar {

class Settings;
class XmlDocument;

struct InstallRequest {
  std::string game_directory;  // all ANSI
  std::string game_version;
  std::string unpack_folder;
  std::string name;  // the three texts the installer shows
  std::string version;
  std::string author;
  // The package file, kept in res_zelt\<version>\packages under the record's InstallTime before
  // the install changes anything else; empty keeps none (a plug-in switched on again has its
  // package kept already).
  std::string package_path{};
  // The InstallTime to give the record when it is free; empty, or taken, draws one.
  std::string install_time{};
  // The record goes in just before this one's, its files under the copies of the records from
  // there on, as if it had been installed before them; empty, or no such record, appends it.
  std::string before_install_time{};
};

struct InstallResult {
  // True when every file was copied and the record saved, even if the picture was left out.
  bool ok = false;
  std::string install_time;  // ANSI: the new record's, once the register holding it is saved
  // One per failure, and one for a picture that was left out.
  std::vector<InstallProblem> problems;
};

// Refuses before copying anything when the game folder is missing, the version is not one plain
// folder name (IsPlainFolderName), the register exists but cannot be read, or another program
// keeps the register past `wait`, so that no files land outside the game or in it without a
// record. Under the register's lock it first settles a change that another program left
// half-done, then saves every file it will overwrite under res_zelt\<version>\backup\<InstallTime>,
// copies each file through a temporary file and a rename, and appends and saves the record. The
// first failure undoes everything (the overwritten files come back, the new ones go, the register
// stays as it was) and is the one entry of `problems`, followed by kUnfinishedUndo when a file
// could not be put back; a journal lets the next program undo an
// install that was stopped half-way. A package picture that cannot be kept is no failure: the
// plug-in works without it, so it is installed with a record that names no picture. The
// package's layout names are found whatever their letter case.
InstallResult InstallPlugin(const InstallRequest& request, const LockWait& wait = {},
                            PluginFiles& files = SystemPluginFiles());

// For each file that a record at `position` (from 1) or after it lists, the InstallTime of the
// first such record: the one whose copy an install put before it lies under.
FileNameMap<std::string> FirstLaterListings(const XmlDocument& document, int position);

// The kept picture's file name: the name with "\", "/" and ":" turned into "_", then ".jpg".
std::string PictureFileName(const std::string& plugin_name);

// The version the installer installs for: "设置"/"游戏版本" when it is one plain folder name, as
// the manager's fetch stores it, else "0.9.19.0.2".
std::string InstallerGameVersion(const Settings& settings);

}  // namespace hangar
