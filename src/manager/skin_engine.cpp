/*
 * Loads an optional skin kit and falls back to the built-in look. MapSkinLibrary has to run before
 * AttachSkin, which tries the skin file only when the loader has a base address. A missing
 * setting, an unreadable file or a kit that refuses the skin all end in ApplyHangarLook.
 */
#include "manager/skin_engine.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "common/path_text.h"
#include "config/setting_keys.h"
#include "pe/skin_kit.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "ui/hangar_look.h"

namespace hangar {

SkinEngine::SkinEngine(const Settings& settings, std::string run_directory, ImportResolver& imports)
    : settings_(settings), run_directory_(std::move(run_directory)), loader_(imports) {}

std::string SkinEngine::KitFilePath(const std::string& key) const {
  std::string name = settings_.ReadSetting(keys::kSectionMain, key);
  // An empty name stays empty so that callers can tell "no kit" from a path; joining it would
  // yield the run directory.
  if (name.empty() || !NativePath(name).is_relative()) return name;
  return JoinPath(run_directory_, name);
}

void SkinEngine::MapSkinLibrary() {
  const std::string path = KitFilePath(keys::kSkinLibrary);
  if (path.empty()) return;
  const std::optional<std::string> library = ReadWholeFile(path);
  if (!library) return;
  loader_.MapLibraryImage(
      std::span(reinterpret_cast<const std::uint8_t*>(library->data()), library->size()));
}

void SkinEngine::AttachSkin(QApplication& app) {
  if (loader_.BaseAddress() != 0) {
    const std::string path = KitFilePath(keys::kSkin);
    std::optional<std::string> skin = path.empty() ? std::nullopt : ReadWholeFile(path);
    if (skin) {
      // Moved into the member before the call, so the kit is handed bytes that outlive this
      // function.
      skin_ = std::move(*skin);
      if (AttachSkinKit(loader_, skin_)) return;
    }
  }
  ApplyHangarLook(app);
}

}  // namespace hangar
