// Writing a whole file so that it is never seen half-written.
#pragma once

#include <string_view>

namespace hangar {

// Writes the whole file through a temporary file beside it, flushed to the disk, and a rename,
// so that readers see either the old or the new content, never half a file, even after a power
// cut. Refuses to replace a read-only file.
bool WriteFileReplacing(std::string_view path, std::string_view bytes);

}  // namespace hangar
