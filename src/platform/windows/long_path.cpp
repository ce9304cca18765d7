#include "platform/windows/long_path.h"

#include <windows.h>

namespace hangar {

namespace {

constexpr std::wstring_view kPrefix = L"\\\\?\\";
constexpr std::wstring_view kNetworkPrefix = L"\\\\?\\UNC\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "\\?\..." and "\\.\..." name devices, and a path in the long form is one of them.
bool IsDevicePath(std::wstring_view path) {
  return path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3]);
}

// "C:\..." or "\\server\...", with either separator.
bool IsAbsolute(std::wstring_view path) {
  if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) return true;
  return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
         !IsSeparator(path[2]) && !IsDevicePath(path);
}

}  // namespace

std::optional<std::wstring> FullPath(std::wstring_view path) {
  const std::wstring text(path);
  const DWORD size = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(text.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  return full;
}

std::wstring LongPath(std::wstring_view path) {
  if (!IsAbsolute(path)) return std::wstring(path);
  const std::optional<std::wstring> full = FullPath(path);
  if (!full) return std::wstring(path);
  if (full->starts_with(L"\\\\")) return std::wstring(kNetworkPrefix) + full->substr(2);
  return std::wstring(kPrefix) + *full;
}

std::wstring WithoutLongPathPrefix(std::wstring_view path) {
  if (path.starts_with(kNetworkPrefix)) {
    return L"\\\\" + std::wstring(path.substr(kNetworkPrefix.size()));
  }
  if (path.starts_with(kPrefix)) return std::wstring(path.substr(kPrefix.size()));
  return std::wstring(path);
}

}  // namespace hangar
