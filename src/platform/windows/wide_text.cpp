#include "platform/windows/wide_text.h"

#include <windows.h>

#include <climits>

namespace hangar {

namespace {

std::optional<std::wstring> Widen(std::string_view text, UINT code_page, DWORD flags) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(code_page, flags, text.data(), length, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), length, wide.data(), size);
  return wide;
}

// `used_default`, where given, tells whether a character had no form in the code page.
std::optional<std::string> Narrow(std::wstring_view text, UINT code_page, DWORD flags,
                                  BOOL* used_default) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, flags, text.data(), length, narrow.data(), size, nullptr,
                      used_default);
  return narrow;
}

}  // namespace

std::optional<std::wstring> DecodeText(std::string_view text, unsigned code_page) {
  return Widen(text, code_page, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> EncodeText(std::wstring_view text, unsigned code_page) {
  // UTF-8 has a form for every character and takes no default character.
  if (code_page == CP_UTF8) return Narrow(text, code_page, WC_ERR_INVALID_CHARS, nullptr);
  BOOL used_default = FALSE;
  std::optional<std::string> narrow = Narrow(text, code_page, WC_NO_BEST_FIT_CHARS, &used_default);
  if (used_default) return std::nullopt;
  return narrow;
}

std::wstring AnsiToWide(std::string_view ansi) { return Widen(ansi, CP_ACP, 0).value_or(L""); }

std::string WideToAnsi(std::wstring_view wide) {
  return Narrow(wide, CP_ACP, 0, nullptr).value_or("");
}

std::wstring Utf8ToWide(std::string_view utf8) { return Widen(utf8, CP_UTF8, 0).value_or(L""); }

}  // namespace hangar
