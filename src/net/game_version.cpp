#include "net/game_version.h"

#include <string>

#include "common/ansi_text.h"
#include "common/setting_keys.h"
#include "net/http_text.h"

namespace hangar {

namespace {

// The version names a folder under res_mods and the register file, so only a text that is one
// plain folder name may become it: a site's error page or a hostile answer must not point those
// paths anywhere else.
bool IsFolderName(std::string_view text) {
  if (text.empty() || text == "." || text == "..") return false;
  for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(text[i]) && i + 1 == text.size()) return false;
    if (c < 0x20 || std::string_view("\\/:*?\"<>|").find(text[i]) != std::string_view::npos) {
      return false;
    }
  }
  return text.back() != ' ' && text.back() != '.';
}

}  // namespace

void FetchGameVersion(Settings& settings, std::string_view maker_site) {
  const std::string version = FetchText(std::string(maker_site) + "/a/ver.html");
  if (!IsFolderName(version)) return;
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, version);
}

}  // namespace hangar
