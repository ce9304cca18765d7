#include "formats/xml_escape.h"

#include "common/ansi_text.h"

namespace hangar {

std::string EscapeXml(std::string_view text) {
  // The ampersand goes first, so that the references added after it are not escaped again.
  std::string stored = ReplaceAll(text, "&", "&amp;");
  stored = ReplaceAll(stored, "\"", "&quot;");
  stored = ReplaceAll(stored, "'", "&apos;");
  stored = ReplaceAll(stored, "<", "&lt;");
  return ReplaceAll(stored, ">", "&gt;");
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
