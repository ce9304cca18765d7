#include "plugins/line_field.h"

#include <cstdio>

#include "common/ansi_text.h"

namespace hangar {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendCode(std::string& text, unsigned char byte) {
  char code[4];
  std::snprintf(code, sizeof code, "%%%02X", byte);
  text += code;
}

}  // namespace

// Lead and trail bytes of double-byte characters are never below 0x40, so no character is cut.
// A name that ends in half a character (a lead byte alone) would take the separator after it for
// its second half when the line is split: that byte is written as a code too.
std::string EscapeField(std::string_view name) {
  std::string escaped;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '%') {
      AppendCode(escaped, byte);
    } else {
      escaped += c;
    }
  }
  if (!escaped.empty() && IsLeadByte(escaped.back()) &&
      LastCharacterStart(escaped) == escaped.size() - 1) {
    const auto last = static_cast<unsigned char>(escaped.back());
    escaped.pop_back();
    AppendCode(escaped, last);
  }
  return escaped;
}

std::optional<std::string> UnescapeField(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return name;
}

}  // namespace hangar
