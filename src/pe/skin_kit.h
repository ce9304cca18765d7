// The one call into a skin kit: from it on, the kit draws every window of the process.
#pragma once

#include <span>
#include <string_view>

#include "pe/image_loader.h"

namespace hangar {

inline constexpr std::string_view kSkinKitAttach = "SkinH_AttachRes";

// Calls the kit that the loader holds with the skin data, its length, no password, and hue,
// saturation and brightness 0; the kit's answer tells nothing that matters. False, with no call,
// when the loader holds no image exporting the call. The kit may read the skin data at any time
// later: it must stay alive until the process ends.
bool AttachSkinKit(const ImageLoader& loader, std::span<const char> skin);

}  // namespace hangar
