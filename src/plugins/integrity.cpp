/*
 * Compares the files of installed plug-ins with the SHA-256 hashes kept at their installs.
 * CheckInstalledFiles settles any half-done change, loads the records and hands them to
 * CheckRecords. That works in two passes: the first gathers every record's hashes and notes the
 * last record to list each file, the second reads the files and reports damage under that record
 * alone. DamageLines turns one record's result into text.
 */
#include "plugins/integrity.h"

#include <optional>

#include "platform/code_page.h"
#include "platform/file_hash.h"
#include "platform/file_ops.h"
#include "plugins/file_hashes.h"
#include "plugins/file_name_set.h"
#include "plugins/register_session.h"

namespace hangar {

namespace {

// The record's hashes, or nothing; `check` says whether a missing list means none were kept or
// a damaged file.
std::optional<std::vector<FileHash>> RecordHashes(const GameLayout& layout,
                                                  const PluginRecord& record,
                                                  RecordIntegrity& check) {
  const std::optional<std::string> path = layout.HashesPath(record.install_time);
  // Leaves both flags of `check` false: no hashes were kept, which is not damage.
  if (!path || !PathExists(*path)) return std::nullopt;
  std::optional<std::vector<FileHash>> hashes = ReadHashes(*path);
  check.checked = hashes.has_value();
  check.hashes_damaged = !hashes.has_value();
  return hashes;
}

std::optional<DamagedFile::Damage> DamageOf(const GameLayout& layout, const FileHash& hash) {
  const std::optional<std::string> path = layout.ModsFile(hash.file);
  // A listed name for which the layout gives no path is neither read nor reported.
  if (!path) return std::nullopt;
  if (!PathExists(*path)) return DamagedFile::Damage::kMissing;
  const std::optional<std::string> sha256 = FileSha256(*path);
  if (!sha256) return DamagedFile::Damage::kUnreadable;
  if (*sha256 != hash.sha256) return DamagedFile::Damage::kChanged;
  return std::nullopt;
}

}  // namespace

std::vector<RecordIntegrity> CheckRecords(const GameLayout& layout,
                                          const std::vector<PluginRecord>& records) {
  std::vector<RecordIntegrity> checks;
  std::vector<std::vector<FileHash>> hashes;
  // Which record copied each file last: its copy is the one that should be there.
  FileNameMap<std::size_t> last_copy;
  for (const PluginRecord& record : records) {
    // The reference holds only until the next emplace_back, which may move the vector's storage,
    // so it is not used beyond this round.
    RecordIntegrity& check = checks.emplace_back();
    check.install_time = record.install_time;
    check.name = record.name;
    // A record without hashes still adds an empty list, so that index i means the same record in
    // `hashes` and `checks`.
    hashes.push_back(RecordHashes(layout, record, check).value_or(std::vector<FileHash>()));
    // Later records overwrite earlier ones: if records 0 and 2 both list a file, the map ends at
    // 2, and the second pass skips the file for record 0. This pass must therefore finish before
    // any file is judged.
    for (const FileHash& hash : hashes.back()) last_copy[hash.file] = checks.size() - 1;
  }
  for (std::size_t i = 0; i < checks.size(); ++i) {
    for (const FileHash& hash : hashes[i]) {
      if (last_copy[hash.file] != i) continue;
      if (const std::optional<DamagedFile::Damage> damage = DamageOf(layout, hash)) {
        checks[i].damaged.push_back({hash.file, *damage});
      }
    }
  }
  return checks;
}

InstalledFilesCheck CheckInstalledFiles(const GameLayout& layout, const LockWait& wait,
                                        const RecordsRead& records_read) {
  InstalledFilesCheck result;
  // Without a register the result keeps its defaults, kChecked with empty lists, and no session is
  // opened.
  if (!PathExists(layout.RegisterPath())) return result;
  // Lives until the function returns, so the register stays locked while the files are hashed.
  const RegisterSession session(layout, wait);
  result.settle = session.settle();
  if (result.settle != SettleResult::kSettled) {
    result.status = InstalledFilesCheck::Status::kNotSettled;
    return result;
  }
  // Read only after settling, which can itself change the register's records.
  std::optional<std::vector<PluginRecord>> records = LoadRegisterRecords(layout.RegisterPath());
  if (!records) {
    result.status = InstalledFilesCheck::Status::kRegisterUnreadable;
    return result;
  }
  result.records = std::move(*records);
  // The callback runs inside the session, so the time it takes lengthens the hold on the register.
  if (records_read) records_read(result.records);
  result.checks = CheckRecords(layout, result.records);
  return result;
}

std::string DamageLines(const RecordIntegrity& check) {
  // In a result of CheckRecords this line stands alone, since damaged hashes leave no files to
  // compare.
  std::string lines = check.hashes_damaged ? Ansi("校验值文件损坏") : "";
  for (const DamagedFile& file : check.damaged) {
    // The break goes before each line but the first, so the text never ends in one and is empty
    // for a whole record.
    if (!lines.empty()) lines += "\n";
    switch (file.damage) {
      case DamagedFile::Damage::kMissing:
        lines += Ansi("缺失：");
        break;
      case DamagedFile::Damage::kChanged:
        lines += Ansi("已改动：");
        break;
      case DamagedFile::Damage::kUnreadable:
        lines += Ansi("无法读取：");
        break;
    }
    // The name is already ANSI, so only the literals go through Ansi.
    lines += file.file;
  }
  return lines;
}

}  // namespace hangar
