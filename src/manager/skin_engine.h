// hangar's look. A skin kit named in the settings ("主程序": "皮肤库", the library, and "皮肤",
// the skin file; a relative name is taken beside the programs) is mapped from memory at process
// start and handed the skin before the first window other than the main window exists; without
// a kit that takes it, hangar draws with its own style sheet.
#pragma once

#include <QApplication>
#include <string>

#include "common/import_resolver.h"
#include "config/settings.h"
#include "pe/image_loader.h"

namespace hangar {

class SkinEngine {
 public:
  SkinEngine(const Settings& settings, std::string run_directory, ImportResolver& imports);

  // Maps the kit's library when the settings name one that can be read; nothing is reported
  // when it cannot be mapped.
  void MapSkinLibrary();
  // From now on every window is drawn with the kit's skin or with our own look.
  void AttachSkin(QApplication& app);

  const ImageLoader& Loader() const { return loader_; }

 private:
  std::string KitFilePath(const std::string& key) const;

  const Settings& settings_;
  const std::string run_directory_;
  ImageLoader loader_;
  // The kit may read the skin whenever it draws: kept until the process ends.
  std::string skin_;
};

}  // namespace hangar
