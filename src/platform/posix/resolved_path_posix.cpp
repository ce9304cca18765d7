#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/resolved_path.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// The name the kernel keeps for an opened file or folder is its path with every link resolved:
// a few calls whatever the depth, where resolving part by part reads each part on the way.
// Nothing where the kernel does not show it (no /proc).
std::optional<fs::path> KernelName(int descriptor) {
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  std::string name(4096, '\0');
  const ssize_t length = readlink(link.c_str(), name.data(), name.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= name.size() || name[0] != '/') {
    return std::nullopt;
  }
  name.resize(static_cast<std::size_t>(length));
  return fs::path(name);
}

// The longest part of `path` that exists, opened without reading it, and what follows it.
int OpenExistingPart(fs::path& path, fs::path& rest) {
  for (;;) {
    const int descriptor = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (descriptor >= 0) return descriptor;
    if ((errno != ENOENT && errno != ENOTDIR) || !path.has_relative_path()) return -1;
    rest = path.filename() / rest;
    path = path.parent_path();
  }
}

}  // namespace

std::optional<fs::path> ResolvedPath(const fs::path& path) {
  std::error_code ec;
  fs::path existing = path.is_absolute() ? path : fs::absolute(path, ec);
  if (ec) return std::nullopt;
  fs::path rest;
  const int descriptor = OpenExistingPart(existing, rest);
  std::optional<fs::path> resolved = descriptor >= 0 ? KernelName(descriptor) : std::nullopt;
  if (descriptor >= 0) close(descriptor);
  if (!resolved) {
    fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    return canonical;
  }
  // As weakly_canonical has it: a trailing separator leaves an empty last element.
  return rest.empty() ? (path.has_filename() ? *resolved : *resolved / "")
                      : (*resolved / rest).lexically_normal();
}

}  // namespace hangar
