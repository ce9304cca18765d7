/*
 * Works out which files an install would replace and whose they are, then words the question for
 * the player. The package's file list is the starting point: names that a later record covers drop
 * out, then names with no file in the game, and the rest are looked up in a map from file to owner
 * built from the register. Nothing is changed on disk. The result is a snapshot, as the register
 * is read without its lock.
 */
#include "plugins/overwrites.h"

#include <cstddef>
#include <optional>

#include "formats/package_info.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/file_name_set.h"
#include "plugins/game_layout.h"
#include "plugins/package_copy.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

// The record a file is credited to; both fields are copied out, so they outlive the XML document.
struct Owner {
  std::string name;
  std::string install_time;
};

// Later records win: the file holds what the last of them copied.
FileNameMap<Owner> FileOwners(const std::string& register_path) {
  FileNameMap<Owner> owners;
  XmlDocument document;
  if (!PathExists(register_path) || !document.Load(register_path)) return owners;
  // A register without the root element counts as holding no records, so every file then goes
  // without an owner.
  const int count = document.ChildCount(kRegisterRoot).value_or(0);
  // Record positions start at 1, hence the inclusive upper bound.
  for (int i = 1; i <= count; ++i) {
    const Owner owner{document.GetText(RecordPath(i) + "/Name").value_or(""),
                      document.GetAttribute(RecordPath(i), "InstallTime").value_or("")};
    for (std::string& file : RecordFiles(document, i)) owners[std::move(file)] = owner;
  }
  return owners;
}

// A box taller than the screen would hide its own buttons.
constexpr std::size_t kOverwriteLinesAtMost = 16;

// Both fields must be empty for a file to count as nobody's: a record that has lost its name but
// kept its InstallTime is still shown as a plug-in.
std::string OverwriteLine(const Overwrite& overwrite) {
  if (overwrite.owner_name.empty() && overwrite.owner_install_time.empty()) {
    return overwrite.file + Ansi("（游戏自带或手动放入的文件）");
  }
  return overwrite.file + Ansi("（插件：") + overwrite.owner_name + Ansi("，安装时间 ") +
         overwrite.owner_install_time + Ansi("）");
}

// The files that will lie under a later record's copy, which the install does not overwrite.
FileNameMap<std::string> CoveredFiles(const InstallRequest& request, const GameLayout& layout) {
  // Without a before_install_time no later record is named, so nothing is held to be covered. A
  // time that the register does not hold ends the same way below.
  if (request.before_install_time.empty()) return {};
  XmlDocument document;
  if (!PathExists(layout.RegisterPath()) || !document.Load(layout.RegisterPath())) return {};
  const std::optional<int> position = FindRecordPosition(document, request.before_install_time);
  return position ? FirstLaterListings(document, *position) : FileNameMap<std::string>();
}

}  // namespace

std::vector<Overwrite> FindOverwrites(const InstallRequest& request) {
  const std::optional<GameLayout> layout =
      GameLayout::Of(request.game_directory, request.game_version);
  if (!layout) return {};
  const PackageCopy copy =
      ListPackageCopy(FindEntryIgnoringCase(request.unpack_folder, kPackageFilesFolder));
  std::vector<Overwrite> overwrites;
  // Filled when the first existing file turns up and kept for the rest, so the owners are read at
  // most once, and not at all when nothing would be overwritten.
  std::optional<FileNameMap<Owner>> owners;
  const FileNameMap<std::string> covered = CoveredFiles(request, *layout);
  for (const std::string& file : copy.files) {
    if (covered.contains(file)) continue;
    // A name that leads out of the game is refused by the install itself.
    if (!layout->ExistingModsFile(file)) continue;
    if (!owners) owners = FileOwners(layout->RegisterPath());
    Overwrite& overwrite = overwrites.emplace_back();
    overwrite.file = file;
    // An entry with no owner found keeps its two owner fields empty, which OverwriteLine takes as
    // the sign of a file outside the register.
    if (const auto owner = owners->find(file); owner != owners->end()) {
      overwrite.owner_name = owner->second.name;
      overwrite.owner_install_time = owner->second.install_time;
    }
  }
  return overwrites;
}

std::string OverwriteQuestionText(const std::vector<Overwrite>& overwrites) {
  // The closing line takes one of the 16 places: 16 files are all listed, while 17 give 15 lines
  // and a last one speaking of 2 more. So that line never stands for a single file.
  const std::size_t listed =
      overwrites.size() <= kOverwriteLinesAtMost ? overwrites.size() : kOverwriteLinesAtMost - 1;
  std::string text = Ansi("以下文件将被覆盖：");
  for (std::size_t i = 0; i < listed; ++i) text += "\n" + OverwriteLine(overwrites[i]);
  if (listed < overwrites.size()) {
    text +=
        "\n" + Ansi("……以及另外 ") + std::to_string(overwrites.size() - listed) + Ansi(" 个文件");
  }
  return text;
}

}  // namespace hangar
