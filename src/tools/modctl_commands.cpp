/*
 * Runs one parsed modctl command: RunModctlCommand picks a handler by the command word, the
 * handler calls the core, and results go to `out` and reasons for failure to `err`, with 0 or 1 as
 * the exit code. Handlers that work on one game version share a GameLayout built from the game
 * folder and that version; info, download and migrate run without one. Names, paths and times are
 * ANSI text and pass through AnsiToUtf8 when printed, while texts such as SwitchProblemText are
 * printed as they come. Operands are indexed without a check, because the parser has already
 * counted them for each command.
 */
#include "tools/modctl_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "formats/package_info.h"
#include "formats/zip_unpacker.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/special_folders.h"
#include "plugins/game_layout.h"
#include "plugins/install_engine.h"
#include "plugins/integrity.h"
#include "plugins/interrupted_change.h"
#include "plugins/overwrites.h"
#include "plugins/plugin_register.h"
#include "plugins/plugin_sets.h"
#include "plugins/plugin_switch.h"
#include "plugins/register_session.h"
#include "plugins/set_archive.h"
#include "plugins/uninstall_engine.h"
#include "plugins/unpack_folder.h"
#include "plugins/version_migration.h"
#include "tools/modctl_download.h"

namespace hangar {

namespace {

// A package unpacked into a fresh folder under the temporary-files folder, as the installer
// does it; the folder goes with the object.
class UnpackedPackage {
 public:
  // Construction does the unpacking, and a failure is kept in report_ for Complete() and Failure()
  // to tell. Members are initialised in the order of their declaration, so folder_ has to stay
  // declared before report_: swapped, Unpack would be handed a string that is not yet constructed.
  explicit UnpackedPackage(std::string_view package_path)
      : folder_(NewUnpackFolder(TempFolder())),
        report_(ZipUnpacker().Unpack(package_path, folder_)) {}
  // Runs on each return path of ShowInfo and Install, after a failed unpack too, so whatever was
  // unpacked before the failure goes as well.
  ~UnpackedPackage() { DeleteTree(folder_); }
  // A copy would name the same folder, and the first of the two to be destroyed would delete it
  // under the other.
  UnpackedPackage(const UnpackedPackage&) = delete;
  UnpackedPackage& operator=(const UnpackedPackage&) = delete;

  bool Complete() const { return report_.Unpacked(); }
  const std::string& folder() const { return folder_; }
  std::string InfoPath() const { return FindEntryIgnoringCase(folder_, kPackageInfoFile); }
  // When the info file cannot be read, the parser gets empty text and no error is raised here.
  // Both callers test Complete() before they ask for this.
  PackageInfo Info() const { return ReadPackageInfo(ReadWholeFile(InfoPath()).value_or("")); }

  // Why the package did not unpack, in the installer's words.
  std::string Failure(std::string_view package_path) const {
    // These two problems are told as a missing package, with the path the user typed; the others
    // get the text made from the report.
    if (report_.problem == UnpackProblem::kMissingArchive ||
        report_.problem == UnpackProblem::kNothingNamed) {
      return "插件包不存在：" + AnsiToUtf8(package_path);
    }
    return AnsiToUtf8(UnpackFailureText(report_));
  }

 private:
  std::string folder_;
  UnpackReport report_;
};

// The game folder of the command: the option, else the settings file.
std::string GameDirectoryOf(const ModctlOptions& options) {
  // An option given as empty text still wins over the settings file; RunModctlCommand then refuses
  // the empty folder.
  if (options.game_directory) return *options.game_directory;
  return Settings(SettingsFilePath()).ReadSetting(keys::kSectionSettings, keys::kGamePath);
}

// The command's layout, its version the option's, else the installer's; nothing, said on `err`,
// when the version is not one folder name.
std::optional<GameLayout> LayoutOf(const ModctlOptions& options, const std::string& directory,
                                   std::ostream& err) {
  const std::string version = options.game_version
                                  ? *options.game_version
                                  : InstallerGameVersion(Settings(SettingsFilePath()));
  std::optional<GameLayout> layout = GameLayout::Of(directory, version);
  if (!layout) err << "游戏版本不是一个文件夹名：" << AnsiToUtf8(version) << "\n";
  return layout;
}

int ShowInfo(const ModctlOptions& options, std::ostream& out, std::ostream& err) {
  const UnpackedPackage package(options.operands[0]);
  if (!package.Complete()) {
    err << package.Failure(options.operands[0]) << "\n";
    return 1;
  }
  const PackageInfo info = package.Info();
  // The installer's own captions, so that both programs name the fields alike.
  out << "名称：" << AnsiToUtf8(info.name) << "\n"
      << "版本：" << AnsiToUtf8(info.version) << "\n"
      << "作者：" << AnsiToUtf8(info.author) << "\n"
      << "网址：" << AnsiToUtf8(info.url) << "\n"
      << "简介：" << AnsiToUtf8(info.summary) << "\n"
      << "文件：\n";
  for (const std::string& name : ReadPackageFileList(package.InfoPath())) {
    out << AnsiToUtf8(name) << "\n";
  }
  return 0;
}

// The files that the install replaces, with whose they are, under a heading.
void ListOverwrites(const std::vector<Overwrite>& overwrites, std::ostream& to) {
  to << "以下文件将被覆盖：\n";
  for (const Overwrite& overwrite : overwrites) {
    to << "  " << AnsiToUtf8(overwrite.file);
    // Both fields empty means that no plug-in is credited with the file. With either one filled
    // the plug-in form is used, so an owner without a name can still be found by its install time.
    if (overwrite.owner_name.empty() && overwrite.owner_install_time.empty()) {
      to << "（游戏自带或手动放入的文件）\n";
    } else {
      to << "（插件：" << AnsiToUtf8(overwrite.owner_name) << "，安装时间 "
         << AnsiToUtf8(overwrite.owner_install_time) << "）\n";
    }
  }
}

// A package that does not unpack completely is refused: installing part of it would record
// files that were never copied. Refused for --no-overwrite, the list is the reason and goes to
// standard error with it.
int Install(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
            std::ostream& err) {
  const UnpackedPackage package(options.operands[0]);
  if (!package.Complete()) {
    err << package.Failure(options.operands[0]) << "\n";
    return 1;
  }
  const PackageInfo info = package.Info();
  // The request names the folder that `package` deletes at its end, so `package` has to outlive
  // both FindOverwrites and InstallPlugin.
  const InstallRequest request{.game_directory = layout.directory(),
                               .game_version = layout.version(),
                               .unpack_folder = package.folder(),
                               .name = info.name,
                               .version = info.version,
                               .author = info.author,
                               .package_path = options.operands[0]};
  const std::vector<Overwrite> overwrites = FindOverwrites(request);
  // The refusal comes before InstallPlugin is called, so the install has not begun when the
  // command gives up. Without the flag the list is a notice and the install goes ahead unasked.
  if (!overwrites.empty() && options.no_overwrite) {
    ListOverwrites(overwrites, err);
    err << "安装已取消：有文件将被覆盖（去掉 --no-overwrite 可覆盖安装）\n";
    return 1;
  }
  if (!overwrites.empty()) ListOverwrites(overwrites, out);
  const InstallResult result = InstallPlugin(request);
  // The install time is printed bare because it is the key that uninstall, disable, enable and
  // verify take as their operand.
  if (result.ok) out << AnsiToUtf8(result.install_time) << "\n";
  // Problems are printed whatever `ok` says, and `ok` alone sets the exit code. Migrate is
  // stricter: there a problem beside a success still gives 1.
  for (const InstallProblem& problem : result.problems) err << InstallProblemText(problem) << "\n";
  return result.ok ? 0 : 1;
}

// A register that cannot be read is said so: listing nothing would make it look empty. What a
// killed install or uninstall left is settled first.
int List(const GameLayout& layout, std::ostream& out, std::ostream& err) {
  const SettleResult settle = SettleInterruptedChange(layout);
  if (settle != SettleResult::kSettled) {
    err << SettleProblemText(settle, layout) << "\n";
    return 1;
  }
  const std::optional<std::vector<PluginRecord>> records =
      LoadRegisterRecords(layout.RegisterPath());
  if (!records) {
    err << "插件记录文件无法读取：" << AnsiToUtf8(layout.RegisterPath()) << "\n";
    return 1;
  }
  for (const PluginRecord& record : *records) {
    out << AnsiToUtf8(record.install_time) << "\t" << AnsiToUtf8(record.name) << "\t"
        << AnsiToUtf8(record.version) << "\t" << AnsiToUtf8(record.author) << "\n";
  }
  // Switched-off plug-ins come from a call of their own and follow the register's records. Their
  // first four columns are in the same order as above, and a fifth marks the state, so a script
  // can split both kinds of line on tabs.
  for (const DisabledPlugin& plugin : DisabledPlugins(layout)) {
    out << AnsiToUtf8(plugin.install_time) << "\t" << AnsiToUtf8(plugin.name) << "\t"
        << AnsiToUtf8(plugin.version) << "\t" << AnsiToUtf8(plugin.author) << "\t已停用\n";
  }
  return 0;
}

// One record's lines: its time, name and state, then one line a damaged file.
bool PrintCheck(const RecordIntegrity& check, std::ostream& out) {
  out << AnsiToUtf8(check.install_time) << "\t" << AnsiToUtf8(check.name) << "\t";
  // A record with nothing to compare against does not count as damage, so it leaves the exit code
  // alone. When the hashes file itself is damaged the record goes on to the Whole() test instead
  // of passing as merely unchecked.
  if (!check.checked && !check.hashes_damaged) {
    out << "无校验值，未检查\n";
    return true;
  }
  if (check.Whole()) {
    out << "完好\n";
    return true;
  }
  out << "损坏\n";
  // DamageLines gives one text with newlines between its lines; splitting it lets each line have
  // its own indent.
  for (const std::string& line : SplitText(DamageLines(check), '\n')) {
    out << "  " << AnsiToUtf8(line) << "\n";
  }
  return false;
}

// Exits 1 when a file of a checked record is missing, changed or unreadable, a hashes file is
// damaged, or the record asked for is not there.
int Verify(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
           std::ostream& err) {
  const InstalledFilesCheck result = CheckInstalledFiles(layout);
  // This status and the next stop the command before any record is looked at; going on would let a
  // check that could not be made pass for intact files.
  if (result.status == InstalledFilesCheck::Status::kNotSettled) {
    err << SettleProblemText(result.settle, layout) << "\n";
    return 1;
  }
  if (result.status == InstalledFilesCheck::Status::kRegisterUnreadable) {
    err << "插件记录文件无法读取：" << AnsiToUtf8(layout.RegisterPath()) << "\n";
    return 1;
  }
  // With no operand there is nothing to find, so this starts true and an installation without
  // records exits 0. With an operand it takes a matching record to set it.
  bool found = options.operands.empty();
  bool damaged = false;
  for (const RecordIntegrity& check : result.checks) {
    if (!options.operands.empty() && check.install_time != options.operands[0]) continue;
    found = true;
    // The |= calls PrintCheck for each selected record. Written with a short-circuiting ||, the
    // loop would print nothing more after the first damaged one.
    damaged |= !PrintCheck(check, out);
  }
  if (!found) {
    err << "没有 InstallTime 为 " << AnsiToUtf8(options.operands[0]) << " 的插件记录\n";
    return 1;
  }
  return damaged ? 1 : 0;
}

// Both versions are dereferenced without a test because the parser refuses `migrate` unless --from
// and --to are both given.
int Migrate(const ModctlOptions& options, const std::string& directory, std::ostream& out,
            std::ostream& err) {
  const MigrationResult result =
      MigratePlugins(directory, *options.migrate_from, *options.migrate_to);
  for (const MigrationProblem& problem : result.problems) {
    err << MigrationProblemText(problem) << "\n";
  }
  if (!result.ok) return 1;
  out << "已迁移 " << result.moved << " 个插件：" << AnsiToUtf8(*options.migrate_from) << " → "
      << AnsiToUtf8(*options.migrate_to) << "\n";
  // A migration that succeeded but reported problems still prints its count and then exits 1: with
  // 3 plug-ins moved and one problem, the user sees both and a script sees a failure.
  return result.problems.empty() ? 0 : 1;
}

// A switched-off plug-in goes with its kept package.
int RemoveDisabled(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
                   std::ostream& err) {
  const SwitchResult result = RemoveDisabledPlugin(layout, options.operands[0]);
  if (result.status != SwitchStatus::kDone) {
    err << SwitchProblemText(result, layout, options.operands[0]) << "\n";
    return 1;
  }
  out << "已卸载已停用的插件，并删除其保留的插件包\n";
  return 0;
}

// The same kind of operand can name an installed plug-in or a switched-off one. The switched-off
// list is searched first, and a match goes to RemoveDisabled; any other time is handed to
// UninstallPlugin, whose status decides the outcome, an unknown time included.
int Uninstall(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
              std::ostream& err) {
  const std::vector<DisabledPlugin> disabled = DisabledPlugins(layout);
  if (std::any_of(disabled.begin(), disabled.end(), [&](const DisabledPlugin& plugin) {
        return plugin.install_time == options.operands[0];
      })) {
    return RemoveDisabled(options, layout, out, err);
  }
  const UninstallResult result = UninstallPlugin(layout, options.operands[0]);
  if (result.status != UninstallStatus::kRemoved) {
    err << UninstallProblemText(result, layout, options.operands[0]) << "\n";
    return 1;
  }
  out << "已卸载：删除 " << result.files_deleted << " 个文件，恢复 " << result.files_restored
      << " 个被覆盖的文件，保留 " << result.files_kept << " 个其他插件仍在使用的文件，跳过 "
      << result.files_skipped << " 个不安全的路径\n";
  return 0;
}

int Disable(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
            std::ostream& err) {
  const SwitchResult result = DisablePlugin(layout, options.operands[0]);
  if (result.status != SwitchStatus::kDone) {
    err << SwitchProblemText(result, layout, options.operands[0]) << "\n";
    return 1;
  }
  // The counts come from the uninstall result nested in the switch result, not from the switch
  // itself.
  out << "已停用：移走 " << result.uninstall.files_deleted << " 个文件，恢复 "
      << result.uninstall.files_restored << " 个被覆盖的文件；插件包已保留，可用 enable 再次启用\n";
  return 0;
}

// The question of `enable`, `set use` and `set import`: the list, and with --no-overwrite a no.
OverwriteQuestion OverwriteQuestionOf(const ModctlOptions& options, std::ostream& out,
                                      std::ostream& err) {
  // The flag is copied and the streams are held as pointers, so the returned question does not
  // depend on `options`; the streams belong to the caller and must outlive it. Returning true lets
  // the overwriting go ahead. The list goes to `err` when it explains a refusal and to `out` when
  // it is a notice.
  return [no_overwrite = options.no_overwrite, out = &out,
          err = &err](const std::vector<Overwrite>& overwrites) {
    ListOverwrites(overwrites, no_overwrite ? *err : *out);
    return !no_overwrite;
  };
}

// Lists what the plug-in would overwrite; with --no-overwrite that stops it.
int Enable(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
           std::ostream& err) {
  // The overwrites are put to the question as a callback, whereas Install looks them up itself
  // before it starts. The answer comes back as kOverwriteRefused when it was no.
  const SwitchResult result = EnablePlugin(layout, options.operands[0],
                                           OverwriteQuestionOf(options, out, err), TempFolder());
  if (result.status != SwitchStatus::kDone) {
    err << SwitchProblemText(result, layout, options.operands[0]) << "\n";
    if (result.status == SwitchStatus::kOverwriteRefused) {
      err << "（去掉 --no-overwrite 可覆盖启用）\n";
    }
    return 1;
  }
  // The time printed is the one in the result, not the operand, so the user gets the key that the
  // switch reports for the enabled plug-in.
  out << AnsiToUtf8(result.install_time) << "\n";
  return 0;
}

// Nothing returned means an unreadable sets file and exits 1; an empty list prints no line and
// exits 0, so the two can be told apart.
int ListSets(const GameLayout& layout, std::ostream& out, std::ostream& err) {
  const std::optional<std::vector<PluginSet>> sets = ListPluginSets(layout);
  if (!sets) {
    err << "插件组合文件无法读取：" << AnsiToUtf8(layout.SetsPath()) << "\n";
    return 1;
  }
  for (const PluginSet& set : *sets) {
    out << AnsiToUtf8(set.name) << "\t" << set.plugins.size() << " 个插件\n";
    for (const SetEntry& plugin : set.plugins) {
      out << "  " << AnsiToUtf8(plugin.install_time) << "\t" << AnsiToUtf8(plugin.name) << "\n";
    }
  }
  return 0;
}

int UseSet(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
           std::ostream& err) {
  // operands[0] holds the sub-command's own word, so the first real operand of a `set` command is
  // at index 1.
  const std::string& name = options.operands[1];
  const SetResult result =
      UsePluginSet(layout, name, OverwriteQuestionOf(options, out, err), TempFolder());
  // Members of the set that are no longer installed are named whether or not the switch succeeds.
  // They do not change the exit code by themselves.
  for (const SetEntry& plugin : result.missing) {
    err << "已跳过已卸载的插件：" << SetEntryText(plugin) << "\n";
  }
  if (result.status != SetStatus::kDone) {
    err << SetProblemText(result, layout, name) << "\n";
    // The refusal is looked for in the nested switch result, since the test above on the set's own
    // status tells only that the change was not done.
    if (result.switched.status == SwitchStatus::kOverwriteRefused) {
      err << "（去掉 --no-overwrite 可覆盖切换）\n";
    }
    return 1;
  }
  out << "已切换到插件组合 " << AnsiToUtf8(name) << "：停用 " << result.switched_off
      << " 个插件，启用 " << result.switched_on << " 个插件\n";
  return 0;
}

// The operand is a file here, not a set's name: the name becomes known from the result, which is
// why the success line prints result.set_name.
int ImportSet(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
              std::ostream& err) {
  const std::string& file = options.operands[1];
  const SetArchiveResult result =
      ImportPluginSet(layout, file, OverwriteQuestionOf(options, out, err), TempFolder());
  if (result.status != SetArchiveStatus::kDone) {
    err << SetArchiveProblemText(result, layout, file) << "\n";
    if (result.status == SetArchiveStatus::kOverwriteRefused) {
      err << "（去掉 --no-overwrite 可覆盖导入）\n";
    }
    return 1;
  }
  out << "已导入插件组合 " << AnsiToUtf8(result.set_name) << "：安装 " << result.installed
      << " 个插件\n";
  return 0;
}

// A change of sets.xml alone: its outcome, or what it did.
int SetChanged(const SetResult& result, const GameLayout& layout, const std::string& name,
               std::string_view done, std::ostream& out, std::ostream& err) {
  // The save or delete was evaluated as this function's argument, so it has already been carried
  // out or has failed; what remains is to word the outcome. `done` is the caption that tells the
  // two commands apart.
  if (result.status != SetStatus::kDone) {
    err << SetProblemText(result, layout, name) << "\n";
    return 1;
  }
  out << done << AnsiToUtf8(name) << "\n";
  return 0;
}

// The set file's path is what the player gave; a set that cannot be written names it.
int ExportSet(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
              std::ostream& err) {
  const std::string& name = options.operands[1];
  const std::string& file = options.operands[2];
  const SetArchiveResult result = ExportPluginSet(layout, name, file);
  if (result.status != SetArchiveStatus::kDone) {
    err << SetArchiveProblemText(result, layout,
                                 result.status == SetArchiveStatus::kNotWritten ? file : name)
        << "\n";
    return 1;
  }
  out << "已导出插件组合 " << AnsiToUtf8(name) << "：" << AnsiToUtf8(file) << "\n";
  return 0;
}

int RunSetCommand(const ModctlOptions& options, const GameLayout& layout, std::ostream& out,
                  std::ostream& err) {
  const std::string& sub_command = options.operands[0];
  if (sub_command == "list") return ListSets(layout, out, err);
  if (sub_command == "use") return UseSet(options, layout, out, err);
  if (sub_command == "import") return ImportSet(options, layout, out, err);
  if (sub_command == "export") return ExportSet(options, layout, out, err);
  // Read after `list` has returned, because `set list` has a single operand and index 1 would lie
  // past its end.
  const std::string& name = options.operands[1];
  if (sub_command == "save") {
    return SetChanged(SavePluginSet(layout, name), layout, name, "已保存插件组合：", out, err);
  }
  // Reached for `delete` alone, as the parser refuses unknown words. A sub-command added to the
  // parser needs its own test above this line, or it would delete the set it names.
  return SetChanged(DeletePluginSet(layout, name), layout, name, "已删除插件组合：", out, err);
}

}  // namespace

int RunModctlCommand(const ModctlOptions& options, std::ostream& out, std::ostream& err) {
  // info and download need no game, so they run before the game folder is looked up and work with
  // no settings in place.
  if (options.command == "info") return ShowInfo(options, out, err);
  if (options.command == "download") return DownloadToFile(options, out, err);
  const std::string directory = GameDirectoryOf(options);
  if (directory.empty()) {
    err << "未设置游戏路径：请用 --game 指定，或在配置.ini 的 [设置] 游戏路径 中设置\n";
    return 1;
  }
  // migrate brings both of its versions as options, so it runs before LayoutOf: a configured
  // version that is not a folder name does not stop it.
  if (options.command == "migrate") return Migrate(options, directory, out, err);
  const std::optional<GameLayout> layout = LayoutOf(options, directory, err);
  if (!layout) return 1;
  if (options.command == "install") return Install(options, *layout, out, err);
  if (options.command == "list") return List(*layout, out, err);
  if (options.command == "disable") return Disable(options, *layout, out, err);
  if (options.command == "enable") return Enable(options, *layout, out, err);
  if (options.command == "set") return RunSetCommand(options, *layout, out, err);
  if (options.command == "verify") return Verify(options, *layout, out, err);
  // uninstall is what remains of the commands the parser accepts. A command added there without a
  // test above would be run as an uninstall.
  return Uninstall(options, *layout, out, err);
}

}  // namespace hangar
