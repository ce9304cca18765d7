#include "formats/xml_escape.h"

#include "common/ansi_text.h"

namespace hangar {

namespace {

std::string_view Reference(char c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '\'':
      return "&apos;";
    case '<':
      return "&lt;";
    default:
      return "&gt;";
  }
}

}  // namespace

std::string EscapeXml(std::string_view text) {
  std::string stored;
  std::size_t copied = 0;
  for (std::size_t found = FindFirstOf(text, kEscapedCharacters); found != 0;
       found = FindFirstOf(text, kEscapedCharacters, found + 1)) {
    stored.append(text.substr(copied, found - 1 - copied));
    stored.append(Reference(text[found - 1]));
    copied = found;
  }
  stored.append(text.substr(copied));
  return stored;
}

std::string_view StoredForm(std::string_view text, std::string& escaped) {
  if (FindFirstOf(text, kEscapedCharacters) == 0) return text;
  escaped = EscapeXml(text);
  return escaped;
}

std::string UnescapeXml(std::string_view stored) {
  if (FindText(stored, "&") == 0) return std::string(stored);
  // None of these replacements yields an ampersand, and "&amp;" goes last, so each reference
  // of the stored text is replaced once and a replacement never forms a new reference.
  std::string text = ReplaceAll(stored, "&quote;", "\"");
  text = ReplaceAll(text, "&quot;", "\"");
  text = ReplaceAll(text, "&apos;", "'");
  text = ReplaceAll(text, "&lt;", "<");
  text = ReplaceAll(text, "&gt;", ">");
  return ReplaceAll(text, "&amp;", "&");
}

}  // namespace hangar
