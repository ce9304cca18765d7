/*
 * Switches a plug-in off by uninstalling it while its package is kept, and on by unpacking and
 * installing that package again. The register and the disabled list together hold the state, and
 * where both name an InstallTime the register wins: CurrentList drops such listings on each read.
 * The order of writes rests on that rule. DisablePlugin saves the listing before the record goes,
 * and EnablePlugin drops it after the record is saved, so a stop in between leaves the plug-in on.
 * RemoveDisabledPlugin gives up a switched-off plug-in together with its kept files.
 */
#include "plugins/plugin_switch.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "common/ansi_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/journal_replay.h"
#include "plugins/kept_packages.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"
#include "plugins/set_list.h"
#include "plugins/unpack_folder.h"
#include "plugins/unpacked_package.h"

namespace hangar {

namespace {

// An unreadable register gives an empty set, so CurrentList then drops no listing: one goes only
// when its record has been seen.
std::set<std::string> RecordedTimes(const GameLayout& layout) {
  std::set<std::string> times;
  for (const PluginRecord& record : ReadRegisterRecords(layout.RegisterPath())) {
    times.insert(record.install_time);
  }
  return times;
}

// The InstallTimes of the records after the one of `install_time`, in the register's order.
std::vector<std::string> TimesAfter(const GameLayout& layout, std::string_view install_time) {
  std::vector<std::string> times;
  bool after = false;
  for (const PluginRecord& record : ReadRegisterRecords(layout.RegisterPath())) {
    if (after) times.push_back(record.install_time);
    // Set after the push, so the plug-in's own record stays out: with records 1, 2, 3 and the time
    // of 2, the result is 3. A time that no record has gives an empty list.
    after = after || record.install_time == install_time;
  }
  return times;
}

// The first record still there of those that came after the plug-in: it goes back before it.
std::string PlaceOf(const GameLayout& layout, const DisabledPlugin& plugin) {
  // Walks the register and not `later`, so its present order decides. If C and D came after the
  // plug-in and C has gone since, a register of A, D, E gives D. When none of them is left the
  // text is empty, and the plug-in has no record to go before.
  for (const PluginRecord& record : ReadRegisterRecords(layout.RegisterPath())) {
    if (std::find(plugin.later.begin(), plugin.later.end(), record.install_time) !=
        plugin.later.end()) {
      return record.install_time;
    }
  }
  return "";
}

// The list as it stands, without listings the register overrides: what every save starts from.
std::optional<std::vector<DisabledPlugin>> CurrentList(const GameLayout& layout) {
  std::optional<std::vector<DisabledPlugin>> list = ReadDisabledPlugins(layout.DisabledListPath());
  // Kept apart from an empty list: a save that started from an empty one would wipe out the
  // listings in the file.
  if (!list) return std::nullopt;
  const std::set<std::string> recorded = RecordedTimes(layout);
  std::erase_if(
      *list, [&](const DisabledPlugin& plugin) { return recorded.contains(plugin.install_time); });
  return list;
}

// The iterator points into the caller's list, so it must not be used after that list changes.
std::vector<DisabledPlugin>::const_iterator FindListing(const std::vector<DisabledPlugin>& list,
                                                        std::string_view install_time) {
  return std::find_if(list.begin(), list.end(), [&](const DisabledPlugin& plugin) {
    return plugin.install_time == install_time;
  });
}

SwitchResult Status(SwitchStatus status) {
  SwitchResult result;
  result.status = status;
  return result;
}

// After a switch on that could not take its own time back: the package follows the record.
void RenameKeptPackage(const GameLayout& layout, const std::string& package,
                       const std::string& install_time, PluginFiles& files) {
  // The package's name is made from the InstallTime, and a later DisablePlugin asks for the
  // package by the time in the record. If either path cannot be formed, nothing is moved.
  const std::optional<std::string> from = layout.KeptPackage(package);
  const std::optional<std::string> to = layout.KeptPackage(KeptPackageName(install_time, package));
  if (from && to) files.MoveFile(*from, *to);
}

// Once the record is saved: drops the listing, which a record would override if it stayed, and
// has the sets name the plug-in by its new time when it could not take its own back.
void FollowSwitchOn(const GameLayout& layout, const DisabledPlugin& plugin,
                    const std::string& install_time, const LockWait& wait, PluginFiles& files) {
  const RegisterSession session(layout, wait, files);
  // The plug-in is on by now, so this is no failure of the switch. A listing left behind under the
  // same time does no harm, since its record overrides it.
  if (!session.Ready()) return;
  if (std::optional<std::vector<DisabledPlugin>> list = CurrentList(layout)) {
    // Matters when the plug-in came back under a new time. With its old one, CurrentList has
    // already dropped the listing, because the record overrides it.
    std::erase_if(*list, [&](const DisabledPlugin& listing) {
      return listing.install_time == plugin.install_time;
    });
    SaveDisabledPlugins(layout.DisabledListPath(), *list, files);
  }
  std::optional<std::vector<PluginSet>> sets = ReadPluginSets(layout.SetsPath());
  if (install_time == plugin.install_time || !sets) return;
  // Sets know a plug-in by this time. With the old one left in, PlanUse would find the plug-in
  // neither on nor off and count it as missing.
  for (PluginSet& set : *sets) {
    for (SetEntry& entry : set.plugins) {
      if (entry == SetEntry{plugin.install_time, plugin.name}) entry.install_time = install_time;
    }
  }
  SavePluginSets(layout.SetsPath(), *sets, files);
}

// True when no register record and no other listing shows the picture.
bool PictureUnshared(const GameLayout& layout, const std::vector<DisabledPlugin>& others,
                     const std::string& image) {
  for (const PluginRecord& record : ReadRegisterRecords(layout.RegisterPath())) {
    // Case is ignored because Windows takes names that differ just in case for the same file.
    if (EqualsIgnoringCase(record.image, image)) return false;
  }
  return std::none_of(others.begin(), others.end(), [&](const DisabledPlugin& plugin) {
    return EqualsIgnoringCase(plugin.image, image);
  });
}

}  // namespace

OverwriteQuestion AskedOnce(OverwriteQuestion may_overwrite) {
  // Held through a shared pointer so that copies of the returned question have one answer between
  // them, whichever is asked first.
  auto answer = std::make_shared<std::optional<bool>>();
  return [may_overwrite = std::move(may_overwrite),
          answer = std::move(answer)](const std::vector<Overwrite>& overwrites) {
    // Empty means not asked yet, which is different from a stored no. The first call decides, and
    // later ones get the same answer even for other files. Without a question to ask, the answer
    // is no.
    if (!*answer) *answer = may_overwrite && may_overwrite(overwrites);
    return **answer;
  };
}

std::vector<DisabledPlugin> DisabledPlugins(const GameLayout& layout) {
  return CurrentList(layout).value_or(std::vector<DisabledPlugin>());
}

SwitchResult DisablePlugin(const GameLayout& layout, std::string_view install_time,
                           const LockWait& wait, PluginFiles& files) {
  // Carries the reason out of `keep`, which can answer just true or false. It is read when the
  // uninstall reports kNotKept.
  SwitchStatus refused = SwitchStatus::kDone;
  // Under the register's lock, before the journal: listed first, so that a kill from here on
  // leaves the plug-in on (its record wins) or, once the journal is written, wholly off.
  const auto keep = [&](const PluginRecord& record) {
    const std::string package = KeptPackageOf(layout, record.install_time);
    std::optional<std::vector<DisabledPlugin>> list = CurrentList(layout);
    // A plug-in without a kept package could not be switched on again, so it is refused here while
    // it is still installed. That reason comes before an unreadable list when both hold.
    refused = package.empty() ? SwitchStatus::kNoPackage
              : !list         ? SwitchStatus::kListUnreadable
                              : SwitchStatus::kDone;
    if (refused != SwitchStatus::kDone) return false;
    // The record is about to go, so the listing takes over what EnablePlugin needs to install the
    // plug-in again. TimesAfter has to run now, while the record still shows where the plug-in
    // stands.
    list->push_back({record.install_time, record.name, record.image, record.version, record.author,
                     package, TimesAfter(layout, record.install_time)});
    if (SaveDisabledPlugins(layout.DisabledListPath(), *list, files)) return true;
    refused = SwitchStatus::kListNotSaved;
    return false;
  };
  SwitchResult result;
  // Takes the record away only if `keep` returns true, that is, once the listing is saved.
  result.uninstall = SwitchOffPlugin(layout, install_time, keep, wait, files);
  switch (result.uninstall.status) {
    case UninstallStatus::kRemoved:
      return result;
    case UninstallStatus::kNotKept:
      result.status = refused;
      return result;
    // For the caller these three come to the same thing, no such plug-in to switch off; the exact
    // one stays in `uninstall`.
    case UninstallStatus::kNotFound:
    case UninstallStatus::kNoRecords:
    case UninstallStatus::kRegisterMissing:
      result.status = SwitchStatus::kNotFound;
      return result;
    default:
      // The record stays: its listing, if one was saved, is overridden by it.
      result.status = SwitchStatus::kUninstallFailed;
      return result;
  }
}

SwitchResult EnablePlugin(const GameLayout& layout, std::string_view install_time,
                          const OverwriteQuestion& may_overwrite, std::string_view temp_root,
                          const LockWait& wait, PluginFiles& files, EnablePlace place) {
  const std::optional<std::vector<DisabledPlugin>> list = CurrentList(layout);
  if (!list) return Status(SwitchStatus::kListUnreadable);
  const auto listing = FindListing(*list, install_time);
  if (listing == list->end()) return Status(SwitchStatus::kNotFound);
  const DisabledPlugin plugin = *listing;
  const std::optional<std::string> package = layout.KeptPackage(plugin.package);
  // A folder under the package's name does not count as a package.
  if (!package || !PathExists(*package) || IsFolder(*package)) {
    return Status(SwitchStatus::kNoPackage);
  }
  // Has to stay in scope until InstallPlugin returns, since the request below points to its
  // folder.
  const UnpackedPackage unpacked(*package, temp_root);
  SwitchResult result;
  if (!unpacked.report().Unpacked()) {
    result.status = SwitchStatus::kUnpackFailed;
    result.unpack = unpacked.report();
    return result;
  }
  // Asks for the plug-in's old InstallTime, though the install may give another. An empty
  // `before_install_time` names no record to go before: that is the case for kLast, and for
  // kWhereItWas when no later plug-in is left.
  const InstallRequest request{.game_directory = layout.directory(),
                               .game_version = layout.version(),
                               .unpack_folder = unpacked.folder(),
                               .name = plugin.name,
                               .version = plugin.version,
                               .author = plugin.author,
                               .install_time = plugin.install_time,
                               .before_install_time = place == EnablePlace::kWhereItWas
                                                          ? PlaceOf(layout, plugin)
                                                          : std::string()};
  const std::vector<Overwrite> overwrites = FindOverwrites(request);
  // Overwriting needs a clear yes, so a missing question counts as a refusal. Nothing has been
  // installed yet, and the listing and the package stay as they were.
  if (!overwrites.empty() && !(may_overwrite && may_overwrite(overwrites))) {
    return Status(SwitchStatus::kOverwriteRefused);
  }
  result.install = InstallPlugin(request, wait, files);
  // The listing has not been touched, so the plug-in is still listed as off and can be tried
  // again.
  if (!result.install.ok) {
    result.status = SwitchStatus::kInstallFailed;
    return result;
  }
  result.install_time = result.install.install_time;
  if (result.install_time != plugin.install_time) {
    RenameKeptPackage(layout, plugin.package, result.install_time, files);
  }
  // Comes after the install, for a listing dropped earlier would leave the plug-in neither on nor
  // off if the install failed.
  FollowSwitchOn(layout, plugin, result.install_time, wait, files);
  return result;
}

SwitchResult RemoveDisabledPlugin(const GameLayout& layout, std::string_view install_time,
                                  const LockWait& wait, PluginFiles& files) {
  // Held to the end, so that the list is read and saved, and the files are removed, under one
  // lock.
  const RegisterSession session(layout, wait, files);
  if (!session.Ready()) {
    // Reported as an interrupted uninstall, so that SwitchProblemText can leave the wording to
    // UninstallProblemText, which gets the settle result with it.
    SwitchResult result = Status(SwitchStatus::kUninstallFailed);
    result.uninstall.status = UninstallStatus::kInterrupted;
    result.uninstall.settle = session.settle();
    return result;
  }
  // A plug-in that is on is not in this list, so the call answers kNotFound and leaves its package
  // alone.
  std::optional<std::vector<DisabledPlugin>> list = CurrentList(layout);
  if (!list) return Status(SwitchStatus::kListUnreadable);
  const auto listing = FindListing(*list, install_time);
  if (listing == list->end()) return Status(SwitchStatus::kNotFound);
  // Copied before the erase, which ends the iterator; the package and picture names are still
  // needed below.
  const DisabledPlugin plugin = *listing;
  list->erase(listing);
  // The list is saved before any file goes. A stop after this leaves files that no listing needs,
  // while the other order could leave a listing whose package is gone.
  if (!SaveDisabledPlugins(layout.DisabledListPath(), *list, files)) {
    return Status(SwitchStatus::kListNotSaved);
  }
  RemoveKeptPackage(layout, plugin.package, files);
  const std::optional<std::string> picture = layout.KeptPicture(plugin.image);
  // The list no longer holds the plug-in itself, which would otherwise count as another user of
  // the picture and keep it from being removed.
  if (picture && PathExists(*picture) && !IsFolder(*picture) &&
      PictureUnshared(layout, *list, plugin.image)) {
    files.RemoveFile(*picture);
  }
  return Status(SwitchStatus::kDone);
}

std::string SwitchProblemText(const SwitchResult& result, const GameLayout& layout,
                              std::string_view install_time) {
  const std::string list_path = AnsiToUtf8(layout.DisabledListPath());
  switch (result.status) {
    case SwitchStatus::kDone:
      return "";
    case SwitchStatus::kNotFound:
      return "没有 InstallTime 为 " + AnsiToUtf8(install_time) + " 的插件";
    case SwitchStatus::kNoPackage:
      return "找不到该插件保留的插件包，无法停用或启用；请重新安装该插件：" +
             AnsiToUtf8(layout.PackagesFolder());
    case SwitchStatus::kListUnreadable:
      return "已停用插件列表无法读取：" + list_path;
    case SwitchStatus::kListNotSaved:
      return "无法保存已停用插件列表，未做任何改动：" + list_path;
    case SwitchStatus::kUninstallFailed:
      return UninstallProblemText(result.uninstall, layout, install_time);
    case SwitchStatus::kUnpackFailed:
      return AnsiToUtf8(UnpackFailureText(result.unpack));
    case SwitchStatus::kOverwriteRefused:
      return "启用已取消：插件保持停用";
    case SwitchStatus::kInstallFailed: {
      std::string text = "启用失败，插件保持停用：";
      // An install can report several problems, and each gets a line of its own under the heading.
      for (const InstallProblem& problem : result.install.problems) {
        text += "\n" + InstallProblemText(problem);
      }
      return text;
    }
  }
  return "";
}

}  // namespace hangar
