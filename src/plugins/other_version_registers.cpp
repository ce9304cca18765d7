/*
 * Finds the registers in res_zelt that belong to other game versions and words the notice about
 * them. File names are sifted first, so a register is read only when its name gives a version
 * other than the current one. The counts, once sorted, are what the notice is built from.
 */
#include "plugins/other_version_registers.h"

#include <algorithm>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

constexpr std::string_view kRegisterSuffix = ".xml";

// The version a register file's name gives; "" for any other file.
std::string VersionOfRegister(const FolderEntry& entry) {
  // A file named just ".xml" has no version in its name. The size test also keeps the subtraction
  // below from wrapping around for shorter names.
  if (entry.is_folder || entry.name.size() <= kRegisterSuffix.size()) return "";
  const std::size_t stem = entry.name.size() - kRegisterSuffix.size();
  // "1.2.XML" counts as well and gives "1.2", from a stem of 3 characters.
  if (!EqualsIgnoringCase(std::string_view(entry.name).substr(stem), kRegisterSuffix)) return "";
  const std::string version = entry.name.substr(0, stem);
  return IsPlainFolderName(version) ? version : "";
}

}  // namespace

std::vector<VersionRecordCount> OtherVersionRecordCounts(std::string_view game_directory,
                                                         std::string_view current_version) {
  std::vector<VersionRecordCount> counts;
  if (game_directory.empty()) return counts;
  const std::string folder = std::string(game_directory) + "\\res_zelt";
  for (const FolderEntry& entry : ListFolder(folder)) {
    const std::string version = VersionOfRegister(entry);
    if (version.empty() || version == current_version) continue;
    const auto records = static_cast<int>(ReadRegisterRecords(JoinPath(folder, entry.name)).size());
    if (records > 0) counts.push_back({version, records});
  }
  // Versions compare as text, character by character, so "1.10" comes before "1.9".
  std::sort(counts.begin(), counts.end(),
            [](const auto& a, const auto& b) { return a.version < b.version; });
  return counts;
}

std::string OtherVersionsNotice(std::string_view current_version,
                                const std::vector<VersionRecordCount>& others) {
  if (others.empty()) return "";
  // Each literal is converted by itself because the versions put between them are ANSI already.
  std::string notice = Ansi("当前版本 ") + std::string(current_version) + Ansi(" 没有插件记录；");
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (i > 0) notice += Ansi("，");
    notice += Ansi("版本 ") + others[i].version + Ansi(" 有 ") + std::to_string(others[i].records) +
              Ansi(" 个插件");
  }
  return notice;
}

}  // namespace hangar
