#include "platform/native_path.h"

namespace hangar {

std::string ParentFolder(std::string_view path) { return AnsiPath(NativePath(path).parent_path()); }

std::string ShownPath(std::string_view ansi_path) { return AnsiPath(NativePath(ansi_path)); }

}  // namespace hangar
