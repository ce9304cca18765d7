/*
 * Turns a list of file hashes into text and reads it back, with names escaped on the way out and
 * unescaped on the way in. Reading is all or nothing: one bad line discards the whole list, so no
 * caller works from part of it.
 */
#include "plugins/file_hashes.h"

#include <algorithm>

#include "common/ansi_text.h"
#include "platform/file_ops.h"
#include "plugins/game_layout.h"
#include "plugins/line_field.h"

namespace hangar {

namespace {

// Hex digits A to F in capitals are refused.
bool IsHash(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::string HashesText(const std::vector<FileHash>& hashes) {
  std::string text;
  for (const FileHash& hash : hashes) text += hash.sha256 + "\t" + EscapeField(hash.file) + "\n";
  return text;
}

std::optional<std::vector<FileHash>> ParseHashes(std::string_view text) {
  std::vector<FileHash> hashes;
  for (const std::string& line : SplitText(text, '\n')) {
    // Blank lines are skipped, so an empty text gives an empty list, not nothing.
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitText(line, '\t');
    if (fields.size() != 2 || !IsHash(fields[0])) return std::nullopt;
    std::optional<std::string> file = UnescapeField(fields[1]);
    // The check runs on the unescaped name, the form that is handed to the caller.
    if (!file || !IsSafeStoredName(*file)) return std::nullopt;
    hashes.push_back({std::move(*file), fields[0]});
  }
  return hashes;
}

std::optional<std::vector<FileHash>> ReadHashes(std::string_view path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return ParseHashes(*text);
}

}  // namespace hangar
