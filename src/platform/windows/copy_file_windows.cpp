#include <windows.h>

#include <string>

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace hangar {

// The C++ library of MinGW refuses to overwrite an existing file with std::filesystem::copy_file.
bool CopyFileOverwrite(std::string_view from, std::string_view to) {
  return CopyFileW(NativePath(from).c_str(), NativePath(to).c_str(), FALSE) != 0;
}

bool LinkOrCopyFile(std::string_view from, std::string_view to) {
  const std::wstring source = NativePath(from).wstring();
  const std::wstring target = NativePath(to).wstring();
  return CreateHardLinkW(target.c_str(), source.c_str(), nullptr) != 0 ||
         CopyFileW(source.c_str(), target.c_str(), TRUE) != 0;
}

}  // namespace hangar
