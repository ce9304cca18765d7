/*
 * Finds the kit's attach function among the held image's exports and calls it through a pointer
 * with the Windows calling convention.
 */
#include "pe/skin_kit.h"

#include "pe/windows_calls.h"

namespace hangar {

namespace {

using AttachFunction = int(HANGAR_WINAPI*)(const void* skin, int length, const char* password,
                                           int hue, int saturation, int brightness);

}  // namespace

bool AttachSkinKit(const ImageLoader& loader, std::span<const char> skin) {
  const std::uintptr_t address = loader.FindExport(kSkinKitAttach);
  if (address == 0) return false;
  const auto attach = reinterpret_cast<AttachFunction>(address);
  // The result is dropped, so true means only that the call was made.
  attach(skin.data(), static_cast<int>(skin.size()), nullptr, 0, 0, 0);
  return true;
}

}  // namespace hangar
