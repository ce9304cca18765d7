#include <windows.h>

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace hangar {

// The C++ library of MinGW refuses to overwrite an existing file with std::filesystem::copy_file.
bool CopyFileOverwrite(std::string_view from, std::string_view to) {
  return CopyFileW(NativePath(from).c_str(), NativePath(to).c_str(), FALSE) != 0;
}

}  // namespace hangar
