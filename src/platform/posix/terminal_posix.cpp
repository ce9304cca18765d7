#include <unistd.h>

#include <cerrno>

#include "platform/terminal.h"

namespace hangar {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool WriteTerminalText(StandardStream stream, std::string_view utf8) {
  const int descriptor = stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  while (!utf8.empty()) {
    const ssize_t written = write(descriptor, utf8.data(), utf8.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    utf8.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace hangar
