/*
 * Carries a plug-in set out to one archive and back in. An export finds the kept package of each
 * plug-in in the set and packs them behind a list that gives their order. An import goes in two
 * stages: it unpacks and checks the archive, its list, the set's name and every package, and only
 * then installs them one by one and saves the set. From the first install on, a failure goes
 * through SetInstall::Undo. The reason for a stop ends up in a SetArchiveResult, which
 * SetArchiveProblemText turns into the player's message.
 */
#include "plugins/set_archive.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "formats/package_info.h"
#include "formats/xml_document.h"
#include "formats/zip_packer.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/disabled_list.h"
#include "plugins/kept_packages.h"
#include "plugins/overwrites.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"
#include "plugins/unpack_folder.h"
#include "plugins/unpacked_package.h"

namespace hangar {

namespace {

SetArchiveResult Status(SetArchiveStatus status) {
  SetArchiveResult result;
  result.status = status;
  return result;
}

// Children are addressed by position from 1: EntryPath(2) gives "zeltSet/@2".
std::string EntryPath(int position) {
  return std::string(kSetArchiveRoot) + "/@" + std::to_string(position);
}

// The kept package of the set's plug-in, on or off; empty when it has none.
std::string KeptPackageOfEntry(const GameLayout& layout, const SetEntry& plugin) {
  for (const PluginRecord& record : ReadRegisterRecords(layout.RegisterPath())) {
    // Time and name must both agree, so another plug-in that was given the same InstallTime is
    // passed over. A record that matches settles the answer, even when it has no kept package.
    if (SetEntry{record.install_time, record.name} == plugin) {
      return KeptPackageOf(layout, plugin.install_time);
    }
  }
  for (const DisabledPlugin& listing : DisabledPlugins(layout)) {
    if (SetEntry{listing.install_time, listing.name} == plugin) return listing.package;
  }
  return "";
}

std::string ListBytes(const std::string& name, const std::vector<PackedFile>& packages) {
  XmlDocument document;
  document.Create(kSetArchiveRoot);
  document.SetAttribute(kSetArchiveRoot, "Name", name);
  int position = 0;
  for (const PackedFile& package : packages) {
    document.AddChild(kSetArchiveRoot, "Plugin", "");
    document.SetAttribute(EntryPath(++position), "Package", package.entry_name);
  }
  return document.ToBytes().value_or("");
}

// The set's name and its packages' names as the archive's list gives them; nothing when a name
// could lead out of the folder, names no file there, or comes twice.
struct ArchiveList {
  std::string name;
  std::vector<std::string> packages;
};

std::optional<ArchiveList> ReadArchiveList(const std::string& folder) {
  XmlDocument document;
  const std::string path = folder + "\\" + std::string(kSetArchiveList);
  if (IsFolder(path) || !document.Load(path)) return std::nullopt;
  const std::optional<int> count = document.ChildCount(kSetArchiveRoot);
  ArchiveList list{.name = document.GetAttribute(kSetArchiveRoot, "Name").value_or(""),
                   .packages = {}};
  if (!count || list.name.empty()) return std::nullopt;
  for (int i = 1; i <= *count; ++i) {
    const std::string package = document.GetAttribute(EntryPath(i), "Package").value_or("");
    const std::string file = folder + "\\" + package;
    // The name is judged before the disk is asked, so a name that could lead out of the folder is
    // not looked up. One bad entry refuses the whole list rather than leaving a gap in the set.
    if (!IsKeptPackageName(package) || !PathExists(file) || IsFolder(file) ||
        std::find(list.packages.begin(), list.packages.end(), package) != list.packages.end()) {
      return std::nullopt;
    }
    list.packages.push_back(package);
  }
  return list;
}

// Installs the unpacked packages in turn, and uninstalls them again when one fails.
class SetInstall {
 public:
  SetInstall(const GameLayout& layout, const OverwriteQuestion& may_overwrite, const LockWait& wait,
             PluginFiles& files)
      : layout_(layout), may_overwrite_(AskedOnce(may_overwrite)), wait_(wait), files_(files) {}

  // False, with `result` saying why, when a package could not be installed.
  bool Install(const std::string& package_path, const std::string& package,
               const UnpackedPackage& unpacked, SetArchiveResult& result) {
    const PackageInfo info = ReadPackageInfo(
        ReadWholeFile(FindEntryIgnoringCase(unpacked.folder(), kPackageInfoFile)).value_or(""));
    // `package_path` is the packed file itself, still in the archive's folder: the install keeps
    // it, and without a kept package the plug-in could be neither switched off nor exported again.
    const InstallRequest request{.game_directory = layout_.directory(),
                                 .game_version = layout_.version(),
                                 .unpack_folder = unpacked.folder(),
                                 .name = info.name,
                                 .version = info.version,
                                 .author = info.author,
                                 .package_path = package_path};
    result.package = package;
    // Looked for when this package's turn comes, with the earlier ones already installed. If
    // packages 2 and 3 of three overwrite files, the player is asked at 2; a yes covers 3, a no
    // ends the import there and leaves package 1 to Undo.
    const std::vector<Overwrite> overwrites = FindOverwrites(request);
    if (!overwrites.empty() && !may_overwrite_(overwrites)) {
      result.status = SetArchiveStatus::kOverwriteRefused;
      return false;
    }
    result.install = InstallPlugin(request, wait_, files_);
    if (!result.install.ok) {
      result.status = SetArchiveStatus::kInstallFailed;
      return false;
    }
    // The InstallTime is the one just given here, not one from the archive, whose list carries
    // none. With the name it makes the entry by which the set finds this plug-in.
    installed_.push_back({result.install.install_time, info.name});
    return true;
  }

  const std::vector<SetEntry>& installed() const { return installed_; }

  // The latest first, as an uninstall leaves the game as if the others had been installed alone.
  void Undo(SetArchiveResult& result) {
    // Counted before anything is removed, as the message needs to know that there was something to
    // undo. A failed uninstall does not stop the loop: with three installed and the second
    // refusing to go, the first is still tried, `installed` stays 3 and `left_installed` holds one
    // time.
    result.installed = static_cast<int>(installed_.size());
    for (auto plugin = installed_.rbegin(); plugin != installed_.rend(); ++plugin) {
      if (UninstallPlugin(layout_, plugin->install_time, wait_, files_).status !=
          UninstallStatus::kRemoved) {
        result.left_installed.push_back(plugin->install_time);
      }
    }
  }

 private:
  const GameLayout& layout_;
  const OverwriteQuestion may_overwrite_;
  const LockWait& wait_;
  PluginFiles& files_;
  std::vector<SetEntry> installed_;
};

// The set of that name; nothing, with `result` saying why, when there is none.
std::optional<PluginSet> SetNamed(const GameLayout& layout, std::string_view name,
                                  SetArchiveResult& result) {
  const std::optional<std::vector<PluginSet>> sets = ListPluginSets(layout);
  if (sets) {
    for (const PluginSet& set : *sets) {
      if (set.name == name) return set;
    }
  }
  result.status = SetArchiveStatus::kSetFailed;
  result.set.status = sets ? SetStatus::kNotFound : SetStatus::kListUnreadable;
  return std::nullopt;
}

// Also true when the list cannot be read, since the import has to stop then all the same; `result`
// tells the two apart.
bool NameTaken(const GameLayout& layout, const std::string& name, SetArchiveResult& result) {
  const std::optional<std::vector<PluginSet>> sets = ListPluginSets(layout);
  if (sets && std::none_of(sets->begin(), sets->end(),
                           [&](const PluginSet& set) { return set.name == name; })) {
    return false;
  }
  result.status = SetArchiveStatus::kSetFailed;
  result.set.status = sets ? SetStatus::kNameTaken : SetStatus::kListUnreadable;
  return true;
}

}  // namespace

SetArchiveResult ExportPluginSet(const GameLayout& layout, std::string_view name,
                                 std::string_view archive_path) {
  SetArchiveResult result;
  const std::optional<PluginSet> set = SetNamed(layout, name, result);
  if (!set) return result;
  std::vector<PackedFile> packages;
  for (const SetEntry& plugin : set->plugins) {
    const std::string package = KeptPackageOfEntry(layout, plugin);
    const std::optional<std::string> path = layout.KeptPackage(package);
    // A plug-in without a usable package ends the export here, before PackFiles has touched
    // `archive_path`.
    if (package.empty() || !path || !PathExists(*path) || IsFolder(*path)) {
      result.status = SetArchiveStatus::kNoPackage;
      result.plugin = plugin;
      return result;
    }
    packages.push_back({.entry_name = package, .path = *path});
  }
  // Made before the list's own entry goes in, or set.xml would name itself as a package.
  const std::string list = ListBytes(set->name, packages);
  packages.insert(packages.begin(),
                  {.entry_name = std::string(kSetArchiveList), .path = "", .bytes = list});
  if (!PackFiles(archive_path, packages)) result.status = SetArchiveStatus::kNotWritten;
  return result;
}

SetArchiveResult ImportPluginSet(const GameLayout& layout, std::string_view archive_path,
                                 const OverwriteQuestion& may_overwrite, std::string_view temp_root,
                                 const LockWait& wait, PluginFiles& files) {
  SetArchiveResult result;
  // Must live to the end: the installs below take their packages from its folder.
  const UnpackedPackage archive(archive_path, temp_root);
  if (!archive.report().Unpacked()) {
    result.status = SetArchiveStatus::kNotUnpacked;
    result.unpack = archive.report();
    return result;
  }
  const std::optional<ArchiveList> list = ReadArchiveList(archive.folder());
  if (!list) return Status(SetArchiveStatus::kBadList);
  result.set_name = list->name;
  // Asked before the packages are unpacked and installed, so a taken name costs no undoing.
  if (NameTaken(layout, list->name, result)) return result;
  // All are unpacked before the first install, so a damaged last package changes nothing. Held by
  // pointer, so the vector can grow without moving an UnpackedPackage.
  std::vector<std::unique_ptr<UnpackedPackage>> unpacked;
  for (const std::string& package : list->packages) {
    unpacked.push_back(
        std::make_unique<UnpackedPackage>(archive.folder() + "\\" + package, temp_root));
    if (!unpacked.back()->report().Unpacked()) {
      result.status = SetArchiveStatus::kPackageNotUnpacked;
      result.package = package;
      result.unpack = unpacked.back()->report();
      return result;
    }
  }
  SetInstall install(layout, may_overwrite, wait, files);
  for (std::size_t i = 0; i < list->packages.size(); ++i) {
    const std::string& package = list->packages[i];
    if (!install.Install(archive.folder() + "\\" + package, package, *unpacked[i], result)) {
      install.Undo(result);
      return result;
    }
  }
  // Saved last, as the set needs the InstallTimes that the installs gave. Saving can still fail
  // after the early look at the name, and then Undo takes the installs back.
  result.set = StorePluginSet(layout, {list->name, install.installed()}, false, wait, files);
  if (result.set.status != SetStatus::kDone) {
    result.status = SetArchiveStatus::kSetFailed;
    install.Undo(result);
    return result;
  }
  result.installed = static_cast<int>(install.installed().size());
  return result;
}

std::string SetArchiveProblemText(const SetArchiveResult& result, const GameLayout& layout,
                                  std::string_view name_or_file) {
  std::string text;
  // Cases that return at once can only arise before anything was installed; those that break may
  // follow installs, and get the outcome of Undo added below.
  switch (result.status) {
    case SetArchiveStatus::kDone:
      return "";
    case SetArchiveStatus::kSetFailed:
      // An import has filled `set_name`, and `name_or_file` is then the archive; for an export it
      // is empty and `name_or_file` is the set's name.
      text = SetProblemText(result.set, layout,
                            result.set_name.empty() ? name_or_file : result.set_name);
      break;
    case SetArchiveStatus::kNoPackage:
      return "无法导出：插件 " + SetEntryText(result.plugin) +
             " 已卸载或没有保留的插件包；请重新安装后再保存该插件组合";
    case SetArchiveStatus::kNotWritten:
      return "无法写入文件：" + AnsiToUtf8(name_or_file);
    case SetArchiveStatus::kNotUnpacked:
      if (result.unpack.problem == UnpackProblem::kMissingArchive) {
        return "插件组合文件不存在：" + AnsiToUtf8(name_or_file);
      }
      return "不是有效的插件组合文件：" + AnsiToUtf8(name_or_file) + "\n" +
             AnsiToUtf8(UnpackFailureText(result.unpack));
    case SetArchiveStatus::kBadList:
      return "不是有效的插件组合文件，未做任何改动：" + AnsiToUtf8(name_or_file);
    case SetArchiveStatus::kPackageNotUnpacked:
      return "插件组合文件中的插件包 " + AnsiToUtf8(result.package) + " 无法解压，未做任何改动：" +
             AnsiToUtf8(UnpackFailureText(result.unpack));
    case SetArchiveStatus::kOverwriteRefused:
      text = "导入已取消：有文件将被覆盖";
      break;
    case SetArchiveStatus::kInstallFailed:
      text = "插件包 " + AnsiToUtf8(result.package) + " 安装失败：";
      for (const InstallProblem& problem : result.install.problems) {
        text += "\n" + InstallProblemText(problem);
      }
      break;
  }
  // Zero covers a failed export, a taken name and a first package that failed: there was nothing
  // to undo.
  if (result.installed == 0) return text;
  if (result.left_installed.empty()) return text + "\n已撤销本次导入安装的插件";
  text += "\n以下插件未能撤销，请手动卸载：";
  for (const std::string& time : result.left_installed) text += "\n  " + AnsiToUtf8(time);
  return text;
}

}  // namespace hangar
