#include <windows.h>

#include <algorithm>
#include <optional>

#include "common/ansi_text.h"
#include "platform/code_page.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

using CharacterLength = std::size_t (*)(std::string_view text);

std::size_t AnsiCharacterLength(std::string_view text) { return IsLeadByte(text[0]) ? 2 : 1; }

std::size_t Utf8CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::optional<std::string> ConvertWhole(std::string_view text, UINT from, UINT to) {
  const std::optional<std::wstring> wide = DecodeText(text, from);
  if (!wide) return std::nullopt;
  return EncodeText(*wide, to);
}

// The whole text at once when it converts. Otherwise character by character: the first byte of
// a character that does not convert is copied as it is and the conversion goes on after it.
std::string Convert(std::string_view text, UINT from, UINT to, CharacterLength length_at) {
  if (std::optional<std::string> whole = ConvertWhole(text, from, to)) return *whole;
  std::string output;
  while (!text.empty()) {
    std::size_t length = std::min(length_at(text), text.size());
    if (std::optional<std::string> one = ConvertWhole(text.substr(0, length), from, to)) {
      output += *one;
    } else {
      output.push_back(text.front());
      length = 1;
    }
    text.remove_prefix(length);
  }
  return output;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  return Convert(ansi, CP_ACP, CP_UTF8, AnsiCharacterLength);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  return Convert(utf8, CP_UTF8, CP_ACP, Utf8CharacterLength);
}

}  // namespace hangar
