#include "platform/posix/xdg_association_texts.h"

#include <filesystem>

#include "platform/posix/mime_apps_list.h"

namespace hangar {

namespace {

// These texts are UTF-8, whose multi-byte characters hold no ASCII byte, so unlike ANSI text
// they are scanned byte by byte.

// Strictly: no overlong forms, surrogates or values beyond U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if (length > 2) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
          (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

std::string SuffixCode(std::string_view suffix) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string code;
  for (const char c : suffix) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      code.push_back(c);
    } else if (c >= 'A' && c <= 'Z') {
      code.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      const auto byte = static_cast<unsigned char>(c);
      code += {'_', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return code;
}

std::string EscapeXmlAttribute(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

// The program as the first word of an Exec line. Quoted only when it holds a character that the
// Desktop Entry rules reserve: xdg-utils take the first word as it stands, quotes and all, so an
// ordinary path stays usable by them. (Tab and line feed, reserved too, are refused before.)
std::string ExecProgram(std::string_view program) {
  std::string word;
  const bool quoted = program.find_first_of(" \"'\\><~|&;$*?#()`") != std::string_view::npos;
  if (quoted) word.push_back('"');
  for (const char c : program) {
    if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) word.push_back('\\');
    word.push_back(c);
  }
  if (quoted) word.push_back('"');
  return word;
}

// A value of the desktop entry's string types: control characters are refused before, so only
// the backslash needs its escape.
std::string DesktopString(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

// The value of a desktop entry's string types with its escapes undone; an unknown escape stays.
std::string UnescapedDesktopString(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const char escaped = next == 's'    ? ' '
                         : next == 'n'  ? '\n'
                         : next == 't'  ? '\t'
                         : next == 'r'  ? '\r'
                         : next == '\\' ? '\\'
                                        : '\0';
    if (text[i] == '\\' && escaped != '\0') {
      plain.push_back(escaped);
      ++i;
    } else {
      plain.push_back(text[i]);
    }
  }
  return plain;
}

// The first word of an Exec line: up to a space, or within double quotes, where a backslash
// takes the next character as it is.
std::optional<std::string> FirstExecWord(std::string_view exec) {
  if (!exec.starts_with('"')) return std::string(exec.substr(0, exec.find(' ')));
  std::string word;
  for (std::size_t i = 1; i < exec.size(); ++i) {
    if (exec[i] == '"') return word;
    if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
    word.push_back(exec[i]);
  }
  return std::nullopt;
}

}  // namespace

std::optional<SuffixNames> NamesForSuffix(std::string_view utf8_suffix) {
  if (!IsValidUtf8(utf8_suffix) || HasControlCharacter(utf8_suffix) ||
      utf8_suffix.find_first_of("/\\*?[]") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string code = SuffixCode(utf8_suffix);
  return SuffixNames{.glob = "*." + std::string(utf8_suffix),
                     .mime_type = "application/x-" + code + ".qorv",
                     .file_stem = code + ".qorv"};
}

std::string MimePackageText(const SuffixNames& names) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" +
         names.mime_type +
         "\">\n"
         "    <glob pattern=\"" +
         EscapeXmlAttribute(names.glob) +
         "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::optional<std::string> DesktopEntryText(std::string_view utf8_program) {
  if (!IsValidUtf8(utf8_program) || HasControlCharacter(utf8_program) ||
      utf8_program.find_first_of("=%") != std::string_view::npos) {
    return std::nullopt;
  }
  std::string name = std::filesystem::path(utf8_program).filename().string();
  if (name.empty()) name = utf8_program;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         DesktopString(name) +
         "\n"
         "Exec=" +
         DesktopString(ExecProgram(utf8_program)) +
         " %f\n"
         "NoDisplay=true\n";
}

std::optional<std::string> DesktopEntryProgram(std::string_view entry_text) {
  const std::optional<std::string> exec = KeyFileValue(entry_text, "Desktop Entry", "Exec");
  if (!exec) return std::nullopt;
  return FirstExecWord(UnescapedDesktopString(*exec));
}

}  // namespace hangar
