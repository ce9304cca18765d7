// A package archive opened through minizip, reading through the file functions that take
// native paths. A handle is not safe to share between threads: each thread opens its own.
#pragma once

#include <unzip.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>

namespace hangar {

struct ArchiveCloser {
  void operator()(unzFile zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<std::remove_pointer_t<unzFile>, ArchiveCloser>;

// Null when the archive cannot be opened.
Archive OpenArchive(const std::filesystem::path& path);

// True for a regular file that starts as a ZIP archive does. Only a regular file is opened: a
// FIFO would keep the open waiting for a writer, a device would be read without end.
bool HasZipSignature(std::string_view archive_path);

}  // namespace hangar
