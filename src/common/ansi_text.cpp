#include "common/ansi_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/command_line_split.h"

namespace hangar {

namespace {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the byte at `pos` starts a character, `start` (at most `pos`) being known to start one.
// The byte after one below 0x80 always starts a character, whether that byte was a character of
// its own or a trail byte; from there, bytes of 0x80 or above pair up.
bool StartsCharacter(std::string_view text, std::size_t start, std::size_t pos) {
  std::size_t high = 0;
  while (pos - high > start && IsLeadByte(text[pos - high - 1])) ++high;
  return high % 2 == 0;
}

// FindText from the 0-based `i`, character by character.
std::size_t FindTextStepwise(std::string_view text, std::string_view needle, std::size_t i) {
  while (i < text.size()) {
    if (text.size() - i < needle.size()) return 0;
    if (text[i] == needle.front() && text.substr(i).starts_with(needle)) return i + 1;
    if (IsLeadByte(text[i])) {
      if (i + 1 >= text.size()) return 0;
      i += 2;
    } else {
      i += 1;
    }
  }
  return 0;
}

}  // namespace

std::size_t LastCharacterStart(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) last = i;
  return last;
}

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty() || from == 0) return 0;
  if (IsLeadByte(needle.front())) return FindTextStepwise(text, needle, from - 1);
  // An ASCII first byte is looked for with memchr; only where it turns up is it asked whether it
  // starts a character.
  for (std::size_t i = from - 1; i < text.size();) {
    const void* hit = std::memchr(text.data() + i, needle.front(), text.size() - i);
    if (hit == nullptr) return 0;
    const std::size_t found = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (text.size() - found < needle.size()) return 0;
    if (StartsCharacter(text, from - 1, found) && text.substr(found).starts_with(needle)) {
      return found + 1;
    }
    i = found + 1;
  }
  return 0;
}

std::size_t FindFirstOf(std::string_view text, std::string_view ascii_bytes, std::size_t from) {
  if (from == 0) return 0;
  // One bit for each ASCII byte of the set.
  std::uint64_t set[2] = {0, 0};
  for (const char c : ascii_bytes) set[c >> 6 & 1] |= std::uint64_t{1} << (c & 63);
  for (std::size_t i = from - 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsLeadByte(c) && (set[c >> 6] >> (c & 63) & 1) != 0 &&
        StartsCharacter(text, from - 1, i)) {
      return i + 1;
    }
  }
  return 0;
}

std::string CutBetweenMarkers(std::string_view text, std::string_view start, std::string_view end) {
  const std::size_t a = FindText(text, start);
  if (a == 0) return {};
  const std::size_t b = FindText(text, end);
  if (b == 0) return {};
  const std::size_t first = a + start.size();
  if (b <= first) return {};
  return std::string(text.substr(first - 1, b - first));
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsLeadByte(text[i])) {
      i += 2;
      continue;
    }
    if (text[i] == separator) {
      parts.emplace_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
    ++i;
  }
  parts.emplace_back(text.substr(std::min(begin, text.size())));
  return parts;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', begin)) {
    lines.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  lines.emplace_back(text.substr(begin));
  return lines;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (IsLeadByte(prefix[i])) {
      if (prefix.compare(i, 2, text.substr(i, 2)) != 0) return false;
      ++i;
    } else if (AsciiLower(prefix[i]) != AsciiLower(text[i])) {
      return false;
    }
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks,
                            BlankAfterLeadByte after_lead_byte) {
  // Blanks are ASCII, so the first byte left at the front always starts a character.
  const std::size_t begin = std::min(text.find_first_not_of(blanks), text.size());
  text.remove_prefix(begin);
  if (after_lead_byte == BlankAfterLeadByte::kTrimmed) {
    return text.substr(0, text.find_last_not_of(blanks) + 1);
  }
  // The last character that does not start with a blank ends the text; it ends after the last
  // byte that is not a blank, or one byte later when that byte is a lead byte.
  const std::size_t last = text.find_last_not_of(blanks);
  if (last == std::string_view::npos) return {};
  const bool lead = IsLeadByte(text[last]) && StartsCharacter(text, 0, last);
  return text.substr(0, lead ? last + 2 : last + 1);
}

std::string_view CutToWholeCharacters(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + (IsLeadByte(text[end]) ? 2 : 1);
    if (next > max_bytes) break;
    end = next;
  }
  return text.substr(0, std::min(end, text.size()));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t copied = 0;
  for (std::size_t pos = FindText(text, from); pos != 0;
       pos = FindText(text, from, pos + from.size())) {
    result.append(text.substr(copied, pos - 1 - copied));
    result.append(to);
    copied = pos - 1 + from.size();
  }
  result.append(text.substr(copied));
  return result;
}

std::string TextUntilNul(std::string_view bytes) {
  return std::string(bytes.substr(0, bytes.find('\0')));
}

std::vector<std::string> SplitCommandLine(std::string_view raw) {
  return SplitCommandLineText(raw);
}

}  // namespace hangar
