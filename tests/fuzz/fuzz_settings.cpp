// Any bytes as the settings file: reads never fail, and a value written is the value read
// back, with the other keys unchanged, whatever else the file holds. A value with a line break
// is refused and changes nothing.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/ansi_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// One folder for the whole run, removed when the fuzzer exits.
class FuzzFolder {
 public:
  FuzzFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fuzz-settings-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    folder_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string SettingsPath() const {
    return hangar::AnsiPath(folder_) + "\\" + hangar::Ansi("配置.ini");
  }

 private:
  std::filesystem::path folder_;
};

const std::string& SettingsPath() {
  static const FuzzFolder folder;
  static const std::string path = folder.SettingsPath();
  return path;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// What the file keeps exactly: one line, no blanks at either end (the reader trims them), no
// half character at the end, and no more than the reader returns.
bool SurvivesAsWritten(std::string_view value) {
  if (value.size() > 10239) return false;
  if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) return false;
  std::size_t i = 0;
  while (i < value.size()) i += hangar::IsLeadByte(value[i]) ? 2 : 1;
  return i == value.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(hangar::WriteFileReplacing(SettingsPath(), bytes));
  hangar::Settings settings(SettingsPath());
  const std::string_view first_line = bytes.substr(0, std::min<std::size_t>(bytes.find('\n'), 64));
  settings.ReadSetting(first_line, first_line, "d");
  settings.ReadSetting(hangar::keys::kSectionMain, hangar::keys::kStartType, "0");
  const std::string old = settings.ReadSetting(hangar::keys::kSectionSettings, "k");
  Check(old.size() <= 10239);

  const std::string value(bytes.substr(bytes.size() / 2, 300));
  const std::string before =
      settings.ReadSetting(hangar::keys::kSectionSettings, hangar::keys::kGamePath);
  const bool breaks_line = value.find_first_of("\r\n") != std::string::npos;
  Check(settings.WriteSetting(hangar::keys::kSectionSettings, hangar::keys::kGamePath, value) ==
        !breaks_line);
  if (breaks_line) {
    Check(settings.ReadSetting(hangar::keys::kSectionSettings, hangar::keys::kGamePath) == before);
  } else if (SurvivesAsWritten(value)) {
    Check(settings.ReadSetting(hangar::keys::kSectionSettings, hangar::keys::kGamePath) == value);
    Check(settings.ReadSetting(hangar::keys::kSectionSettings, "k") == old);
  }
  return 0;
}
