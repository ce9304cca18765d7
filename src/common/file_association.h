// Port: the shell association from a file suffix to the program that opens such files. Texts are
// ANSI; the suffix comes without its leading dot. The programs use the system's own; tests a
// recording fake or the real one with temporary folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

class FileAssociation {
 public:
  virtual ~FileAssociation() = default;
  // Files ending in "." + suffix open in `program`, which gets the file's path as its one
  // argument. False at the first write that fails, and for a suffix or program that the system
  // cannot hold, before anything is written.
  virtual bool Write(std::string_view program, std::string_view suffix) = 0;
  // The suffix leads to no program of ours any more.
  virtual bool Clear(std::string_view suffix) = 0;
  // The suffix is given back to the system's own plain file type.
  virtual bool Restore(std::string_view suffix) = 0;
  // The program that files ending in "." + suffix open in now, whoever set it, as the system's
  // shell finds it; nothing when they open in none, as when the program named by its full path
  // is no longer there.
  virtual std::optional<std::string> Read(std::string_view suffix) const = 0;
};

}  // namespace hangar
