#include "plugins/integrity.h"

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "platform/file_hash.h"
#include "plugins/file_hashes.h"
#include "plugins/file_name_set.h"
#include "plugins/plugin_register.h"

namespace hangar {

std::vector<RecordIntegrity> CheckRecords(std::string_view game_directory,
                                          std::string_view game_version,
                                          const std::vector<PluginRecord>& records) {
  std::vector<RecordIntegrity> checks;
  std::vector<std::vector<FileHash>> hashes;
  // Which record copied each file last: its copy is the one that should be there.
  FileNameMap<std::size_t> last_copy;
  for (const PluginRecord& record : records) {
    RecordIntegrity& check = checks.emplace_back();
    check.install_time = record.install_time;
    check.name = record.name;
    std::optional<std::vector<FileHash>> record_hashes =
        ReadHashes(HashesPath(game_directory, game_version, record.install_time));
    check.checked = record_hashes.has_value();
    hashes.push_back(record_hashes.value_or(std::vector<FileHash>()));
    for (const FileHash& hash : hashes.back()) last_copy[hash.file] = checks.size() - 1;
  }
  const std::string mods = ModsFolder(game_directory, game_version);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    for (const FileHash& hash : hashes[i]) {
      if (last_copy[hash.file] != i || IsUnsafeRelativePath(hash.file)) continue;
      const std::string path = JoinPath(mods, hash.file);
      if (!PathExists(path)) {
        checks[i].damaged.push_back({hash.file, DamagedFile::Damage::kMissing});
      } else if (FileSha256(path) != hash.sha256) {
        checks[i].damaged.push_back({hash.file, DamagedFile::Damage::kChanged});
      }
    }
  }
  return checks;
}

std::optional<std::vector<RecordIntegrity>> CheckInstalledFiles(std::string_view game_directory,
                                                                std::string_view game_version) {
  const std::optional<std::vector<PluginRecord>> records =
      LoadRegisterRecords(RegisterPath(game_directory, game_version));
  if (!records) return std::nullopt;
  return CheckRecords(game_directory, game_version, *records);
}

std::string DamageLines(const std::vector<DamagedFile>& damaged) {
  std::string lines;
  for (const DamagedFile& file : damaged) {
    if (!lines.empty()) lines += "\n";
    lines += Ansi(file.damage == DamagedFile::Damage::kMissing ? "缺失：" : "已改动：") + file.file;
  }
  return lines;
}

}  // namespace hangar
