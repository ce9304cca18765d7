#include <ioapi.h>

#include "platform/zip_file_functions.h"

namespace hangar {

zlib_filefunc64_def NativePathZipFileFunctions() {
  zlib_filefunc64_def functions{};
  fill_fopen64_filefunc(&functions);
  return functions;
}

}  // namespace hangar
