#include "platform/windows/ansi_argument.h"

#include <windows.h>

#include <optional>

#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

// Nothing when the path names nothing or its volume makes no short names.
std::optional<std::wstring> ShortPath(const std::wstring& path) {
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring short_path(size, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), short_path.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  short_path.resize(length);
  return short_path;
}

}  // namespace

std::optional<std::string> ExactAnsiArgument(std::wstring_view argument) {
  if (std::optional<std::string> ansi = EncodeText(argument, CP_ACP)) return ansi;
  if (const std::optional<std::wstring> short_path = ShortPath(std::wstring(argument))) {
    return EncodeText(*short_path, CP_ACP);
  }
  return std::nullopt;
}

std::string AnsiArgument(std::wstring_view argument) {
  return ExactAnsiArgument(argument).value_or(WideToAnsi(argument));
}

}  // namespace hangar
