// The file functions through which minizip opens an archive by its native path, given as
// std::filesystem::path::c_str(): wide characters on Windows, bytes elsewhere. A narrow path
// would not do on Windows: the narrow file functions read it in the ANSI code page, while the
// C++ library gives the narrow form of a path in UTF-8.
#pragma once

#include <ioapi.h>

namespace hangar {

// For unzOpen2_64 and zipOpen2_64 with `path.c_str()` as the name.
zlib_filefunc64_def NativePathZipFileFunctions();

}  // namespace hangar
