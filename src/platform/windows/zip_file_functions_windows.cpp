#include <ioapi.h>
#include <iowin32.h>

#include "platform/zip_file_functions.h"

namespace hangar {

zlib_filefunc64_def NativePathZipFileFunctions() {
  zlib_filefunc64_def functions{};
  fill_win32_filefunc64W(&functions);
  return functions;
}

}  // namespace hangar
