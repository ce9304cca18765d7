// liblnk.h pulls in libbfio.h for the functions that read through a libbfio handle, and the
// packaged headers do not bring libbfio's along. Those functions are not used here.
#include <liblnk/features.h>
#undef LIBLNK_HAVE_BFIO
#include <liblnk.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/shortcut.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
    return fs::path(prefix);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".wine";
  }
  return std::nullopt;
}

// "C:\Games\x" becomes the folder behind the prefix's drive link "dosdevices/c:" followed by
// "/Games/x"; any other text, or a drive without a link, stays as it is.
std::string MapThroughWineDrives(const std::string& folder) {
  if (folder.size() < 2 || folder[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(folder[0]))) {
    return folder;
  }
  const std::optional<fs::path> prefix = WinePrefix();
  if (!prefix) return folder;
  const fs::path devices = *prefix / "dosdevices";
  const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(folder[0])));
  std::error_code ec;
  fs::path target = fs::read_symlink(devices / (std::string(1, drive) + ":"), ec);
  if (ec) return folder;
  if (target.is_relative()) target = (devices / target).lexically_normal();
  std::string mapped = AnsiPath(target);
  std::string rest = ReplaceAll(folder.substr(2), "\\", "/");
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  if (rest.empty()) return mapped;
  if (!EndsWithSeparator(mapped)) mapped.push_back('/');
  return mapped + rest;
}

// Owns one liblnk file handle, closing and freeing it on every way out.
class LnkFile {
 public:
  LnkFile() {
    if (liblnk_file_initialize(&file_, &error_) != 1) file_ = nullptr;
    ClearError();
  }
  ~LnkFile() {
    if (file_ == nullptr) return;
    if (open_) liblnk_file_close(file_, &error_);
    liblnk_file_free(&file_, &error_);
    ClearError();
  }
  LnkFile(const LnkFile&) = delete;
  LnkFile& operator=(const LnkFile&) = delete;

  bool Open(const std::string& native_path) {
    if (file_ == nullptr) return false;
    // Strings stored without the Unicode flag are in the system's ANSI code page.
    liblnk_file_set_ascii_codepage(file_, LIBLNK_CODEPAGE_WINDOWS_936, &error_);
    ClearError();
    open_ = liblnk_file_open(file_, native_path.c_str(), LIBLNK_OPEN_READ, &error_) == 1;
    ClearError();
    return open_;
  }

  std::string WorkingFolderUtf8() {
    std::size_t size = 0;
    if (liblnk_file_get_utf8_working_directory_size(file_, &size, &error_) != 1 || size == 0) {
      ClearError();
      return {};
    }
    std::vector<std::uint8_t> buffer(size);
    const int result =
        liblnk_file_get_utf8_working_directory(file_, buffer.data(), buffer.size(), &error_);
    ClearError();
    if (result != 1) return {};
    return TextUntilNul(std::string(buffer.begin(), buffer.end()));
  }

 private:
  void ClearError() {
    if (error_ != nullptr) liblnk_error_free(&error_);
    error_ = nullptr;
  }

  liblnk_file_t* file_ = nullptr;
  liblnk_error_t* error_ = nullptr;
  bool open_ = false;
};

}  // namespace

std::string ReadShortcutWorkingFolder(std::string_view lnk_path) {
  if (lnk_path.empty()) return {};
  LnkFile file;
  if (!file.Open(NativePath(lnk_path).string())) return {};
  // Shortcuts made by Windows programs under Wine record Windows-form folders.
  return MapThroughWineDrives(Utf8ToAnsi(file.WorkingFolderUtf8()));
}

}  // namespace hangar
