// The installer's way of splitting a raw command line, for the ANSI text of a command line and
// for the wide one of Windows alike.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/ansi_text.h"

namespace hangar {

namespace command_line_split {

template <typename Char>
constexpr bool IsSeparator(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c) <= 0x20;
}

// Index just past the program's name and the delimiter that ends it.
template <typename Char>
std::size_t SkipProgramName(std::basic_string_view<Char> raw) {
  if (raw.empty()) return 0;
  if (raw[0] == Char('"')) {
    const std::size_t close = raw.find(Char('"'), 1);
    if (close == std::basic_string_view<Char>::npos) return raw.size();
    std::size_t i = close + 1;
    if (i < raw.size() && raw[i] == Char(' ')) ++i;
    return i;
  }
  const std::size_t blank = raw.find(Char(' '));
  return blank == std::basic_string_view<Char>::npos ? raw.size() : blank + 1;
}

// A double-byte character of ANSI text stays whole; a wide character is one unit.
template <typename Char>
std::size_t CharacterLength(std::basic_string_view<Char> raw, std::size_t i) {
  if constexpr (sizeof(Char) == 1) return IsLeadByte(raw[i]) && i + 1 < raw.size() ? 2 : 1;
  return 1;
}

}  // namespace command_line_split

// The program's name first, then arguments separated by characters of 0x20 or below,
// double-quoted arguments kept whole. Returns the arguments after the program's name.
template <typename Char>
std::vector<std::basic_string<Char>> SplitCommandLineText(std::basic_string_view<Char> raw) {
  using command_line_split::IsSeparator;
  std::vector<std::basic_string<Char>> args;
  std::size_t i = command_line_split::SkipProgramName(raw);
  while (i < raw.size()) {
    if (IsSeparator(raw[i])) {
      ++i;
      continue;
    }
    const bool quoted = raw[i] == Char('"');
    if (quoted) ++i;
    std::basic_string<Char> arg;
    while (i < raw.size() && raw[i] != Char('"') && (quoted || !IsSeparator(raw[i]))) {
      const std::size_t length = command_line_split::CharacterLength(raw, i);
      arg.append(raw.substr(i, length));
      i += length;
    }
    if (quoted && i < raw.size()) ++i;  // the closing quote
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace hangar
