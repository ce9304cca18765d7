/*
 * Turns journal fields into text and back. Writers call AddJournalLine once per line and
 * CloseJournal last, since the end line covers all the text before it. ReadJournalLines first has
 * WholeBody recompute that end line and compare it, and only then splits the body into fields.
 */
#include "plugins/journal_lines.h"

#include <algorithm>
#include <cstdio>

#include "common/ansi_text.h"
#include "common/crc32.h"
#include "plugins/line_field.h"

namespace hangar {

namespace {

// The lines before a matching end line, which must be the text's last.
std::optional<std::string_view> WholeBody(std::string_view text) {
  if (!text.ends_with('\n')) return std::nullopt;
  // Starting before the final line break finds the one that ends the body; with none, the body is
  // empty.
  const std::size_t end_start = text.rfind('\n', text.size() - 2);
  const std::size_t body_size = end_start == std::string_view::npos ? 0 : end_start + 1;
  const std::string_view body = text.substr(0, body_size);
  if (text.substr(body_size) != JournalEndLine(body)) return std::nullopt;
  return body;
}

}  // namespace

void AddJournalLine(std::string& text, const std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += '\t';
    text += EscapeField(fields[i]);
  }
  text += '\n';
}

std::string CloseJournal(std::string text) {
  text += JournalEndLine(text);
  return text;
}

std::optional<std::vector<std::vector<std::string>>> ReadJournalLines(std::string_view text) {
  const std::optional<std::string_view> body = WholeBody(text);
  if (!body) return std::nullopt;
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : SplitText(*body, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitText(line, '\t');
    // Unescaping waits until after the split, so a tab inside a name, stored as %09, is not taken
    // for a separator.
    for (std::string& field : fields) {
      std::optional<std::string> name = UnescapeField(field);
      if (!name) return std::nullopt;
      field = std::move(*name);
    }
    lines.push_back(std::move(fields));
  }
  return lines;
}

std::string JournalEndLine(std::string_view body) {
  const auto lines = static_cast<unsigned long>(std::count(body.begin(), body.end(), '\n'));
  // The line needs at most 35 bytes, with a 20-digit count and the terminator.
  char line[48];
  std::snprintf(line, sizeof line, "end\t%lu\t%08x\n", lines, static_cast<unsigned>(Crc32(body)));
  return line;
}

}  // namespace hangar
